#pragma once
// Table 8: the ten-day transfer estimate. The revenue collected (table 1's total line) against
// the inflows of the education bank accounts of own resources, as four rows of finished text.
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro8.
class TEnsinoQ8 : public UnidadeGeradora<TEnsinoQ8> {
public:
    static const Layout LayoutQuadro8;
    static const char* const ArquivoSnapshot;  // "QUORVELQ8.XML"

    static void GeraQuadro(ds::Dataset& CDS);
};
