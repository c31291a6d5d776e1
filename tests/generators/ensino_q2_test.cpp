// Table 2 on a small journal whose figures are worked out by hand.
#include <gtest/gtest.h>

#include "apoio_diario.h"
#include "generators/ensino_q2.h"
#include "linhas_dataset.h"

namespace {

const QDate JAN(2013, 1, 15), FEV(2013, 2, 10);

// Linked revenues of sources 01, 02 and 05 in every line of the table, with the entries that
// each line must leave out.
void DiarioQuadro2(TempYearDb& db)
{
    db.fongrupo("01", "TESOURO");
    db.fongrupo("02", "TRANSFERÊNCIAS ESTADUAIS VINCULADAS");
    db.fongrupo("05", "TRANSFERÊNCIAS FEDERAIS VINCULADAS");
    db.vincodigo("220", "001", "SALÁRIO-EDUCAÇÃO");
    db.vincodigo("261", "000", "FUNDEB - 60%");
    db.rectab("1721.35.00.00", "Transferência do Salário-Educação");
    db.rectab("1724.01.00.00", "Transferências do FUNDEB");

    auto lanca = [&](QDate data, int mes, const char* balco, const char* codre, const char* fonte,
                     const char* vingrupo, const char* vincodigo, double debito, double credito) {
        db.journal({.datae = data, .mes = mes, .balco = balco, .codre = codre, .debit = debito, .credi = credito,
                    .fongrupo = fonte, .vingrupo = vingrupo, .vincodigo = vincodigo});
    };
    // T1: salário-educação forecast 500.00, updated +100.00; collected 150.00 + 50.00 - 10.00.
    lanca(JAN, 1, "521110000", "17213500", "05", "220", "001", 500.00, 0);
    lanca(JAN, 1, "521210000", "17213500", "05", "220", "001", 100.00, 0);
    lanca(JAN, 1, "621200000", "17213500", "05", "220", "001", 0, 150.00);
    lanca(FEV, 2, "621200000", "17213500", "05", "220", "001", 10.00, 0);
    lanca(QDate(2013, 3, 31), 3, "621200000", "17213500", "05", "220", "001", 0, 50.00);
    lanca(QDate(2013, 3, 20), 4, "621200000", "17213500", "05", "220", "001", 0, 999.00);  // MES after March
    lanca(QDate(2013, 4, 2), 4, "621200000", "17213500", "05", "220", "001", 0, 777.00);   // after the end date
    // T1's updated forecast has no linkage condition: groups 110 and 26x still give rows.
    lanca(JAN, 1, "521210000", "17610200", "02", "110", "000", 800.00, 0);
    lanca(JAN, 1, "521110000", "17213500", "05", "260", "001", 300.00, 0);
    // T1's collection takes any code but 13250105 of sources 02 and 05 in groups 2x but 26x.
    lanca(JAN, 1, "621200000", "19229900", "05", "220", "001", 0, 1.00);
    // 13250201 of source 02 is created under T1; A1's collection finds it there.
    lanca(JAN, 1, "621200000", "13250201", "02", "220", "001", 0, 12.34);
    // Source 01 is A1's alone.
    lanca(JAN, 1, "621200000", "13250201", "01", "220", "001", 0, 5.00);
    lanca(JAN, 1, "521110000", "13250105", "01", "220", "001", 40.00, 0);
    lanca(JAN, 1, "621200000", "13250105", "01", "220", "001", 0, 7.50);
    // T2: FUNDEB forecast 10000.00 + 2000.00, collected 3000.00 + 3500.55.
    lanca(JAN, 1, "521110000", "17240100", "02", "261", "000", 10000.00, 0);
    lanca(JAN, 1, "521210000", "17240100", "02", "261", "000", 2000.00, 0);
    lanca(JAN, 1, "621200000", "17240100", "02", "261", "000", 0, 3000.00);
    lanca(FEV, 2, "621200000", "17240100", "02", "261", "000", 0, 3500.55);
    // FUNDEB collected in group 263: neither T2 (not 263) nor A2 (code 13250102 only).
    lanca(JAN, 1, "621200000", "17240100", "02", "263", "000", 0, 444.00);
    // A2: FUNDEB financial income.
    lanca(JAN, 1, "521110000", "13250102", "02", "263", "000", 100.00, 0);
    lanca(JAN, 1, "621200000", "13250102", "02", "263", "000", 0, 25.30);
}

const QStringList kCampos{"QUADRO", "SEQ", "TITULO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CODRE",
                          "PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"};

class Quadro2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiarioQuadro2(base.db());
        base.conecta();
    }
    void gera(const QString& dataFinal, qint32 divisor, const QString& tipo = "O")
    {
        TEnsinoQ2::defineParametros({"2013", "'01.01.2013'", dataFinal, divisor});
        TEnsinoQ2::GeraQuadro(cds, tipo);
    }

    BaseDiario base;
    ds::Dataset cds{"cdsQ2"};
};

