#include "aplicacao_ensino.h"

#include "shell/ui/caixa_erro.h"

#include <exception>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
int sinalPar[2] = {-1, -1};  // written by the signal handler, read by the event loop

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(sinalPar[0], &c, 1);
}
#endif
}  // namespace

AplicacaoEnsino::AplicacaoEnsino(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoEnsino::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& erro) {
        mostraErro(erro);
    }
    return false;
}

void AplicacaoEnsino::terminaComSinais()
{
#ifdef Q_OS_UNIX
    if (sinalPar[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinalPar) != 0)
            return;
        auto* aviso = new QSocketNotifier(sinalPar[1], QSocketNotifier::Read, this);
        connect(aviso, &QSocketNotifier::activated, this, [] {
            char c;
            [[maybe_unused]] const ssize_t n = ::read(sinalPar[1], &c, 1);
            QCoreApplication::quit();
        });
    }
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int sinal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sinal, &acao, nullptr);
#endif
}
