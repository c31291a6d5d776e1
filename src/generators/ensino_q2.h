#pragma once
// Table 2: revenues linked to education (other linked revenues, FUNDEB), by source group,
// linkage and revenue code.
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro2.
class TEnsinoQ2 : public UnidadeGeradora<TEnsinoQ2> {
public:
    static const Layout LayoutQuadro2;

    // `tipo` (the QUADRO2 option) is taken and not used: every caller gets the same table.
    static void GeraQuadro(ds::Dataset& CDS, const QString& tipo);

    // The month digits of DataFinalSQL ('31.03.2013' -> 3), the limit of P.MES.
    static int MesFinal();

private:
    static void InsereLinhas(int quadro, int seq, const QString& titulo, const QString& wherePrevisao,
                             const QString& whereAtualizada, const QString& whereArrecadacao,
                             ds::Dataset& cds);
};
