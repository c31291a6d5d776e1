// Table 7 on a small journal whose figures are worked out by hand: receipts from table 2,
// earlier years' balances and available balances from table 4, expenses from table 3.
#include <gtest/gtest.h>

#include <QDir>

#include "apoio_diario.h"
#include "diario_composto.h"
#include "generators/ensino_q7.h"
#include "linhas_dataset.h"
#include "platform/app_error.h"
#include "shell/core/funcoes.h"

namespace {

const QStringList kCampos{"QUADRO", "SEQ", "TITULO", "FONGRUPO", "FONGRUPODESC", "VINGRUPO", "VINCODIGO",
                          "ARRECADADO", "SALDO_ANT", "EMPENHADO", "LIQUIDADO", "PAGO", "DISPONIVEL"};

class Quadro7Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempYearDb& db = base.db();
        db.tabempresa(1, "PREFEITURA MUNICIPAL DE TESTE", "D");
        db.fongrupo("05", "FEDERAIS");
        db.fongrupo("92", "ANTERIORES");
        db.vincodigo("220", "001", "SALÁRIO-EDUCAÇÃO");
        db.descon({.conta = "0001", .banco = "001", .fongrupo = "05", .vingrupo = "220", .vincodigo = "001"});
        db.descon({.conta = "0004", .banco = "001", .fongrupo = "92", .vingrupo = "220", .vincodigo = "001"});
    }

    // Collected revenue of linked transfers (table 2, part 1, line 1).
    void receita(const char* codre, const char* fonte, const char* vingrupo, const char* vincodigo, double valor)
    {
        base.db().journal({.datae = QDate(2013, 2, 1), .balco = "621200000", .codre = codre, .credi = valor,
                           .fongrupo = fonte, .vingrupo = vingrupo, .vincodigo = vincodigo});
    }

    // A journal row of a bank or control account (table 4).
    void conta(const char* balco, int ie, const char* conta, const char* fonte, const char* vingrupo,
               const char* vincodigo, double debito, double credito)
    {
        base.db().journal({.datae = QDate(2013, 1, 15), .ie = ie, .ug = 1, .balco = balco, .debit = debito,
                           .credi = credito, .fongrupo = fonte, .vingrupo = vingrupo, .vincodigo = vincodigo,
                           .conta = conta});
    }

    // An expense of function 12 (table 3), without appropriation.
    void despesa(const char* sub, const char* catec, const char* fonte, const char* vingrupo, const char* vincodigo,
                 double empenhado, double liquidado, double pago)
    {
        DiarioComposto(base).despesa(sub, catec, fonte, vingrupo, 0, empenhado, liquidado, pago, vincodigo);
    }

    void gera(qint32 divisor = 1)
    {
        base.conecta();
        TEnsinoQ7::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", divisor});
        TEnsinoQ7::GeraQuadro(cds);
    }

    BaseDiario base;
    ds::Dataset cds{"cdsQ7"};
};

TEST_F(Quadro7Test, MergeOfTheFourSources)
{
    // Receipts of 05/220/001 under two revenue codes: two rows with one key.
    receita("17610200", "05", "220", "001", 100.00);
    receita("17213500", "05", "220", "001", 50.25);
    receita("17610200", "02", "250", "002", 10.00);
    // Earlier years: two accounts of one key add up; code 000 is taken in here.
    conta("892110100", 1, "0004", "92", "220", "001", 0, 300.00);
    conta("892110100", 1, "0007", "92", "220", "001", 0, 25.05);
    conta("892110100", 1, "0006", "92", "220", "000", 0, 40.10);
    // Expenses: two categories of 05/220/001 go to its first row; the atypical sub-function
    // counts; code 000 does not; a code without receipts gets a row of its own.
    despesa("361", "3.1.90.11.00", "05", "220", "001", 60.00, 50.00, 40.00);
    despesa("361", "3.3.90.30.00", "05", "220", "001", 10.10, 5.05, 0);
    despesa("122", "3.1.90.11.00", "02", "250", "002", 5.00, 5.00, 5.00);
    despesa("361", "3.1.90.11.00", "05", "220", "000", 999.00, 999.00, 999.00);
    despesa("361", "3.1.90.11.00", "01", "230", "004", 8.00, 0, 0);
    // Available balance from both quadros of table 4: the cash of account 0001 (no source
    // group there), the control account of 05/220/001, and the earlier years' accounts above.
    conta("111110100", 1, "0001", "05", "220", "001", 1000.00, 0);
    conta("111110100", 4, "0001", "05", "220", "001", 0, 200.00);
    conta("892110100", 1, "0001", "05", "220", "001", 0, 500.00);
    conta("892110100", 4, "0001", "05", "220", "001", 0, 20.00);
    conta("892110100", 4, "0001", "05", "220", "001", 30.00, 0);
    gera();

    EXPECT_EQ(LinhasDataset(cds, kCampos), (std::vector<std::string>{
        "0|1|APLICAÇÃO|02||250|002|10.00|0.00|5.00|5.00|5.00|0.00",
        "0|1|APLICAÇÃO|05|FEDERAIS|220|001|50.25|0.00|70.10|55.05|40.00|490.00",
        "0|1|APLICAÇÃO|05|FEDERAIS|220|001|100.00|0.00|0.00|0.00|0.00|0.00",
        "0|1|APLICAÇÃO|92|ANTERIORES|220|000|0.00|40.10|0.00|0.00|0.00|0.00",
        "0|1|APLICAÇÃO|92|ANTERIORES|220|001|0.00|325.05|0.00|0.00|0.00|325.05",
        "0|1|APLICAÇÃO|01||230|004|0.00|0.00|8.00|0.00|0.00|0.00",
        "0|1|APLICAÇÃO|||220|001|0.00|0.00|0.00|0.00|0.00|800.00",
    }));
    EXPECT_EQ(cds.indexFieldNames(), "");
    ASSERT_TRUE(cds.locate("FONGRUPO;VINGRUPO;VINCODIGO", {"", "220", "001"}));
    EXPECT_TRUE(cds.fieldByName("FONGRUPO").isNull());
    EXPECT_EQ(cds.fieldByName("VINCODIGONOME").asString().toStdString(), "SALÁRIO-EDUCAÇÃO");
}

