// Table 8's dialog: "Cálculo Estimado do Repasse Decendial no Trimestre", printed on a portrait
// page.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro8_report.h"

DescricaoDialogo DescricaoFrmQuadro8()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("8");
    d.nome = QStringLiteral("FrmQuadro8");
    d.caption = QStringLiteral("QUADRO 8");
    d.cabecalho = {QStringLiteral("Cálculo Estimado do Repasse Decendial no Trimestre")};
    d.borda = DescricaoDialogo::Borda::RedimensionavelComAjuda;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro8Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0));
    };
    return d;
}
