#pragma once
// Table 9: the summary of education spending. Part A, the receipts and the minimum
// applications they call for (tables 1, 5, 5.1 and 7); part B, what was applied (tables 5,
// 5.1, 6 and 7).
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro9.
class TEnsinoQ9 : public UnidadeGeradora<TEnsinoQ9> {
public:
    static const Layout LayoutQuadro9A;
    static const Layout LayoutQuadro9B;
    static const char* const ArquivoSnapshotA;  // "QUORVELQ9.XML"
    static const char* const ArquivoSnapshotB;  // "QUORVELQ9B.XML"

    // The other linked resources, received in the year plus earlier years' balance: left by
    // part A for part B's percentages; it keeps the last run's value (0 before the first).
    static inline double TotalVinculados = 0;

    static void GeraQuadroA(ds::Dataset& CDS);
    static void GeraQuadroB(ds::Dataset& CDS);

    // The blocks of the two parts, each from the dataset of the table it reads. A value reads
    // the first row that passes its filter (0 when none does); the filters stay on.
    static void LinhasImpostos(ds::Dataset& cds, ds::Dataset& quadro1);
    static void LinhasFundeb(ds::Dataset& cds, ds::Dataset& quadro5A);
    static void LinhasFundef(ds::Dataset& cds, ds::Dataset& quadro51A);
    static void LinhasVinculados(ds::Dataset& cds, ds::Dataset& quadro7);  // sets TotalVinculados

    static void LinhaRecursosProprios(ds::Dataset& cds, ds::Dataset& quadro6C);
    static void LinhasFundebAplicado(ds::Dataset& cds, ds::Dataset& quadro5C);
    static void LinhasFundefAplicado(ds::Dataset& cds, ds::Dataset& quadro51B);
    static void LinhaOutrasVinculacoes(ds::Dataset& cds, ds::Dataset& quadro7);
};
