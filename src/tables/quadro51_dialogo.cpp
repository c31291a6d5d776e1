// Table 5.1's dialog: "Aplicações com Recursos do FUNDEF", the balance of earlier years, its
// three parts on cdsQ51A, cdsQ51B and cdsQ51C.
#include "dataset/dataset.h"
#include "shell/core/base_dados.h"
#include "tables/dialogos_quadros.h"
#include "tables/quadro51_report.h"

DescricaoDialogo DescricaoFrmQuadro51()
{
    DescricaoDialogo d;
    d.id = QStringLiteral("5.1");
    d.nome = QStringLiteral("FrmQuadro51");
    d.caption = QStringLiteral("QUADRO 5.1");
    d.cabecalho = {QStringLiteral("Aplicações com Recursos do FUNDEF"), QStringLiteral("Saldo de Exercícios Anteriores")};
    d.borda = DescricaoDialogo::Borda::Redimensionavel;
    d.criaRelatorio = [](const std::vector<ds::Dataset*>& datasets) -> std::unique_ptr<tables::ReportFrame> {
        return std::make_unique<tables::Quadro51Report>(dm->cdsCliente, dm->cdsLogo, *datasets.at(0), *datasets.at(1),
                                                        *datasets.at(2));
    };
    return d;
}
