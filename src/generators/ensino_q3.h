#pragma once
// Table 3: budget expenditures on education (function 12), by sub-function, source group,
// linkage and economic category: appropriations and the three expense stages.
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro3.
class TEnsinoQ3 : public UnidadeGeradora<TEnsinoQ3> {
public:
    static const Layout LayoutQuadro3;

    static void GeraQuadro(ds::Dataset& CDS);

private:
    // One part: five WHERE texts in the order initial and updated appropriation, committed,
    // liquidated, paid; an empty text skips its stage.
    static void InsereLinhas(int quadro, int seq, const QString& titulo, const QString& whereInicial,
                             const QString& whereAtualizado, const QString& whereEmpenhado,
                             const QString& whereLiquidado, const QString& wherePago, ds::Dataset& cds);
};
