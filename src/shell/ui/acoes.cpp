/*
 * Keeps the end-of-application request as a flag local to this file and shows plain message boxes.
 * fimSolicitado also reports an end requested by the data module or a connection closed by the
 * client.
 */
#include "shell/ui/acoes.h"

#include "platform/message_service.h"
#include "shell/core/base_dados.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace shell {
namespace {
bool fim = false;
}

void mostraMensagem(const QString& texto)
{
    platform::MessageService::show(texto, TituloAplicacao(),
                                   platform::MsgIcon::None, platform::MsgOk);
}

void solicitaFim()
{
    fim = true;
    // Without an application object only the flag is set.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool fimSolicitado()
{
    return fim || (dm && dm->fimSolicitado()) || ConexaoEncerradaPeloCliente();
}

void esqueceFimSolicitado()
{
    fim = false;
}

}  // namespace shell
