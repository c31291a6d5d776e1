/*
 * Shows an error as a critical box captioned with the application's title. The text is AppError's
 * message, or what() for any other exception. Nothing is shown once the client has closed the
 * connection.
 */
#include "shell/ui/caixa_erro.h"

#include "platform/app_error.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "shell/core/titulo_aplicacao.h"

void mostraErro(const std::exception& error, const QString& consequencia)
{
    // The program is ending: whatever failed, failed because the connection was cut.
    if (ConexaoEncerradaPeloCliente())
        return;
    const auto* appError = dynamic_cast<const platform::AppError*>(&error);
    QString text = appError ? appError->message() : QString::fromUtf8(error.what());
    if (!consequencia.isEmpty())
        text += QStringLiteral("\r\r") + consequencia;
    platform::MessageService::show(text, shell::TituloAplicacao(),
                                   platform::MsgIcon::Critical, platform::MsgOk);
}
