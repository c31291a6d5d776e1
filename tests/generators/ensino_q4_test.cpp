// Table 4 on small journals whose figures are worked out by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "apoio_diario.h"
#include "generators/ensino_q4.h"
#include "linhas_dataset.h"
#include "platform/app_error.h"

namespace {

const QStringList kCampos{"QUADRO", "SEQ", "UG", "ADM", "FONGRUPO", "GRUPO", "TITULO", "VINGRUPO", "VINCODIGO",
                          "BANCO", "AGENCIA", "CONTA", "CONTANOME", "SALDO_ANT", "TIPOANT", "ENTRADAS", "SAIDAS",
                          "SALDO", "TIPO"};

class Quadro4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempYearDb& db = base.db();
        db.tabempresa(1, "PREFEITURA MUNICIPAL DE TESTE", "D");
        db.tabempresa(2, "FUNDAÇÃO MUNICIPAL DE EDUCAÇÃO", "I");
        db.fongrupo("01", "TESOURO");
        db.fongrupo("05", "TRANSFERÊNCIAS FEDERAIS VINCULADAS");
        db.fongrupo("92", "TRANSFERÊNCIAS ESTADUAIS - EXERCÍCIOS ANTERIORES");
        db.vincodigo("220", "001", "SALÁRIO-EDUCAÇÃO");
        db.vincodigo("200", "003", "CONVÊNIO");
        db.descon({.conta = "0001", .banco = "001", .agencia = "12345", .recur = "SAL EDUC", .fongrupo = "05",
                   .vingrupo = "220", .vincodigo = "001"});
        db.descon({.conta = "0002", .banco = "104", .agencia = "0456", .recur = "CONV 200", .fongrupo = "01",
                   .vingrupo = "200", .vincodigo = "003"});
        db.descon({.conta = "0003", .banco = "237", .agencia = "0789", .recur = "GERAL", .fongrupo = "01",
                   .vingrupo = "110", .vincodigo = "000"});
        db.descon({.conta = "0004", .banco = "001", .agencia = "12345", .recur = "FUNDEF ANT", .fongrupo = "92",
                   .vingrupo = "220", .vincodigo = "001"});
        db.descon({.conta = "0005", .banco = "001", .agencia = "12345", .recur = "OUTRA", .fongrupo = "92",
                   .vingrupo = "110", .vincodigo = "000"});
    }

    // A journal row of account `conta` with the linkage and source the journal gives it.
    void lanca(int ug, const char* balco, int ie, const char* conta, std::optional<QString> fonte,
               const char* vingrupo, const char* vincodigo, double debito, double credito,
               QDate data = QDate(2013, 1, 15))
    {
        base.db().journal({.datae = data, .ie = ie, .ug = ug, .balco = balco, .debit = debito, .credi = credito,
                           .fongrupo = fonte, .vingrupo = vingrupo, .vincodigo = vincodigo, .conta = conta});
    }

    void gera(qint32 divisor = 1)
    {
        base.conecta();
        TEnsinoQ4::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", divisor});
        TEnsinoQ4::GeraQuadro(cds);
    }

    BaseDiario base;
    ds::Dataset cds{"cdsQ4"};
};