// The education linkage groups: 200, 210, 220, 230, 240 and those beginning with 25 or 26.
// Table 2 already leaves 26x out of the receipts; the sources have divided by the unit.
TEST_F(Quadro7Test, LinkageGroupsInThousands)
{
    for (const char* grupo : {"200", "201", "210", "215", "220", "230", "240", "241", "250", "259", "270"})
        receita("17610200", "05", grupo, "001", 1234.56);
    despesa("361", "3.1.90.11.00", "05", "265", "001", 2000.00, 0, 0);
    despesa("361", "3.1.90.11.00", "05", "300", "001", 2000.00, 0, 0);
    gera(1000);
    EXPECT_EQ(LinhasDataset(cds, {"VINGRUPO", "ARRECADADO", "EMPENHADO"}), (std::vector<std::string>{
        "200|1.23|0.00", "210|1.23|0.00", "220|1.23|0.00", "230|1.23|0.00", "240|1.23|0.00", "250|1.23|0.00",
        "259|1.23|0.00", "265|0.00|2.00",
    }));
}

// The working copy of table 2 goes to the snapshot filled; the file keeps every row, the
// filter being a view of the dataset.
TEST_F(Quadro7Test, SnapshotOfTable2)
{
    receita("17610200", "05", "220", "001", 100.00);
    receita("17610200", "05", "215", "001", 7.00);
    gera();
    ds::Dataset lido;
    lido.loadFromFile(base.db().dataFolder() + "QUORVELQ2.XML");
    EXPECT_EQ(LinhasDataset(lido, {"QUADRO", "SEQ", "VINGRUPO", "ACUMULADO"}),
              (std::vector<std::string>{"1|1|215|7.00", "1|1|220|100.00"}));
}

TEST_F(Quadro7Test, SnapshotThatCannotBeWrittenStopsBeforeAnyRow)
{
    receita("17610200", "05", "220", "001", 100.00);
    ASSERT_TRUE(QDir().mkpath(base.db().dataFolder() + "QUORVELQ2.XML"));
    EXPECT_THROW(gera(), platform::AppError);
    EXPECT_EQ(cds.rowCountAll(), 0);
}

// The dialog's dataset: the 14 fields of the layout, then the four sums of the report.
TEST_F(Quadro7Test, SumsOfTheDialogsDataset)
{
    TEnsinoQ7::DefineCamposDialogo(cds);
    receita("17610200", "05", "220", "001", 100.00);
    conta("892110100", 1, "0004", "92", "220", "001", 0, 25.50);
    despesa("361", "3.1.90.11.00", "92", "220", "001", 190.00, 80.00, 70.00);
    gera();
    EXPECT_EQ(cds.fieldNames(), QStringList({"QUADRO", "SEQ", "TITULO", "FONGRUPO", "FONGRUPODESC", "VINGRUPO",
                                             "VINCODIGO", "VINCODIGONOME", "ARRECADADO", "SALDO_ANT", "EMPENHADO",
                                             "LIQUIDADO", "PAGO", "DISPONIVEL", "SOMAF", "SOMAH", "SOMAJ", "SOMAL"}));
    EXPECT_EQ(LinhasDataset(cds, {"FONGRUPO", "ARRECADADO", "SALDO_ANT", "EMPENHADO", "SOMAF", "SOMAH", "SOMAJ",
                                  "SOMAL"}),
              (std::vector<std::string>{"05|100.00|0.00|0.00|100.00|100.00|100.00|100.00",
                                        "92|0.00|25.50|190.00|25.50|-164.50|-54.50|-44.50"}));
}

// The sums read the row's own amounts; the three remainders start from the rounded total.
TEST(Quadro7Dialogo, SumsOfARow)
{
    ds::Dataset cds;
    TEnsinoQ7::DefineCamposDialogo(cds);
    const struct {
        double arrecadado, saldoAnt, empenhado, liquidado, pago;
        const char* esperado;
    } casos[] = {
        {100.00, 25.50, 90.00, 80.00, 70.00, "125.50|35.50|45.50|55.50"},
        {0, 0, 10.00, 5.00, 0.01, "0.00|-10.00|-5.00|-0.01"},
        {0.005, 0.005, 0, 0, 0, "0.01|0.01|0.01|0.01"},
    };
    for (const auto& c : casos) {
        cds.append();
        for (auto [campo, valor] : {std::pair{"ARRECADADO", c.arrecadado}, std::pair{"SALDO_ANT", c.saldoAnt},
                                    std::pair{"EMPENHADO", c.empenhado}, std::pair{"LIQUIDADO", c.liquidado},
                                    std::pair{"PAGO", c.pago}})
            cds.fieldByName(campo).setAsFloat(valor);
        cds.post();
    }
    std::vector<std::string> esperado;
    for (const auto& c : casos)
        esperado.push_back(c.esperado);
    EXPECT_EQ(LinhasDataset(cds, {"SOMAF", "SOMAH", "SOMAJ", "SOMAL"}), esperado);
    // An empty row reads its amounts as 0.
    cds.append();
    cds.post();
    EXPECT_DOUBLE_EQ(cds.fieldByName("SOMAH").asFloat(), 0);
}

}  // namespace
