// Table 5 on small journals whose figures are worked out by hand.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "diario_composto.h"
#include "generators/ensino_q5.h"
#include "linhas_dataset.h"

namespace {


class Quadro5Test : public ::testing::Test {
protected:
    void SetUp() override { ZeraTotais(); }

    void conecta()
    {
        base.conecta();
        TEnsinoQ5::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1});
    }

    // FUNDEB receipts: transfers forecast 3000.00, collected 2000.00 (two sources); financial
    // gains forecast 100.00, collected 50.00. Retention: forecast -800.00, withheld 600.00 of
    // federal and 100.50 of state transfers.
    void receitasFundeb()
    {
        diario.vinculada("17240100", "02", "261", 2000.00, 1500.00);
        diario.vinculada("17240200", "05", "262", 1000.00, 500.00);
        diario.vinculada("13250102", "05", "263", 100.00, 50.00);
        diario.retencao("17210102", -800.00, 600.00);
        diario.retencao("17220101", 0, 100.50);
    }

    // Table-3 rows that each test one selection: category prefixes, the second part of the
    // category (LIKE '_.1.%'), the fourth part 91, linkage and source groups, deductions
    // outside the sub-functions.
    void despesasFundeb()
    {
        diario.despesa("361", "3.1.90.11.00", "02", "261", 1000.00, 900.00, 800.00, 700.00);  // a
        diario.despesa("365", "3.3.90.39.00", "05", "260", 500.00, 400.00, 300.00, 200.00);   // b
        diario.despesa("366", "3.1.90.91.00", "02", "261", 100.00, 50.00, 40.00, 30.00);      // c
        diario.despesa("361", "3.3.90.30.00", "02", "261", 70.00, 60.00, 0, 0);               // d
        diario.despesa("122", "3.1.90.01.00", "02", "264", 0, 40.00, 40.00, 40.00);           // e
        diario.despesa("361", "3.1.90.03.00", "05", "262", 0, 30.00, 20.00, 10.00);           // f
        diario.despesa("361", "3.1.90.11.00", "01", "261", 999.00, 999.00, 999.00, 999.00);   // g
        diario.despesa("368", "3.1.90.13.00", "02", "263", 200.00, 150.00, 150.00, 150.00);   // h
    }

    BaseDiario base;
    DiarioComposto diario{base};
    ds::Dataset a{"cdsQ5A"}, b{"cdsQ5B"}, c{"cdsQ5C"};
};

