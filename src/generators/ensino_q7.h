#pragma once
// Table 7: the linked resources other than FUNDEB and FUNDEF, per source group and linkage
// code: receipts, earlier years' balance, the expense stages and the available balance, all
// taken from tables 2, 3 and 4.
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro7.
class TEnsinoQ7 : public UnidadeGeradora<TEnsinoQ7> {
public:
    static const Layout LayoutQuadro7;
    static const char* const ArquivoSnapshotQuadro2;  // "QUORVELQ2.XML"

    // The filters on the tables it reads, as the dataset layer takes them.
    static const char* const FiltroReceita;
    static const char* const FiltroSaldoAnterior;
    static const char* const FiltroDespesa;
    static const char* const FiltroDisponivel;

    static void GeraQuadro(ds::Dataset& CDS);

    // The dialog's dataset: the layout's fields, then the four sums the report prints
    // (SOMAF, SOMAH, SOMAJ, SOMAL), computed from the row.
    static void DefineCamposDialogo(ds::Dataset& cdsQ7);
};
