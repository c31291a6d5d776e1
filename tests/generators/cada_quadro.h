#pragma once
// Every table's print run on one journal, for the refusals that stop them all before anything is
// written.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "apoio_diario.h"
#include "generators/execucao_quadro.h"

// Calls `imprime` with each registered table and its datasets as its dialog makes them, after
// marking what a print writes before its figures (table 1's refresh of RECTAB's digits-only codes,
// the table's period parameters; the journal must hold revenue 1112.02.00.00), and checks that the
// run left both marks and no dataset row.
inline void CadaQuadroSemEscrita(BaseDiario& base,
                                 const std::function<void(const QuadroRegistrado&, DatasetsDoQuadro&)>& imprime)
{
    const auto codrenumero = [&] {
        return std::get<QString>(base.db().scalar("SELECT CODRENUMERO FROM RECTAB WHERE CODRE = '1112.02.00.00'"));
    };
    for (const QString& id : QuadrosRegistrados()) {
        SCOPED_TRACE(id.toStdString());
        const QuadroRegistrado& quadro = *ProcuraQuadro(id);
        PreparaExibicao(quadro);
        base.db().exec("UPDATE RECTAB SET CODRENUMERO = 'x' WHERE CODRE = '1112.02.00.00'");
        ParametrosPeriodo anterior = quadro.parametros();
        anterior.DataFinalSQL = "anterior";
        quadro.defineParametros(anterior);
        DatasetsDoQuadro datasets = CriaDatasets(quadro);
        imprime(quadro, datasets);
        EXPECT_EQ(quadro.parametros().DataFinalSQL, "anterior");
        EXPECT_EQ(codrenumero(), "x");
        for (ds::Dataset* cds : datasets.ponteiros)
            EXPECT_EQ(cds->recordCount(), 0) << cds->name().toStdString();
    }
}
