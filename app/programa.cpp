#include "programa.h"

#include "platform/files.h"
#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "shell/core/base_dados.h"
#include "shell/ui/acoes.h"
#include "shell/ui/package_info.h"
#include "shell/ui/principal_ens2013.h"
#include "tables/lista_quadros.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <memory>

QString MensagemDriverAusente()
{
    return QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (%1) !!! "
                          "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a "
                          "opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.")
        .arg(QLatin1String(platform::kDriverLibrary));
}

int ExecutaPrograma(const QStringList& argumentos)
{
    // 1. The driver library, looked for in the program folder only.
    // The name exactly as the data module loads it.
    if (!QFileInfo::exists(platform::programFolder() + QLatin1String(platform::kDriverLibrary))) {
        platform::MessageService::show(MensagemDriverAusente(), QStringLiteral("Erro na Base de Dados"),
                                       platform::MsgIcon::None, platform::MsgOk);
        shell::solicitaFim();
    }

    // 2. The package-information window, first of all windows.
    if (argumentos.value(2) == QLatin1String("design"))
        shell::executaAcao([] { TForm1::executa(shell::fimSolicitado()); });

    // 3. The application title.
    shell::DefineTituloAplicacao();

    // 4. The data module, which connects to the year's database.
    shell::executaAcao([] { dm = new Tdm(); });

    // 5. The main window: its creation runs the start-token check, its first show fills the
    // caption and the status bar.
    auto janela = std::make_unique<TFrmPrincipalEns2013>(argumentos);
    janela->setFabricaListaQuadros([] { return new TFrmImprime; });
    janela->showMaximized();

    // 6. The message loop, unless the end was requested on the way.
    int codigo = 1;
    if (!shell::fimSolicitado())
        codigo = QApplication::exec();
    else
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);  // the pending quit
    // Ended by a termination signal: the code a shell gives a program that SIGTERM ended.
    if (ConexaoEncerradaPeloCliente())
        codigo = kCodigoEncerradoPorSinal;

    janela.reset();
    delete dm;
    dm = nullptr;
    return codigo;
}
