// Table 1 on small journals whose figures are worked out by hand.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "apoio_diario.h"
#include "generators/ensino_q1.h"

namespace {

using Valor = std::optional<double>;
// N marks a value that must read as Null; only the two section heading rows (SEQ 1 and 60) use it
// in the expected tables.
constexpr std::nullopt_t N = std::nullopt;

// One row of the generated dataset as the tests compare it; receita is empty on heading and total
// rows, and the three Valor fields keep Null apart from 0.00.
struct Linha {
    int quadro;
    int seq;
    QString receita;  // empty: Null
    QString titulo;
    Valor inicial, atual, acumulado;
};

// Walks cds from first to eof in its current index order and copies the seven fields by name, so
// it leaves the cursor at eof.
std::vector<Linha> linhas(ds::Dataset& cds)
{
    // A Null field becomes an empty optional instead of 0.0, which is what lets confere tell a
    // heading row from a zero total.
    auto valor = [&](const char* campo) -> Valor {
        const ds::Field& f = cds.fieldByName(campo);
        return f.isNull() ? Valor() : Valor(f.asFloat());
    };
    std::vector<Linha> r;
    for (cds.first(); !cds.eof(); cds.next()) {
        r.push_back({cds.fieldByName("QUADRO").asInteger(), cds.fieldByName("SEQ").asInteger(),
                     cds.fieldByName("RECEITA").asString(), cds.fieldByName("TITULO").asString(),
                     valor("PREV_INICIAL"), valor("PREV_ATUAL"), valor("ACUMULADO")});
    }
    return r;
}

// Compares the rows pairwise by position, so the expected list must follow the dataset's index
// order QUADRO;SEQ;RECEITA.
void confere(const std::vector<Linha>& obtido, const std::vector<Linha>& esperado)
{
    // ASSERT rather than EXPECT: with unequal sizes the loop below would index past the shorter
    // vector.
    ASSERT_EQ(obtido.size(), esperado.size());
    for (size_t i = 0; i < esperado.size(); ++i) {
        const Linha& o = obtido[i];
        const Linha& e = esperado[i];
        // Each failure is labelled with the row index, its SEQ and its revenue code, since several
        // rows share a SEQ.
        SCOPED_TRACE(QStringLiteral("row %1: SEQ %2 %3").arg(i).arg(e.seq).arg(e.receita).toStdString());
        EXPECT_EQ(o.quadro, e.quadro);
        EXPECT_EQ(o.seq, e.seq);
        EXPECT_EQ(o.receita, e.receita);
        EXPECT_EQ(o.titulo, e.titulo);
        // The three amounts are checked in turn; presence is asserted first so the dereference
        // below only happens when both sides hold a value.
        for (auto [ov, ev] : {std::pair{o.inicial, e.inicial}, {o.atual, e.atual}, {o.acumulado, e.acumulado}}) {
            ASSERT_EQ(ov.has_value(), ev.has_value());
            if (ev) {
                // EXPECT_DOUBLE_EQ allows a few units in the last place, not an exact binary
                // match.
                EXPECT_DOUBLE_EQ(*ov, *ev);
            }
        }
    }
}

// The row of line `seq` with that revenue code ("" for a heading or total row).
Linha busca(const std::vector<Linha>& linhas, int seq, const QString& receita = {})
{
    // The first row with that SEQ and code wins.
    for (const Linha& l : linhas)
        if (l.seq == seq && l.receita == receita)
            return l;
    // ADD_FAILURE records the miss but lets the test go on to its later checks.
    ADD_FAILURE() << "no row for line " << seq << " " << receita.toStdString();
    // Zeros rather than empty optionals, so a caller's *acumulado still dereferences a value after
    // a miss.
    return Linha{0, 0, {}, {}, 0.0, 0.0, 0.0};
}

// Expected detail captions are D followed by "code - name"; a code without a name still gets the "
// - ".
const QString D = QStringLiteral("           ");  // a detail caption's 11 blanks

class Quadro1Test : public ::testing::Test {
protected:
    // Sets the year, the quoted start and end date literals and the divisor before GeraQuadro,
    // which uses those parameters to fill cds.
    void gera(const QString& dataFinal, qint32 divisor)
    {
        TEnsinoQ1::defineParametros({"2013", "'01.01.2013'", dataFinal, divisor});
        TEnsinoQ1::GeraQuadro(cds);
    }

