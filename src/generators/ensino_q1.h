#pragma once
// Table 1: tax revenues and transfers, the base of the minimum application in education.
#include <QString>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro1.
class TEnsinoQ1 : public UnidadeGeradora<TEnsinoQ1> {
public:
    static const Layout LayoutQuadro1;

    static void GeraQuadro(ds::Dataset& CDS);

    // Writes into the row of line `alvo` the totals of a formula of line numbers such as
    // "3+10+20+": each operator applies the number before it, left to right.
    static void Totaliza(const QString& campo, int alvo, const QString& formula, ds::Dataset& cds);

private:
    static void InsereLinhas(int quadro, int seq, const QString& titulo, const QString& wherePrevisao,
                             const QString& whereAtualizada, const QString& whereArrecadacao,
                             ds::Dataset& cds);
};