TEST_F(Quadro4Test, SevenLinesTwoEntities)
{
    // Line 1, cash. IE up to 3 brought forward, 4 to 32 movements, 33 nowhere; April is out.
    lanca(1, "111110100", 1, "0001", "05", "220", "001", 1000.00, 0);
    lanca(1, "111110100", 3, "0001", "05", "220", "001", 0, 200.00);
    lanca(1, "111110100", 4, "0001", "05", "220", "001", 300.00, 0);
    lanca(1, "111110100", 32, "0001", "05", "220", "001", 0, 150.00);
    lanca(1, "111110100", 33, "0001", "05", "220", "001", 9999.00, 0);
    lanca(1, "111110100", 5, "0001", "05", "220", "001", 5000.00, 0, QDate(2013, 4, 2));
    // Linkage 200/003 of the register: kept on line 1, left out of line 2.
    lanca(1, "111110100", 1, "0002", "01", "220", "001", 25.00, 0);
    lanca(1, "111110200", 1, "0002", "01", "220", "001", 500.00, 0);
    // Line 2: an account without a register entry takes the journal row's linkage; its row is
    // appended by the inflows. The register's group 110 keeps account 0003 out of the banks.
    lanca(1, "111110600", 4, "9999", "02", "220", "002", 70.00, 0);
    lanca(1, "111110200", 1, "0003", "01", "220", "001", 40.00, 0);
    // Line 3 of the second entity: a closing balance of zero is "C".
    lanca(2, "111110401", 2, "0001", "05", "220", "001", 100.00, 0);
    lanca(2, "111110401", 4, "0001", "05", "220", "001", 0, 100.00);
    // Line 4: a negative balance keeps its sign.
    lanca(1, "111110402", 1, "0001", "05", "220", "001", 0, 50.00);
    lanca(1, "111110402", 4, "0001", "05", "220", "001", 0, 20.00);
    // Lines 6 and 7 with the same entries: opening credits of 100.00, inflows 20.00 (credits),
    // outflows 30.00 (debits). Both balances are credit minus debit.
    for (auto [conta, fonte] : {std::pair{"0001", "05"}, std::pair{"0004", "92"}}) {
        lanca(1, "892110100", 1, conta, fonte, "220", "001", 0, 100.00);
        lanca(1, "892110100", 4, conta, fonte, "220", "001", 0, 20.00);
        lanca(1, "892110100", 4, conta, fonte, "220", "001", 30.00, 0);
    }
    // Line 6 tests the journal row's linkage first (the register says 110) and takes the source
    // group of the register; an account without one has none.
    lanca(1, "892110100", 4, "0003", "01", "220", "001", 0, 15.00);
    lanca(1, "892110100", 4, "9999", "02", "220", "002", 0, 5.00);
    // Line 7 tests the register's linkage first.
    lanca(1, "892110100", 1, "0005", "92", "220", "001", 0, 60.00);
    gera();

    EXPECT_EQ(LinhasDataset(cds, kCampos), (std::vector<std::string>{
        "1|1|1|D||DISPONIBILIDADES|CAIXA|200|003|104|0456|0002|CONV 200|25.00|D|0.00|0.00|25.00|D",
        "1|1|1|D||DISPONIBILIDADES|CAIXA|220|001|001|12345|0001|SAL EDUC|800.00|D|300.00|150.00|950.00|D",
        "1|2|1|D||DISPONIBILIDADES|BANCOS|220|002|||9999||0.00|C|70.00|0.00|70.00|D",
        "1|4|1|D||APLICAÇÕES FINANCEIRAS|FUNDO DE APLICAÇÃO FINANCEIRA|220|001|001|12345|0001|SAL EDUC|-50.00|C|0.00|20.00|-70.00|C",
        "2|6|1|D||DO EXERCÍCIO||220|002|||9999||0.00|C|5.00|0.00|5.00|D",
        "2|6|1|D|01|DO EXERCÍCIO||220|001|237|0789|0003|GERAL|0.00|C|15.00|0.00|15.00|D",
        "2|6|1|D|05|DO EXERCÍCIO||220|001|001|12345|0001|SAL EDUC|100.00|D|20.00|30.00|90.00|D",
        "2|7|1|D|92|DE EXERCÍCIOS ANTERIORES||220|001|001|12345|0004|FUNDEF ANT|100.00|D|20.00|30.00|90.00|D",
        "1|3|2|I||APLICAÇÕES FINANCEIRAS|POUPANÇA|220|001|001|12345|0001|SAL EDUC|100.00|D|0.00|100.00|0.00|C",
    }));
    EXPECT_EQ(cds.indexFieldNames(), "UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO");

    // Names: the entity's, the linkage code's, the source group's (register on line 6).
    ASSERT_TRUE(cds.locate("SEQ;CONTA", {6, "0001"}));
    EXPECT_EQ(cds.fieldByName("NOMEEMPRESA").asString().toStdString(), "PREFEITURA MUNICIPAL DE TESTE");
    EXPECT_EQ(cds.fieldByName("FONGRUPODESC").asString().toStdString(), "TRANSFERÊNCIAS FEDERAIS VINCULADAS");
    EXPECT_EQ(cds.fieldByName("VINCODIGONOME").asString().toStdString(), "SALÁRIO-EDUCAÇÃO");
    ASSERT_TRUE(cds.locate("SEQ;CONTA", {6, "9999"}));
    EXPECT_TRUE(cds.fieldByName("FONGRUPODESC").isNull());
    ASSERT_TRUE(cds.locate("SEQ;CONTA", {7, "0004"}));
    EXPECT_EQ(cds.fieldByName("FONGRUPODESC").asString().toStdString(), "TRANSFERÊNCIAS ESTADUAIS - EXERCÍCIOS ANTERIORES");
    ASSERT_TRUE(cds.locate("SEQ;CONTA", {1, "0001"}));
    EXPECT_TRUE(cds.fieldByName("FONGRUPODESC").isNull());
    ASSERT_TRUE(cds.locate("UG", {2}));
    EXPECT_EQ(cds.fieldByName("NOMEEMPRESA").asString().toStdString(), "FUNDAÇÃO MUNICIPAL DE EDUCAÇÃO");
}

