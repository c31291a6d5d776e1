// Table 9's dialog: "Quadro Resumo da Aplicação em Educação". Part A is computed once into
// cdsQ9A1 and split between the report's two columns, cdsQ9A1 and cdsQ9A2; part B goes to
// cdsQ9B, the report's main data.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro9_report.h"

DescricaoDialogo DescricaoFrmQuadro9()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("9");
    d.nome = QStringLiteral("FrmQuadro9");
    d.caption = QStringLiteral("QUADRO 9");
    d.cabecalho = {QStringLiteral("Quadro Resumo da Aplicação em Educação"), QStringLiteral("Receitas e Aplicações Mínimas")};
    d.borda = DescricaoDialogo::Borda::RedimensionavelComAjuda;
    // cdsQ9A1, cdsQ9A2, cdsQ9B
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro9Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0), *datasets.at(1),
                                                       *datasets.at(2));
    };
    return d;
}
