#pragma once
// Table 6: the application of own resources in education. Part A, the tax receipts that form
// the base, and the retention to FUNDEB (table 1); part B, the constitutional 25 %; part C,
// the expenses of own resources with their deductions and net amounts, each a share of the
// receipts (tables 3, 1 and 2, and parts B and C of table 5).
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro6.
class TEnsinoQ6 : public UnidadeGeradora<TEnsinoQ6> {
public:
    // Left by part A for parts B and C, unrounded; they keep the last run's values.
    static inline double TotalPrevisaoImpostos = 0;
    static inline double TotalArrecadacaoImpostos = 0;

    static void GeraQuadroA(ds::Dataset& CDS);
    static void GeraQuadroB(ds::Dataset& CDS);
    static void GeraQuadroC(ds::Dataset& CDS);

    // The FUNDEB retained and not applied in the return, for one stage: the retention when
    // the difference received minus retained is a gain, else the transfers received, less
    // the stage's FUNDEB expense, never below zero.
    static Centavos RetidoNaoAplicado(Centavos recebido, Centavos retido, Centavos diferenca, Centavos despesa);
};
