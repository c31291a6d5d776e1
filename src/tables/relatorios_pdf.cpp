#include "tables/relatorios_pdf.h"

#include "platform/app_error.h"
#include "tables/quadro1_report.h"

namespace tables {

namespace {

void exigeDatasets(const QString& quadro, const std::vector<ds::Dataset*>& datasets, size_t quantos)
{
    if (datasets.size() < quantos)
        throw platform::AppError(QStringLiteral("O relatório do quadro %1 precisa de %2 conjunto(s) de dados.")
                                     .arg(quadro)
                                     .arg(quantos));
}

}  // namespace

bool GeraPdfQuadro(const QString& quadro, const std::vector<ds::Dataset*>& datasets, const ContextoRelatorio& c,
                   const QString& arquivo)
{
    if (quadro == QLatin1String("1")) {
        exigeDatasets(quadro, datasets, 1);
        GeraPdfQuadro1(*datasets[0], c.cliente, c.logo, c.inicio, c.fim, c.divisorUnidade, c.versaoPlanilha, arquivo);
        return true;
    }
    return false;
}

}  // namespace tables
