#pragma once
// Table 5.1: the FUNDEF balance of earlier years and its financial gains (part A), the
// expenses charged to them with deductions and net amounts (part B, from table 3), and the
// balance still to apply (part C).
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro51.
class TEnsinoQ51 : public UnidadeGeradora<TEnsinoQ51> {
public:
    static const Layout LayoutValor;

    // Left by part A and part B for the parts after them; they keep the last run's values.
    static inline double TotalAAplicar = 0;
    static inline double EmpenhadoLiquido = 0;

    static void GeraQuadroA(ds::Dataset& CDS);
    static void GeraQuadroB(ds::Dataset& CDS);
    static void GeraQuadroC(ds::Dataset& CDS);
};