TEST_F(Quadro2Test, FourLinesOfASmallJournal)
{
    gera("'31.03.2013'", 1);
    EXPECT_EQ(LinhasDataset(cds, kCampos), (std::vector<std::string>{
        "1|1|TRANSFERÊNCIAS|02|110|000|17610200|0.00|800.00|0.00",
        "1|1|TRANSFERÊNCIAS|02|220|001|13250201|0.00|0.00|12.34",
        "1|1|TRANSFERÊNCIAS|05|220|001|17213500|500.00|600.00|190.00",
        "1|1|TRANSFERÊNCIAS|05|220|001|19229900|0.00|0.00|1.00",
        "1|1|TRANSFERÊNCIAS|05|260|001|17213500|0.00|300.00|0.00",
        "1|2|APLICAÇÕES FINANCEIRAS|01|220|001|13250105|40.00|40.00|7.50",
        "1|2|APLICAÇÕES FINANCEIRAS|01|220|001|13250201|0.00|0.00|5.00",
        "2|3|TRANSFERÊNCIAS|02|261|000|17240100|10000.00|12000.00|6500.55",
        "2|4|APLICAÇÕES FINANCEIRAS|02|263|000|13250102|100.00|100.00|25.30",
    }));
    EXPECT_EQ(cds.indexFieldNames(), "QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE");

    // Names come from the registers; a code without one stays empty.
    ASSERT_TRUE(cds.locate("QUADRO;CODRE;VINGRUPO", {1, "17213500", "220"}));
    EXPECT_EQ(cds.fieldByName("FONGRUPODESC").asString().toStdString(), "TRANSFERÊNCIAS FEDERAIS VINCULADAS");
    EXPECT_EQ(cds.fieldByName("VINCODIGONOME").asString().toStdString(), "SALÁRIO-EDUCAÇÃO");
    EXPECT_EQ(cds.fieldByName("NOMRE").asString().toStdString(), "Transferência do Salário-Educação");
    ASSERT_TRUE(cds.locate("QUADRO;CODRE;VINGRUPO", {1, "17213500", "260"}));
    EXPECT_TRUE(cds.fieldByName("VINCODIGONOME").isNull());
}

// The month test and the date limit both bound the collection: an entry of 20 March whose
// month column says April counts only once the period reaches April.
TEST_F(Quadro2Test, CollectionBoundByMonthColumnAndDate)
{
    const struct {
        const char* fim;
        const char* acumulado;
    } casos[] = {
        {"'15.03.2013'", "140.00"},   // 31/03 and 20/03 after the date
        {"'31.03.2013'", "190.00"},   // 20/03 left out by its month column
        {"'30.04.2013'", "1966.00"},  // both April entries in
        {"'31.12.2013'", "1966.00"},  // a two-digit month
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim);
        ds::Dataset novo;
        TEnsinoQ2::defineParametros({"2013", "'01.01.2013'", c.fim, 1});
        TEnsinoQ2::GeraQuadro(novo, "O");
        ASSERT_TRUE(novo.locate("QUADRO;SEQ;VINGRUPO;CODRE", {1, 1, "220", "17213500"}));
        EXPECT_EQ(QString::number(novo.fieldByName("ACUMULADO").asFloat(), 'f', 2), c.acumulado);
    }
}

// Every row is divided and rounded on its own; the option passed as `tipo` changes nothing.
TEST_F(Quadro2Test, ThousandsOfReais)
{
    gera("'31.03.2013'", 1000, "C");
    const std::vector<std::string> linhas = LinhasDataset(cds, kCampos);
    ASSERT_EQ(linhas.size(), 9u);
    EXPECT_EQ(linhas[2], "1|1|TRANSFERÊNCIAS|05|220|001|17213500|0.50|0.60|0.19");
    EXPECT_EQ(linhas[3], "1|1|TRANSFERÊNCIAS|05|220|001|19229900|0.00|0.00|0.00");
    EXPECT_EQ(linhas[7], "2|3|TRANSFERÊNCIAS|02|261|000|17240100|10.00|12.00|6.50");
}

}  // namespace
