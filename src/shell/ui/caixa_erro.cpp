#include "shell/ui/caixa_erro.h"

#include <QGuiApplication>

#include "platform/app_error.h"
#include "platform/message_service.h"

void mostraErro(const std::exception& error)
{
    const auto* appError = dynamic_cast<const platform::AppError*>(&error);
    const QString text = appError ? appError->message() : QString::fromUtf8(error.what());
    platform::MessageService::show(text, QGuiApplication::applicationDisplayName(),
                                   platform::MsgIcon::Critical, platform::MsgOk);
}
