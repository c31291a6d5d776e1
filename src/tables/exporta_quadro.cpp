#include "tables/exporta_quadro.h"

#include "platform/file_set.h"
#include "report/engine.h"
#include "tables/quadros.h"
#include "tables/report_frame.h"

namespace tables {

QStringList ExportaQuadro(const QString& quadro, const std::vector<ds::Dataset*>& datasets, const ContextoRelatorio& c,
                          report::ExportFormat formato, const QString& arquivo)
{
    const DescricaoQuadro& descricao = DescricaoDoQuadro(quadro);
    const std::unique_ptr<ReportFrame> rel = descricao.relatorio(c.cliente, c.logo, datasets);
    rel->setPeriodo(c.inicio, c.fim);
    rel->setUnidade(c.divisorUnidade);
    rel->setVersao(c.versaoPlanilha);
    report::Document doc = report::layout(rel->relatorio());
    doc.caption = descricao.dialogo.caption;  // as the preview titles it, kept in the report archive
    // What the export would refuse is refused before any page is written, as the preview does.
    platform::filesToReplace(report::exportFiles(doc, formato, arquivo));
    return report::exportDocument(doc, formato, arquivo);
}

}  // namespace tables
