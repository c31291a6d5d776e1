// Table 7's dialog: "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF". Its dataset
// carries the layout's fields and four sums before any run, and the print run orders the rows
// by source group and linkage once the generator is done (the registry of the print run says so).
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro7_report.h"

DescricaoDialogo DescricaoFrmQuadro7()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("7");
    d.nome = QStringLiteral("FrmQuadro7");
    d.caption = QStringLiteral("QUADRO 7");
    d.cabecalho = {QStringLiteral("Aplicações com Recursos Vinculados,"), QStringLiteral("Exceto FUNDEB e FUNDEF")};
    d.borda = DescricaoDialogo::Borda::RedimensionavelComAjuda;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro7Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0));
    };
    return d;
}
