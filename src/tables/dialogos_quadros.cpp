#include "tables/dialogos_quadros.h"

#include "shell/ui/acoes.h"
#include "tables/quadros.h"

namespace {

using Descricao = DescricaoDialogo (*)();

// By row of the table list; a table whose dialog this build lacks has no entry.
constexpr std::array<Descricao, kLinhasQuadros.size()> kDescricoes{{
    &DescricaoFrmQuadro1, &DescricaoFrmQuadro2, &DescricaoFrmQuadro3, &DescricaoFrmQuadro4, &DescricaoFrmQuadro5,
    &DescricaoFrmQuadro51, &DescricaoFrmQuadro6, nullptr, nullptr, nullptr,
}};

}  // namespace

QDialog* criaDialogoQuadro(int linha)
{
    if (linha < 0 || linha >= int(kDescricoes.size()) || !kDescricoes[size_t(linha)])
        return nullptr;
    return new TFrmQuadro(kDescricoes[size_t(linha)]());
}
