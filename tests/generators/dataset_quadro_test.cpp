// The amount conventions, the sums over filtered rows and the period parameters of the units.
#include <gtest/gtest.h>

#include "generators/dataset_quadro.h"
#include "platform/app_error.h"

namespace {

// Each case divides by the unit and rounds to the cent. 987.65 / 1000 = 0.98765 gives 0.99, 4.99 /
// 1000 = 0.00499 gives 0.00, and the half 0.005 gives 0.01. 2.675 gives 2.67 because its double
// lies just below the half.
TEST(ValorUnidade, DividesThenRoundsHalvesAwayFromZero)
{
    const struct {
        double valor;
        qint32 divisor;
        double esperado;
    } casos[] = {
        {987.65, 1000, 0.99}, {4.99, 1000, 0.00}, {-987.65, 1000, -0.99}, {5.00, 1000, 0.01},
        {0.125, 1, 0.13},     {-0.125, 1, -0.13}, {2.675, 1, 2.67},       {1234567.89, 1, 1234567.89},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_DOUBLE_EQ(ValorUnidade(c.valor, c.divisor), c.esperado);
    }
    // A unit of zero throws AppError instead of dividing.
    EXPECT_THROW(ValorUnidade(10, 0), platform::AppError);
}

TEST(Formatos, AmountsAndPercentagesTheBrazilianWayWithoutScaling)
{
    // Dots group the thousands and a comma leads two decimals, with no division by a unit.
    EXPECT_EQ(FormataValor(1234567.891), "1.234.567,89");
    EXPECT_EQ(FormataValor(-0.5), "-0,50");
    EXPECT_EQ(FormataValor(0), "0,00");
    EXPECT_EQ(FormataPercentual(25.5), "25,50 %");
    EXPECT_EQ(FormataPercentual(0.125), "0,13 %");
}

class ComDataset : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture never fills PER, so it is Null in every row it appends.
        static const CampoLayout layout[] = {
            {"SEQ", ds::FieldType::Integer}, {"CATEC", ds::FieldType::String, 13},
            {"VALOR", ds::FieldType::Float}, {"PER", ds::FieldType::Float}};
        PreparaDataset(cds, layout);
        // SEQ 610 shares the digits of 61, and 3.1.90.11.00 appears under both, so the filters
        // below can tell an exact match from a prefix.
        const struct {
            int seq;
            const char* catec;
            double valor;
        } linhas[] = {{61, "3.1.90.11.00", 10.10}, {61, "3.1.90.13.00", 20.20},
                      {62, "3.3.90.39.00", 5.00}, {610, "3.1.90.11.00", 99.00}};
        for (const auto& l : linhas) {
            cds.append();
            cds.fieldByName("SEQ").setAsInteger(l.seq);
            cds.fieldByName("CATEC").setAsString(l.catec);
            cds.fieldByName("VALOR").setAsFloat(l.valor);
            cds.post();
        }
        cds.append();  // a row whose amounts are Null
        cds.fieldByName("SEQ").setAsInteger(61);
        cds.post();
    }
    ds::Dataset cds;
};

TEST_F(ComDataset, SomaFiltradaAddsThePassingRowsNullAsZero)
{
    // 0061 matches 61 but not 610. The sum is 10.10 + 20.20, plus the fifth row's Null counted as
    // 0, which gives 30.30.
    EXPECT_DOUBLE_EQ(SomaFiltrada(cds, "SEQ = 0061", {"VALOR"})[0], 30.30);
    // The trailing * matches by prefix and takes the rows of SEQ 61 and 610: 10.10 + 99.00 =
    // 109.10.
    EXPECT_DOUBLE_EQ(SomaFiltrada(cds, "CATEC = '3.1.90.11*'", {"VALOR"})[0], 109.10);
    // When no row passes, one zero still comes back for each field asked, in the order asked.
    const auto s = SomaFiltrada(cds, "SEQ = 99", {"VALOR", "PER"});
    EXPECT_EQ(s, (std::vector<double>{0, 0}));
    // The filter given to the sum stays applied to the dataset afterwards.
    EXPECT_TRUE(cds.filtered());
}

TEST_F(ComDataset, PreparaDatasetKeepsFieldsAndRowsOfADefinedDataset)
{
    static const CampoLayout outro[] = {{"X", ds::FieldType::Integer}};
    // A dataset that already has fields ignores the new layout, so it keeps the fixture's four
    // fields and five rows and stays active.
    PreparaDataset(cds, outro);
    EXPECT_EQ(cds.fieldNames(), (QStringList{"SEQ", "CATEC", "VALOR", "PER"}));
    EXPECT_EQ(cds.recordCount(), 5);
    EXPECT_TRUE(cds.isActive());
}

TEST_F(ComDataset, APercentageOfAZeroBaseIsNull)
{
    cds.first();
    cds.edit();
    // The share is valor / base × 100, so 1 of 8 gives 12.5, and -1 of 3 gives -33.33 once kept to
    // two decimals.
    DefinePercentual(cds.fieldByName("PER"), 1, 8);
    EXPECT_DOUBLE_EQ(cds.fieldByName("PER").asFloat(), 12.5);
    DefinePercentual(cds.fieldByName("PER"), 5, 0);
    EXPECT_TRUE(cds.fieldByName("PER").isNull());
    DefinePercentual(cds.fieldByName("PER"), -1, 3);
    EXPECT_DOUBLE_EQ(cds.fieldByName("PER").asFloat(), -33.33);
    cds.post();
}

