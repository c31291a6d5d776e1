#include "tables/relatorios_pdf.h"

#include "platform/app_error.h"
#include "tables/quadro1_report.h"
#include "tables/quadros.h"

namespace tables {

void GeraPdfQuadro(const QString& quadro, const std::vector<ds::Dataset*>& datasets, const ContextoRelatorio& c,
                   const QString& arquivo)
{
    const DescricaoQuadro* descricao = ProcuraDescricao(quadro);
    if (!descricao)
        throw platform::AppError(QStringLiteral("Quadro desconhecido: %1").arg(quadro));
    const std::unique_ptr<ReportFrame> rel = descricao->relatorio(c.cliente, c.logo, datasets);
    rel->setPeriodo(c.inicio, c.fim);
    rel->setUnidade(c.divisorUnidade);
    rel->setVersao(c.versaoPlanilha);
    imprimePdf(*rel, arquivo);
}

}  // namespace tables
