#include "tables/relatorios_pdf.h"

#include "platform/app_error.h"
#include "tables/quadro1_report.h"
#include "tables/quadro2_report.h"
#include "tables/quadro3_report.h"
#include "tables/quadro4_report.h"
#include "tables/quadro7_report.h"
#include "tables/quadro8_report.h"
#include "tables/quadro9_report.h"

namespace tables {

namespace {

void exigeDatasets(const QString& quadro, const std::vector<ds::Dataset*>& datasets, size_t quantos)
{
    if (datasets.size() < quantos)
        throw platform::AppError(QStringLiteral("O relatório do quadro %1 precisa de %2 conjunto(s) de dados.")
                                     .arg(quadro)
                                     .arg(quantos));
}

// A report over the table's one dataset, with the period, unit and version captions.
template <class Relatorio>
void geraPdf(ds::Dataset& dados, const ContextoRelatorio& c, const QString& arquivo)
{
    Relatorio rel(c.cliente, c.logo, dados);
    rel.setPeriodo(c.inicio, c.fim);
    rel.setUnidade(c.divisorUnidade);
    rel.setVersao(c.versaoPlanilha);
    imprimePdf(rel, arquivo);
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
        {"2", &geraPdf<Quadro2Report>}, {"3", &geraPdf<Quadro3Report>}, {"4", &geraPdf<Quadro4Report>},
        {"7", &geraPdf<Quadro7Report>}, {"8", &geraPdf<Quadro8Report>}};
    for (const auto& [id, gera] : relatorios) {
        if (quadro == QLatin1String(id)) {
            exigeDatasets(quadro, datasets, 1);
            gera(*datasets[0], c, arquivo);
            return true;
        }
    }
    if (quadro == QLatin1String("9")) {
        exigeDatasets(quadro, datasets, 3);  // cdsQ9A1, cdsQ9A2, cdsQ9B
        Quadro9Report rel(c.cliente, c.logo, *datasets[0], *datasets[1], *datasets[2]);
        rel.setPeriodo(c.inicio, c.fim);
        rel.setUnidade(c.divisorUnidade);
        rel.setVersao(c.versaoPlanilha);
        imprimePdf(rel, arquivo);
        return true;
    }
    return false;
}

}  // namespace tables