TEST_F(Quadro5Test, ThreePartsOfAWorkedJournal)
{
    receitasFundeb();
    despesasFundeb();
    conecta();
    TEnsinoQ5::GeraQuadroA(a);
    TEnsinoQ5::GeraQuadroB(b);
    TEnsinoQ5::GeraQuadroC(c);

    EXPECT_EQ(LinhasDataset(a, kCamposReceitas), (std::vector<std::string>{
        "1|RECEITAS DO FUNDEB|RECEITAS|Receitas de Transferências|3000.00|2000.00",
        "2|RECEITAS DO FUNDEB|RECEITAS|Receitas de Aplic. Financeiras|100.00|50.00",
        "4|APLICAÇÕES MÍNIMAS OBRIGATÓRIAS|APLICAÇÕES|TOTAL|3100.00|2050.00",
        "5|APLICAÇÕES MÍNIMAS OBRIGATÓRIAS|APLICAÇÕES|MAGISTÉRIO (60%)|1860.00|1230.00",
    }));
    EXPECT_EQ(TEnsinoQ5::TotalPrevisaoFundeb, 3100.00);
    EXPECT_EQ(TEnsinoQ5::TotalArrecadacaoFundeb, 2050.00);
    EXPECT_EQ(TEnsinoQ5::TotalArrecadacaoFundebBruto, 2050.00);

    // Rows 1 and 2 without sign; row 3 adds the signed retention to the transfers received.
    EXPECT_EQ(LinhasDataset(b, kCamposColunas), (std::vector<std::string>{
        "1|RETENÇÕES AO FUNDEB|Prev. Atualizada|Retido até Período|800.00|700.50",
        "2|APURAÇÃO DO RESULTADO DO FUNDEB ATÉ O PERÍODO|Transferências Recebidas|Retenções|2000.00|700.50",
        "3|Diferenças||Recebido - Retido: (GANHO)||1299.50",
    }));

    // Appropriations by category: 1 = a+b+c+d+h, 2 = a+h, 3 = b+c+d. Expenses by linkage:
    // 2 = a (c is a 91, d a 3.3), 3 = b+f+h, 1 = both; g is no FUNDEB source. Deductions: e
    // (outside the sub-functions) and f. Percentages on 3100.00 and 2050.00.
    EXPECT_EQ(LinhasDataset(c, kCamposDespesas), (std::vector<std::string>{
        "5|1|DESPESAS TOTAIS||TOTAL|1870.00|60.32|1480.00|72.20|1270.00|61.95|1060.00|51.71",
        "5|2|DESPESAS TOTAIS||MAGISTÉRIO|1200.00|38.71|900.00|43.90|800.00|39.02|700.00|34.15",
        "5|3|DESPESAS TOTAIS||OUTRAS|670.00|21.61|580.00|28.29|470.00|22.93|360.00|17.56",
        "5|10|DEDUÇÕES|MAGISTÉRIO|(-) Desp.c/ Aposent. (3.1.90.01.00)|||40.00|1.95|40.00|1.95|40.00|1.95",
        "5|11|DEDUÇÕES|MAGISTÉRIO|(-) Desp.c/ Pensões (3.1.90.03.00)|||0.00|0.00|0.00|0.00|0.00|0.00",
        "5|20|DEDUÇÕES|OUTRAS|(-) Desp.c/ Aposent. (3.1.90.01.00)|||0.00|0.00|0.00|0.00|0.00|0.00",
        "5|21|DEDUÇÕES|OUTRAS|(-) Desp.c/ Pensões (3.1.90.03.00)|||30.00|1.46|20.00|0.98|10.00|0.49",
        "5|30|DESPESAS LÍQUIDAS||TOTAL|||1410.00|68.78|1210.00|59.02|1010.00|49.27",
        "5|31|DESPESAS LÍQUIDAS||MAGISTÉRIO|||860.00|41.95|760.00|37.07|660.00|32.20",
        "5|32|DESPESAS LÍQUIDAS||OUTRAS|||550.00|26.83|450.00|21.95|350.00|17.07",
        "5|40|DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO||TOTAL|||1410.00|68.78|1210.00|59.02|1010.00|49.27",
        "5|41|DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO||MAGISTÉRIO|||860.00|41.95|760.00|37.07|660.00|32.20",
        "5|42|DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO||OUTRAS|||550.00|26.83|450.00|21.95|350.00|17.07",
    }));
    // Only part B leaves a snapshot, saved before its rows.
    ds::Dataset snapshot;
    snapshot.loadFromFile(base.db().dataFolder() + "QUORVELQ5B.XML");
    EXPECT_EQ(snapshot.fieldNames(), kCamposColunas);
    EXPECT_EQ(snapshot.rowCountAll(), 0);
}

TEST_F(Quadro5Test, AnEmptyJournalGivesZerosALossAndNoPercentages)
{
    conecta();
    TEnsinoQ5::GeraQuadroA(a);
    TEnsinoQ5::GeraQuadroB(b);
    TEnsinoQ5::GeraQuadroC(c);
    EXPECT_EQ(LinhasDataset(a, {"ORDEM", "VALOR1", "VALOR2"}),
              (std::vector<std::string>{"1|0.00|0.00", "2|0.00|0.00", "4|0.00|0.00", "5|0.00|0.00"}));
    EXPECT_EQ(LinhasDataset(b, {"ORDEM", "COLUNA2", "VALOR1", "VALOR2"}),
              (std::vector<std::string>{"1|Retido até Período|0.00|0.00", "2|Retenções|0.00|0.00",
                                        "3|Recebido - Retido: (PERDA)||0.00"}));
    const auto linhas = LinhasDataset(c, {"ORDEM", "DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER",
                                          "LIQUIDADO_PER", "PAGO", "PAGO_PER"});
    ASSERT_EQ(linhas.size(), 13u);
    EXPECT_EQ(linhas[0], "1|0.00||0.00|||0.00|");
    EXPECT_EQ(linhas[3], "10|||0.00|||0.00|");
    EXPECT_EQ(linhas[12], "42|||0.00|||0.00|");
}

