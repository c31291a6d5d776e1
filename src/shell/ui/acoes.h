#pragma once
// How an action of a window reports what went wrong, its plain message box, and the request
// to end the application. An error raised inside an action ends that action only.
#include <QString>
#include <exception>
#include <utility>

#include "shell/core/titulo_aplicacao.h"
#include "shell/ui/caixa_erro.h"

namespace shell {

// A plain message box: no icon, OK, the application title as caption.
void mostraMensagem(const QString& texto);

// Runs one action; an error ends it and is shown in the default error box.
// Returns false when the action ended with an error.
template <class Acao>
bool executaAcao(Acao&& acao)
{
    try {
        std::forward<Acao>(acao)();
        return true;
    } catch (const std::exception& erro) {
        ::mostraErro(erro);
    }
    return false;
}

// Requests the end of the application: a quit is posted to the event loop and the step under
// way goes on. Start-up looks at fimSolicitado() before it enters the message loop; the data
// module's failed probe requests it too.
void solicitaFim();
bool fimSolicitado();
void esqueceFimSolicitado();  // a new start in the same process (tests)

}  // namespace shell
