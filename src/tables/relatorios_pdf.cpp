#include "tables/relatorios_pdf.h"

#include "tables/quadro1_report.h"
#include "tables/quadros.h"

namespace tables {

void GeraPdfQuadro(const QString& quadro, const std::vector<ds::Dataset*>& datasets, const ContextoRelatorio& c,
                   const QString& arquivo)
{
    const std::unique_ptr<ReportFrame> rel = DescricaoDoQuadro(quadro).relatorio(c.cliente, c.logo, datasets);
    rel->setPeriodo(c.inicio, c.fim);
    rel->setUnidade(c.divisorUnidade);
    rel->setVersao(c.versaoPlanilha);
    imprimePdf(*rel, arquivo);
}

}  // namespace tables