struct UnidadeA : UnidadeGeradora<UnidadeA> {};
struct UnidadeB : UnidadeGeradora<UnidadeB> {};

TEST(Composicao, TheOtherUnitGetsTheCallersFourParametersBeforeTheRun)
{
    UnidadeA::defineParametros({"2013", "'01.01.2013'", "'30.06.2013'", 1000});
    UnidadeB::defineParametros({"2012", "'01.01.2012'", "'31.12.2012'", 1});
    ParametrosPeriodo vistos;
    // The callback runs after A's four parameters have been copied onto B, and it receives a
    // dataset with no field definitions.
    auto cds = GeraEmNovoDataset<UnidadeA, UnidadeB>([&](ds::Dataset& d) {
        vistos = UnidadeB::parametros();
        EXPECT_FALSE(d.hasFieldDefs());
    });
    ASSERT_TRUE(cds);
    EXPECT_EQ(vistos.Exercicio, "2013");
    EXPECT_EQ(vistos.DataInicialSQL, "'01.01.2013'");
    EXPECT_EQ(vistos.DataFinalSQL, "'30.06.2013'");
    EXPECT_EQ(vistos.DivisorUnidade, 1000);
    // The caller's own unit is untouched.
    UnidadeA::DataFinalSQL = "'31.03.2013'";
    EXPECT_EQ(UnidadeB::DataFinalSQL, "'30.06.2013'");

    // An AppError thrown inside the callback reaches the caller of GeraEmNovoDataset.
    EXPECT_THROW((GeraEmNovoDataset<UnidadeA, UnidadeB>([](ds::Dataset&) { throw platform::AppError("x"); })),
                 platform::AppError);
}

TEST(DataSQL, DayMonthYearBetweenApostrophes)
{
    EXPECT_EQ(DataSQL(QDate(2013, 3, 5)), "'05.03.2013'");
    // dd.mm.yyyy with zero-padded day and month is ten characters, and the two apostrophes bring
    // it to 12.
    EXPECT_EQ(DataSQL(QDate(2013, 12, 31)).size(), 12);
}

}  // namespace

namespace {

// Shares and percentages rounded as Arredonda rounds the binary quotient: a half cent that the
// double holds as 0.00499... is dropped, as the suite's other modules drop it.
TEST(Centavos, SharesAndPercentagesToTheCent)
{
    // 0.29 × 100 is held as 28.999... in binary, so the result 29 shows that the conversion rounds
    // rather than truncates.
    EXPECT_EQ(EmCentavos(0.29), 29);
    EXPECT_EQ(EmCentavos(-1234567.89), -123456789);
    EXPECT_EQ(EmReais(29), 0.29);
    const struct {
        Centavos valor;
        int percentual;
        Centavos esperado;
    } parcelas[] = {{1002, 25, 250}, {-1002, 25, -250}, {18002, 25, 4501}, {310000, 60, 186000}, {1, 60, 1}, {0, 25, 0}};
    // 1002 at 25 % is 250.5 cents and gives 250, while 18002 gives 4501 from 4500.5, because each
    // half goes the way the quotient in reais falls in binary. 1 at 60 % rounds 0.6 up to 1.
    for (const auto& p : parcelas) {
        SCOPED_TRACE(p.valor);
        EXPECT_EQ(Parcela(p.valor, p.percentual), p.esperado);
    }

    static const CampoLayout layout[] = {{"PER", ds::FieldType::Float}};
    ds::Dataset cds;
    PreparaDataset(cds, layout);
    cds.append();
    ds::Field& per = cds.fieldByName("PER");
    const struct {
        Centavos valor, base;
        const char* esperado;  // empty: Null
    } percentuais[] = {
        {15, 20000, "0.07"},        // 0.075 %: binary 0.15 / 200 * 100 reads 0.0749...
        {-15, 20000, "-0.07"},
        {15, -20000, "-0.07"},
        {148000, 205000, "72.20"},
        {1, 300000000, "0.00"},     // no "-0.00" either
        {-1, 300000000, "0.00"},
        {205000, 205000, "100.00"},
        {100, 3, "3333.33"},
        {500, 0, ""},
        {0, 0, ""},
    };
    for (const auto& p : percentuais) {
        SCOPED_TRACE(std::to_string(p.valor) + "/" + std::to_string(p.base));
        // Writing -1 first means a Null result proves that DefinePercentualCentavos cleared the
        // field.
        per.setAsFloat(-1);
        DefinePercentualCentavos(per, p.valor, p.base);
        EXPECT_EQ(per.isNull() ? QString() : QString::number(per.asFloat(), 'f', 2), p.esperado);
    }
}

TEST_F(ComDataset, SomaCentavosAddsExactCents)
{
    // The fifth row's Null VALOR counts as 0, and PER, which is Null in every row, sums to 0.
    EXPECT_EQ(SomaCentavos(cds, "SEQ = 0061", {"VALOR", "PER"}), (std::vector<Centavos>{3030, 0}));
    EXPECT_EQ(SomaCentavos(cds, "CATEC <> '3.1.90.11*'", {"VALOR"}), (std::vector<Centavos>{2520}));
}

}  // namespace
