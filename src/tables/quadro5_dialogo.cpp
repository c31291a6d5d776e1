// Table 5's dialog: "Aplicações com Recursos do FUNDEB", its three parts on cdsQ5A, cdsQ5B and
// cdsQ5C.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro5_report.h"

DescricaoDialogo DescricaoFrmQuadro5()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("5");
    d.nome = QStringLiteral("FrmQuadro5");
    d.caption = QStringLiteral("QUADRO 5");
    d.cabecalho = {QStringLiteral("Aplicações com Recursos do FUNDEB")};
    d.borda = DescricaoDialogo::Borda::Redimensionavel;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro5Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0), *datasets.at(1),
                                                       *datasets.at(2));
    };
    return d;
}
