// Table 2's dialog: "Relatório das Receitas Vinculadas de Educação". Its print run passes the
// table-2 option to the generator, which takes it and computes the same table for either value.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro2_report.h"

DescricaoDialogo DescricaoFrmQuadro2()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("2");
    d.nome = QStringLiteral("FrmQuadro2");
    d.caption = QStringLiteral("QUADRO 2");
    d.cabecalho = {QStringLiteral("Relatório das Receitas Vinculadas de Educação")};
    d.borda = DescricaoDialogo::Borda::Fixa;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro2Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0));
    };
    return d;
}
