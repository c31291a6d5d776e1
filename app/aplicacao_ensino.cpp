#include "aplicacao_ensino.h"

#include "shell/ui/caixa_erro.h"

#include <exception>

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
