// The program block, for now: reads the settings, probes and connects to the year's database,
// tells what it found and ends. The windows come later.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "shell/core/base_dados.h"

namespace {

void escreve(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The driver library must stand next to the program.
    if (!QFileInfo::exists(platform::programFolder() + QLatin1String(platform::kDriverLibrary))) {
        platform::MessageService::show(
            QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                           "(%1) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático "
                           "e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.")
                .arg(QLatin1String(platform::kDriverLibrary)),
            QStringLiteral("Erro na Base de Dados"), platform::MsgIcon::None, platform::MsgOk);
        return 1;
    }

    Tdm modulo;
    dm = &modulo;
    if (modulo.fimSolicitado() || !modulo.conectado())
        return 1;
    try {
        modulo.cdsCliente.open();
        modulo.qrAtualiza.close();
        modulo.qrAtualiza.setSql(QStringLiteral("SELECT COUNT(*) AS TOT FROM CONDIA_TCE"));
        modulo.qrAtualiza.open();
        escreve(QStringLiteral("Entidade: ") + modulo.cdsCliente.fieldByName(QStringLiteral("clnt1")).asString());
        escreve(QStringLiteral("Exercício: ") + modulo.cdsCliente.fieldByName(QStringLiteral("Mexer")).asString());
        escreve(QStringLiteral("Lançamentos no diário: ") + modulo.qrAtualiza.fieldByName(QStringLiteral("TOT")).asString());
        if (argc > 3)
            escreve(QStringLiteral("Usuário: ") + QString::fromLocal8Bit(argv[3]));
    } catch (const platform::AppError& e) {
        platform::MessageService::show(e.message(), QStringLiteral("Erro"), platform::MsgIcon::Critical);
        return 1;
    }
    return 0;
}