    BaseDiario base;
    ds::Dataset cds{"cdsQ1"};
};

TEST_F(Quadro1Test, EveryLineOfASmallJournal)
{
    // Order matters: the journal is filled, then connected, then the table is generated.
    DiarioQuadro1(base);
    base.conecta();
    gera("'31.03.2013'", 1);

    confere(linhas(cds), {
        {1, 1, "", "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", N, N, N},
        {1, 2, "", "    PROPRIOS", 1500.00, 1650.00, 525.50},
        {1, 3, "", "       IMPOSTOS", 1000.00, 1150.00, 355.50},
        {1, 4, "11120200", D + "11120200 - Imposto Predial e Territorial Urbano", 1000.00, 1150.00, 280.00},
        {1, 4, "11130500", D + "11130500 - ", 0.00, 0.00, 75.50},
        {1, 10, "", "       DÍVIDA ATIVA DE IMPOSTOS", 500.00, 500.00, 120.00},
        {1, 11, "19311100", D + "19311100 - Receita da Dívida Ativa do IPTU", 500.00, 500.00, 120.00},
        {1, 20, "", "       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS", 0.00, 0.00, 50.00},
        {1, 21, "19113800", D + "19113800 - Multas e Juros de Mora do IPTU", 0.00, 0.00, 40.00},
        {1, 21, "19131100", D + "19131100 - Multas da Dívida Ativa do IPTU", 0.00, 0.00, 10.00},
        {1, 30, "", "    TRANSFERÊNCIAS", 18000.00, 18500.00, 5500.45},
        {1, 31, "", "       FEDERAIS", 10000.00, 10000.00, 3000.00},
        {1, 32, "17210102", D + "17210102 - Cota-Parte do FPM, \"mensal\"", 10000.00, 10000.00, 3000.00},
        {1, 40, "", "       ESTADUAIS", 8000.00, 8500.00, 2500.45},
        {1, 41, "17220101", D + "17220101 - Cota-Parte do ICMS", 8000.00, 8500.00, 2500.45},
        {1, 50, "", "TOTAL DE RECEITAS", 19500.00, 20150.00, 6025.95},
        {2, 60, "", "B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB", N, N, N},
        {2, 61, "", "    REDUÇÕES DE TRANSFERÊNCIAS", 3600.00, 3600.00, -1100.09},
        {2, 62, "", "       FEDERAIS", 2000.00, 2000.00, -600.00},
        {2, 63, "17210102", D + "17210102 - Cota-Parte do FPM, \"mensal\"", 2000.00, 2000.00, -600.00},
        {2, 70, "", "       ESTADUAIS", 1600.00, 1600.00, -500.09},
        {2, 71, "17220101", D + "17220101 - Cota-Parte do ICMS", 1600.00, 1600.00, -500.09},
    });
    // The index left on cds is what gives linhas its row order.
    EXPECT_EQ(cds.indexFieldNames(), "QUADRO;SEQ;RECEITA");
    EXPECT_TRUE(cds.isActive());
}

TEST_F(Quadro1Test, AnEarlierEndDateLeavesOutTheLaterEntries)
{
    DiarioQuadro1(base);
    base.conecta();
    gera("'30.01.2013'", 1);  // leaves out the two entries of 31/03

    const auto r = linhas(cds);
    EXPECT_DOUBLE_EQ(*busca(r, 4, "11120200").acumulado, 300.00);
    EXPECT_DOUBLE_EQ(*busca(r, 71, "17220101").acumulado, 0.00);
    EXPECT_DOUBLE_EQ(*busca(r, 61).acumulado, -600.00);
}

TEST_F(Quadro1Test, ThousandsRoundEachCodeAndTotalsAddTheRoundedRows)
{
    const QDate jan(2013, 1, 10);
    base.lanca(jan, "621200000", "11120200", 0, 987.65);  // 0.98765 -> 0.99
    base.lanca(jan, "621200000", "11130500", 0, 4.99);    // 0.00499 -> 0.00
    base.lanca(jan, "621200000", "11130600", 0, 4.99);
    base.lanca(jan, "521110000", "17210102", 1234.49, 0);  // 1.23449 -> 1.23
    base.lanca(jan, "521110000", "17220101", 5.00, 0);     // 0.005 -> 0.01, half away from zero
    base.conecta();
    // A divisor of 1000 turns reais into thousands, rounded to the cent per code as the comments
    // above show.
    gera("'31.03.2013'", 1000);

    const auto r = linhas(cds);
    EXPECT_DOUBLE_EQ(*busca(r, 4, "11120200").acumulado, 0.99);
    EXPECT_DOUBLE_EQ(*busca(r, 4, "11130500").acumulado, 0.00);
    EXPECT_DOUBLE_EQ(*busca(r, 4, "11130600").acumulado, 0.00);
    // 997.63 in reais would be 1.00 thousand; the table adds the rounded rows.
    EXPECT_DOUBLE_EQ(*busca(r, 3).acumulado, 0.99);
    EXPECT_DOUBLE_EQ(*busca(r, 32, "17210102").inicial, 1.23);
    EXPECT_DOUBLE_EQ(*busca(r, 41, "17220101").inicial, 0.01);
    EXPECT_DOUBLE_EQ(*busca(r, 30).inicial, 1.24);
    EXPECT_DOUBLE_EQ(*busca(r, 50).inicial, 1.24);
}

TEST_F(Quadro1Test, LineFiftyIsLineTwoPlusLineThirtyToTheCent)
{
    // Amounts whose binary sums are not exact.
    const QDate jan(2013, 1, 10);
    base.lanca(jan, "621200000", "11120200", 0, 0.10);
    base.lanca(jan, "621200000", "11130500", 0, 0.20);
    base.lanca(jan, "621200000", "19311100", 0, 0.70);
    base.lanca(jan, "621200000", "17210102", 0, 1234567.89);
    base.lanca(jan, "621200000", "17220101", 0, 0.01);
    base.conecta();
    gera("'31.03.2013'", 1);

    const auto r = linhas(cds);
    EXPECT_DOUBLE_EQ(*busca(r, 2).acumulado, 1.00);
    EXPECT_DOUBLE_EQ(*busca(r, 30).acumulado, 1234567.90);
    EXPECT_DOUBLE_EQ(*busca(r, 50).acumulado, 1234568.90);
}

// No DiarioQuadro1 call, so no detail rows exist; the 11 total rows still appear with 0.00 and the
// 2 section headings stay Null.
TEST_F(Quadro1Test, AnEmptyJournalGivesTheThirteenHeadingRows)
{
    base.conecta();
    gera("'31.12.2013'", 1);

    // The empty journal gives 0.00 totals, not Null.
    const Valor z = 0.0;
    confere(linhas(cds), {
        {1, 1, "", "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", N, N, N},
        {1, 2, "", "    PROPRIOS", z, z, z},
        {1, 3, "", "       IMPOSTOS", z, z, z},
        {1, 10, "", "       DÍVIDA ATIVA DE IMPOSTOS", z, z, z},
        {1, 20, "", "       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS", z, z, z},
        {1, 30, "", "    TRANSFERÊNCIAS", z, z, z},
        {1, 31, "", "       FEDERAIS", z, z, z},
        {1, 40, "", "       ESTADUAIS", z, z, z},
        {1, 50, "", "TOTAL DE RECEITAS", z, z, z},
        {2, 60, "", "B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB", N, N, N},
        {2, 61, "", "    REDUÇÕES DE TRANSFERÊNCIAS", z, z, z},
        {2, 62, "", "       FEDERAIS", z, z, z},
        {2, 70, "", "       ESTADUAIS", z, z, z},
    });
}

// The second run reuses the same dataset object after emptyDataset, without recreating its fields.
TEST_F(Quadro1Test, AnEmptiedDatasetKeepsItsFieldsAndGivesTheSameTable)
{
    DiarioQuadro1(base);
    base.conecta();
    gera("'31.03.2013'", 1);
    const auto primeira = linhas(cds);

    cds.emptyDataset();
    gera("'31.03.2013'", 1);  // the index of the first run is still set while the rows go in
    // Seven fields, the same seven that linhas reads, so the second run added no fields.
    EXPECT_EQ(cds.fieldCount(), 7);
    // Equal to the first run: reusing the dataset neither doubles nor drops rows.
    confere(linhas(cds), primeira);
}

}  // namespace
