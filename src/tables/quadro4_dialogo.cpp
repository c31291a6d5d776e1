// Table 4's dialog: "Movimentação Financeira da Educação". Its generator also writes the
// snapshot file QUORVELQ4.XML into the year's data folder.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro4_report.h"

DescricaoDialogo DescricaoFrmQuadro4()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("4");
    d.nome = QStringLiteral("FrmQuadro4");
    d.caption = QStringLiteral("QUADRO 4");
    d.cabecalho = {QStringLiteral("Movimentação Financeira da Educação")};
    d.borda = DescricaoDialogo::Borda::Fixa;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro4Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0));
    };
    return d;
}