// TIPOANT follows the sum as the journal gives it, TIPO the rounded balance in the unit. (The
// account without a bank sorts first: ties keep the order of the queries, Null first.)
TEST_F(Quadro4Test, FlagsInThousandsOfReais)
{
    lanca(1, "111110100", 1, "0001", "05", "220", "001", 4.00, 0);
    lanca(1, "111110100", 1, "9999", "05", "220", "001", 987.65, 0);
    lanca(1, "111110100", 4, "9999", "05", "220", "001", 0, 1600.00);
    gera(1000);
    EXPECT_EQ(LinhasDataset(cds, {"CONTA", "SALDO_ANT", "TIPOANT", "ENTRADAS", "SAIDAS", "SALDO", "TIPO"}),
              (std::vector<std::string>{
                  "9999|0.99|D|0.00|1.60|-0.61|C",
                  "0001|0.00|D|0.00|0.00|0.00|C",
              }));
}

// An account key longer than the table's field would be cut and merge with another account's
// row: the run stops, naming the field and the account.
TEST_F(Quadro4Test, AccountKeyLongerThanItsFieldStopsTheRun)
{
    base.db().exec("ALTER TABLE CONDIA_TCE ALTER COLUMN CONTA TYPE VARCHAR(20)");
    lanca(1, "111110100", 1, "123456789012", "05", "220", "001", 10.00, 0);
    lanca(1, "111110100", 1, "1234567890123", "05", "220", "001", 7.00, 0);
    try {
        gera();
        FAIL() << "the run went through";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Quadro 4, parte 1, linha 1, ")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(
            "CONTA 1234567890123: o código '1234567890123' não cabe no campo CONTA (12 caracteres)"))
            << e.message().toStdString();
    }
}

// The snapshot holds the structure only, whatever the run adds; it is written before any query.
TEST_F(Quadro4Test, SnapshotBeforeTheRows)
{
    lanca(1, "111110100", 1, "0001", "05", "220", "001", 10.00, 0);
    gera();
    ASSERT_EQ(cds.recordCount(), 1);

    ds::Dataset lido;
    lido.loadFromFile(base.db().dataFolder() + "QUORVELQ4.XML");
    EXPECT_EQ(lido.fieldNames(), QStringList({"QUADRO", "SEQ", "ADM", "FONGRUPO", "FONGRUPODESC", "UG",
                                              "NOMEEMPRESA", "GRUPO", "TITULO", "VINGRUPO", "VINCODIGO",
                                              "VINCODIGONOME", "BANCO", "AGENCIA", "CONTA", "CONTANOME",
                                              "SALDO_ANT", "ENTRADAS", "SAIDAS", "SALDO", "TIPO", "TIPOANT"}));
    EXPECT_EQ(lido.rowCountAll(), 0);
}

TEST_F(Quadro4Test, SnapshotThatCannotBeWrittenStopsTheRun)
{
    lanca(1, "111110100", 1, "0001", "05", "220", "001", 10.00, 0);
    ASSERT_TRUE(QDir().mkpath(base.db().dataFolder() + "QUORVELQ4.XML"));
    EXPECT_THROW(gera(), platform::AppError);
    EXPECT_EQ(cds.rowCountAll(), 0);
}

TEST_F(Quadro4Test, EmptyJournal)
{
    gera();
    EXPECT_TRUE(cds.isActive());
    EXPECT_EQ(cds.recordCount(), 0);
    EXPECT_EQ(cds.indexFieldNames(), "UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO");
    EXPECT_TRUE(QFileInfo::exists(base.db().dataFolder() + "QUORVELQ4.XML"));
}

}  // namespace
