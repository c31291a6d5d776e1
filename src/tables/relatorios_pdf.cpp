#include "tables/relatorios_pdf.h"

#include "platform/app_error.h"
#include "tables/quadro1_report.h"
#include "tables/quadro2_report.h"
#include "tables/quadro3_report.h"
#include "tables/quadro4_report.h"
#include "tables/quadro51_report.h"
#include "tables/quadro5_report.h"
#include "tables/quadro6_report.h"

namespace tables {

namespace {

void exigeDatasets(const QString& quadro, const std::vector<ds::Dataset*>& datasets, size_t quantos)
{
    if (datasets.size() < quantos)
        throw platform::AppError(QStringLiteral("O relatório do quadro %1 precisa de %2 conjunto(s) de dados.")
                                     .arg(quadro)
                                     .arg(quantos));
}

// The report with the period, unit and version captions, to the file.
void imprimeComLegendas(ReportFrame& rel, const ContextoRelatorio& c, const QString& arquivo)
{
    rel.setPeriodo(c.inicio, c.fim);
    rel.setUnidade(c.divisorUnidade);
    rel.setVersao(c.versaoPlanilha);
    imprimePdf(rel, arquivo);
}

// A report over the table's one dataset.
template <class Relatorio>
void geraPdf(ds::Dataset& dados, const ContextoRelatorio& c, const QString& arquivo)
{
    Relatorio rel(c.cliente, c.logo, dados);
    imprimeComLegendas(rel, c, arquivo);
}

// A report over the table's three parts, in the dialog's order (A, B, C).
template <class Relatorio>
void geraPdfPartes(const std::vector<ds::Dataset*>& d, const ContextoRelatorio& c, const QString& arquivo)
{
    Relatorio rel(c.cliente, c.logo, *d[0], *d[1], *d[2]);
    imprimeComLegendas(rel, c, arquivo);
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
    using Gerador = void (*)(ds::Dataset&, const ContextoRelatorio&, const QString&);
    const std::pair<const char*, Gerador> relatorios[] = {
        {"2", &geraPdf<Quadro2Report>}, {"3", &geraPdf<Quadro3Report>}, {"4", &geraPdf<Quadro4Report>}};
    for (const auto& [id, gera] : relatorios) {
        if (quadro == QLatin1String(id)) {
            exigeDatasets(quadro, datasets, 1);
            gera(*datasets[0], c, arquivo);
            return true;
        }
    }
    using GeradorPartes = void (*)(const std::vector<ds::Dataset*>&, const ContextoRelatorio&, const QString&);
    const std::pair<const char*, GeradorPartes> relatoriosPartes[] = {{"5", &geraPdfPartes<Quadro5Report>},
                                                                      {"5.1", &geraPdfPartes<Quadro51Report>},
                                                                      {"6", &geraPdfPartes<Quadro6Report>}};
    for (const auto& [id, gera] : relatoriosPartes) {
        if (quadro == QLatin1String(id)) {
            exigeDatasets(quadro, datasets, 3);
            gera(datasets, c, arquivo);
            return true;
        }
    }
    return false;
}

}  // namespace tables
