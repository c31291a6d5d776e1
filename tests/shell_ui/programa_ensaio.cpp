// The program as its main() runs it, for tests that need it as a process of its own.
//   programa-ensaio <state> [launch arguments...]
// The program folder comes from QV_PASTA_PROGRAMA. Every message box is written to standard
// output as "MENSAGEM <caption>: <text>" and answered with its first button. Once the program
// waits for the user in <state> ("principal": the main window; "parametros": the parameters
// dialog open; "quadro1": table 1's dialog open over the table list), "PRONTO" is written;
// "consulta" writes it as an action of the main window starts a statement that runs for long.
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "aplicacao_ensino.h"
#include "platform/files.h"
#include "platform/message_service.h"
#include "programa.h"
#include "shell/core/base_dados.h"
#include "shell/ui/acoes.h"
#include "shell/ui/parametros_dialog.h"
#include "shell/ui/principal_ens2013.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"

namespace {

void escreve(const QString& linha)
{
    std::fputs((linha + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Long enough to be cut in the middle: a count over four copies of the system's field list.
constexpr const char* kConsultaLonga =
    "SELECT COUNT(*) AS TOT FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B CROSS JOIN RDB$FIELDS C CROSS JOIN RDB$FIELDS D";

bool chegou(const QString& estado)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (estado == QLatin1String("parametros"))
        return qobject_cast<TfrmParamentros*>(modal) != nullptr;
    if (estado == QLatin1String("quadro1"))
        return qobject_cast<TFrmQuadro*>(modal) != nullptr;
    return !modal && FrmPrincipalEns2013 && FrmPrincipalEns2013->isVisible();
}

// Opens the window of `estado` from the main window, as the user would.
void abre(const QString& estado)
{
    if (estado == QLatin1String("parametros")) {
        FrmPrincipalEns2013->ConfiguraoparaoQuadro21Click();
    } else if (estado == QLatin1String("quadro1")) {
        FrmPrincipalEns2013->SpeedButton9Click();
        if (FrmImprime) {
            FrmImprime->ListView1->setCurrentItem(FrmImprime->ListView1->topLevelItem(0));
            FrmImprime->ListView1Click();
        }
    } else if (estado == QLatin1String("consulta")) {
        shell::executaAcao([] {
            escreve(QStringLiteral("PRONTO"));
            dm->cdsClasse.close();
            dm->cdsClasse.setCommandText(QString::fromLatin1(kConsultaLonga));
            dm->cdsClasse.open();
            escreve(QStringLiteral("CONSULTA TERMINADA"));
        });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    AplicacaoEnsino app(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    const QString estado = argumentos.size() > 1 ? argumentos.takeAt(1) : QString();
    const QString pasta = qEnvironmentVariable("QV_PASTA_PROGRAMA");
    if (!pasta.isEmpty())
        platform::setProgramFolder(pasta);
    platform::MessageService::setHandler([](const platform::Message& m) {
        escreve(QStringLiteral("MENSAGEM %1: %2").arg(m.caption, m.text));
        for (int botao : {platform::MsgOk, platform::MsgYes, platform::MsgNo, platform::MsgCancel}) {
            if (m.buttons & botao)
                return botao;
        }
        return int(platform::MsgOk);
    });

    bool aberto = false;
    bool pronto = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!FrmPrincipalEns2013)
            return;
        if (!aberto && estado != QLatin1String("principal") && chegou(QStringLiteral("principal"))) {
            aberto = true;
            QTimer::singleShot(0, [&estado] { abre(estado); });  // its modal loop runs from there
        }
        if (!pronto && estado != QLatin1String("consulta") && chegou(estado)) {
            pronto = true;
            escreve(QStringLiteral("PRONTO"));
        }
    });
    vigia.start(20);
    return ExecutaPrograma(argumentos);
}
