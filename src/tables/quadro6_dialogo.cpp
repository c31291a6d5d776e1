// Table 6's dialog: "Aplicação dos Recursos Próprios em Ensino", its three parts on cdsQ6A,
// cdsQ6B and cdsQ6C.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro6_report.h"

DescricaoDialogo DescricaoFrmQuadro6()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("6");
    d.nome = QStringLiteral("FrmQuadro6");
    d.caption = QStringLiteral("QUADRO 6");
    d.cabecalho = {QStringLiteral("Aplicação dos Recursos Próprios em Ensino")};
    d.borda = DescricaoDialogo::Borda::Redimensionavel;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro6Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0), *datasets.at(1),
                                                       *datasets.at(2));
    };
    return d;
}
