// Table 1's dialog: "Receitas de Impostos". Its print run shows the wait window before the
// journal check and refreshes RECTAB's revenue codes (the registry of the print run says so).
#include "tables/dialogos_quadros.h"

#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/quadro1_report.h"

DescricaoDialogo DescricaoFrmQuadro1()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("1");
    d.nome = QStringLiteral("FrmQuadro1");
    d.caption = QStringLiteral("QUADRO 1");
    d.cabecalho = {QStringLiteral("Receitas de Impostos"), QStringLiteral("Base de Cálculo para Aplicação no Ensino")};
    d.borda = DescricaoDialogo::Borda::Fixa;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro1Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0));
    };
    return d;
}
