#pragma once
// A table's report, made by the same factory its dialog uses, from the datasets its print run
// filled, written as the preview's PDF export writes it. Used where there is no window (the dump
// harness).
#include <QDate>
#include <QString>
#include <vector>

namespace ds {
class Dataset;
}

namespace tables {

struct ContextoRelatorio {
    ds::Dataset& cliente;  // dm's cdsCliente
    ds::Dataset& logo;     // dm's cdsLogo
    QDate inicio;
    QDate fim;
    int divisorUnidade = 1;
    QString versaoPlanilha;
};

// `datasets` in the order the table's dialog names them.
void GeraPdfQuadro(const QString& quadro, const std::vector<ds::Dataset*>& datasets, const ContextoRelatorio& c,
                   const QString& arquivo);

}  // namespace tables