// The difference between the transfers received and the retention: a gain only above zero.
TEST(Quadro5ParteB, GainOrLossOfTheRetention)
{
    const struct {
        double recebido, retido;
        const char* linha3;
    } casos[] = {
        {900.00, 700.50, "3||Recebido - Retido: (GANHO)||199.50"},
        {700.50, 700.50, "3||Recebido - Retido: (PERDA)||0.00"},
        {500.00, 700.50, "3||Recebido - Retido: (PERDA)||-200.50"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linha3);
        BaseDiario base;
        DiarioComposto diario(base);
        diario.vinculada("17240100", "02", "261", 0, caso.recebido);
        diario.retencao("17220101", 0, caso.retido);
        base.conecta();
        TEnsinoQ5::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1});
        ds::Dataset b;
        TEnsinoQ5::GeraQuadroB(b);
        const auto linhas = LinhasDataset(b, {"ORDEM", "COLUNA1", "COLUNA2", "VALOR1", "VALOR2"});
        ASSERT_EQ(linhas.size(), 3u);
        EXPECT_EQ(linhas[2], caso.linha3);
    }
}

// Part C alone (as table 6 runs it) takes its amounts from table 3 and its percentages from
// whatever totals the last part A left: none at first, then that run's.
TEST_F(Quadro5Test, PartCAloneUsesTheTotalsTheLastPartALeft)
{
    receitasFundeb();
    despesasFundeb();
    conecta();
    TEnsinoQ5::GeraQuadroC(c);
    EXPECT_EQ(LinhasDataset(c, {"ORDEM", "DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER", "PAGO_PER"})[0],
              "1|1870.00||1480.00||");

    TEnsinoQ5::GeraQuadroA(a);
    ds::Dataset outra;
    TEnsinoQ5::GeraQuadroC(outra);
    EXPECT_EQ(LinhasDataset(outra, {"ORDEM", "DOTACAO_PER", "EMPENHADO_PER", "PAGO_PER"})[0], "1|60.32|72.20|51.71");

    // A part A of January, before any receipt, leaves zero bases for the part C after it.
    TEnsinoQ5::defineParametros({"2013", "'01.01.2013'", "'31.01.2013'", 1});
    ds::Dataset janeiro, depois;
    TEnsinoQ5::GeraQuadroA(janeiro);
    EXPECT_EQ(TEnsinoQ5::TotalArrecadacaoFundeb, 0);
    TEnsinoQ5::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1});
    TEnsinoQ5::GeraQuadroC(depois);
    EXPECT_EQ(LinhasDataset(depois, {"ORDEM", "EMPENHADO", "EMPENHADO_PER"})[0], "1|1480.00|");
}

// A zero base leaves its percentages Null while the other base still gives its own; shares
// are exact to the cent, also where the binary quotient falls a hair below a half cent.
TEST(Quadro5ParteC, EachPercentageOnItsOwnBase)
{
    const struct {
        double previsao, arrecadado;
        const char* linha1;
    } casos[] = {
        {0, 200.00, "1|100.00||0.15|0.07"},          // 0.15 / 200 * 100 is 0.0749... in binary
        {400.00, 0, "1|100.00|25.00|0.15|"},
        {300.00, 300.00, "1|100.00|33.33|0.15|0.05"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linha1);
        ZeraTotais();
        BaseDiario base;
        DiarioComposto diario(base);
        diario.vinculada("17240100", "02", "261", caso.previsao, caso.arrecadado);
        diario.despesa("361", "3.1.90.11.00", "02", "261", 100.00, 0.15, 0, 0);
        base.conecta();
        TEnsinoQ5::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1});
        ds::Dataset a, c;
        TEnsinoQ5::GeraQuadroA(a);
        TEnsinoQ5::GeraQuadroC(c);
        EXPECT_EQ(LinhasDataset(c, {"ORDEM", "DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER"})[0],
                  caso.linha1);
    }
}

// In thousands every amount arrives divided and rounded from the base tables; the shares are
// of amounts in the same unit.
TEST_F(Quadro5Test, ThousandsComeRoundedFromTheBaseTables)
{
    diario.vinculada("17240100", "02", "261", 0, 2049.50);          // 2.05 thousand
    diario.vinculada("13250102", "05", "263", 0, 4.99);             // 0.00
    diario.despesa("361", "3.1.90.11.00", "02", "261", 0, 1234.56, 0, 0);  // 1.23
    base.conecta();
    TEnsinoQ5::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1000});
    TEnsinoQ5::GeraQuadroA(a);
    TEnsinoQ5::GeraQuadroC(c);
    EXPECT_EQ(LinhasDataset(a, {"ORDEM", "VALOR2"}),
              (std::vector<std::string>{"1|2.05", "2|0.00", "4|2.05", "5|1.23"}));
    EXPECT_EQ(LinhasDataset(c, {"ORDEM", "EMPENHADO", "EMPENHADO_PER"})[0], "1|1.23|60.00");
}

}  // namespace
