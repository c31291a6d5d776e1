#pragma once
// Table 4: financial movement of education: the bank movement (quadro 1) and the movement by
// source of resources (quadro 2), per entity and account, with balances and their D/C flags.
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro4.
class TEnsinoQ4 : public UnidadeGeradora<TEnsinoQ4> {
public:
    static const Layout LayoutQuadro4;
    static const char* const ArquivoSnapshot;  // "QUORVELQ4.XML"

    static void GeraQuadro(ds::Dataset& CDS);

private:
    // One line: the balance brought forward, then the inflows and the outflows, each merged
    // into the rows of the line by key; then the closing balances.
    static void InsereLinhas(int quadro, int seq, const QString& grupo, const QString& titulo,
                             const QString& whereSaldo, const QString& whereEntradas,
                             const QString& whereSaidas, ds::Dataset& cds);
};
