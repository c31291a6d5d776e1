// Table 5.1 on small journals whose figures are worked out by hand.
#include <gtest/gtest.h>

#include "diario_composto.h"
#include "generators/ensino_q4.h"
#include "generators/ensino_q51.h"
#include "linhas_dataset.h"
#include "platform/app_error.h"

namespace {

const QStringList kValor{"ORDEM", "TITULO", "VALOR"};

class Quadro51Test : public ::testing::Test {
protected:
    void SetUp() override { ZeraTotais(); }

    // A balance entry of the FUNDEF account 89211 in function 12, brought forward (IE 1). The
    // account has the credit nature: credits first.
    void saldo(QDate data, double credito, double debito, int ie = 1, const char* vingrupo = "251",
               const char* funcao = "12", const char* balco = "892110000")
    {
        base.db().journal({.datae = data, .ie = ie, .balco = balco, .debit = debito, .credi = credito,
                           .vingrupo = vingrupo, .vincodigo = "000", .cdfuncao = funcao});
    }

    void gera(const char* fim = "'31.03.2013'", qint32 divisor = 1)
    {
        TEnsinoQ51::defineParametros({"2013", "'01.01.2013'", fim, divisor});
        a.emptyDataset();
        b.emptyDataset();
        c.emptyDataset();
        TEnsinoQ51::GeraQuadroA(a);
        TEnsinoQ51::GeraQuadroB(b);
        TEnsinoQ51::GeraQuadroC(c);
    }

    BaseDiario base;
    DiarioComposto diario{base};
    ds::Dataset a{"cdsQ51A"}, b{"cdsQ51B"}, c{"cdsQ51C"};
};

// The balance is read up to 31 January of the year, brought-forward entries only, of the
// linkage groups 250 to 253 in function 12, whatever the period's end.
TEST_F(Quadro51Test, BalanceOfEarlierYearsUpToTheThirtyFirstOfJanuary)
{
    const QDate jan31(2013, 1, 31), fev1(2013, 2, 1);
    saldo(QDate(2013, 1, 2), 10000.00, 1000.25);
    saldo(jan31, 0.50, 0, 3, "253");
    saldo(fev1, 5.00, 0);                                // after 31 January
    saldo(jan31, 7.00, 0, 4);                            // a movement of the year
    saldo(jan31, 11.00, 0, 1, "254");                    // another linkage group
    saldo(jan31, 13.00, 0, 1, "251", "10");              // another function
    saldo(jan31, 17.00, 0, 1, "251", "12", "892120000");  // another account
    base.conecta();
    for (const char* fim : {"'31.01.2013'", "'31.03.2013'", "'30.06.2013'"}) {
        SCOPED_TRACE(fim);
        gera(fim);
        EXPECT_EQ(LinhasDataset(a, kValor)[0], "1|SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES|9000.25");
    }
    gera("'31.03.2013'", 1000);
    EXPECT_EQ(LinhasDataset(a, {"ORDEM", "VALOR"})[0], "1|9.00");
}

// The money left over reads with the sign table 4 gives the same entries on its line of the
// sources of earlier years: a credit balance is money to apply, in part A, in part C and in
// table 4 alike; only debits beyond the credits make it negative.
TEST(Quadro51Saldo, SameSignAsTableFoursSourcesOfEarlierYears)
{
    const struct {
        double credito, debito;
        const char* quadro51;  // part A's row 1 and part C
        const char* quadro4;   // line 7: SEQ, SALDO_ANT, TIPOANT
    } casos[] = {
        {100.00, 0, "100.00", "7|100.00|D"},
        {100.00, 30.00, "70.00", "7|70.00|D"},
        {0, 40.00, "-40.00", "7|-40.00|C"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quadro51);
        ZeraTotais();
        BaseDiario base;
        // Opening entries of source group 92, linkage 251, function 12: one credit, one debit.
        const auto lanca = [&base](double debito, double credito) {
            base.db().journal({.datae = QDate(2013, 1, 2), .ie = 1, .balco = "892110100", .debit = debito,
                               .credi = credito, .fongrupo = "92", .vingrupo = "251", .vincodigo = "000",
                               .cdfuncao = "12", .conta = "0004"});
        };
        if (c.credito != 0)
            lanca(0, c.credito);
        if (c.debito != 0)
            lanca(c.debito, 0);
        base.conecta();
        const ParametrosPeriodo periodo{"2013", "'01.01.2013'", "'31.03.2013'", 1};
        TEnsinoQ51::defineParametros(periodo);
        ds::Dataset a, b, cc, q4;
        TEnsinoQ51::GeraQuadroA(a);
        TEnsinoQ51::GeraQuadroB(b);
        TEnsinoQ51::GeraQuadroC(cc);
        EXPECT_EQ(LinhasDataset(a, {"ORDEM", "VALOR"}),
                  (std::vector<std::string>{std::string("1|") + c.quadro51, "2|0.00", std::string("3|") + c.quadro51}));
        EXPECT_EQ(LinhasDataset(cc, {"VALOR"}), std::vector<std::string>{c.quadro51});

        TEnsinoQ4::defineParametros(periodo);
        TEnsinoQ4::GeraQuadro(q4);
        EXPECT_EQ(LinhasDataset(q4, {"SEQ", "SALDO_ANT", "TIPOANT"}), std::vector<std::string>{c.quadro4});
    }
}

TEST_F(Quadro51Test, ThreePartsOfAWorkedJournal)
{
    saldo(QDate(2013, 1, 2), 10000.00, 1000.25);
    saldo(QDate(2013, 1, 31), 0.50, 0, 3, "253");
    // Financial gains of the year: only those on linkage 253 count.
    diario.vinculada("13250105", "02", "253", 0, 120.10);
    diario.vinculada("13250105", "02", "251", 0, 33.00);
    // Expenses: appropriations by source 02/05 in sub-function 361; stages by linkage 25x.
    diario.despesa("361", "3.1.90.11.00", "02", "251", 5000.00, 4000.00, 3000.00, 2000.00);
    diario.despesa("361", "3.3.90.39.00", "05", "252", 1000.00, 800.00, 700.00, 600.00);
    diario.despesa("365", "3.1.90.01.00", "01", "250", 300.00, 200.00, 200.00, 200.00);
    diario.despesa("361", "3.1.90.03.00", "02", "251", 0, 100.00, 90.00, 80.00);
    diario.despesa("361", "3.1.90.11.00", "02", "261", 700.00, 600.00, 600.00, 600.00);  // FUNDEB
    base.conecta();
    gera();

    EXPECT_EQ(LinhasDataset(a, kValor), (std::vector<std::string>{
        "1|SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES|9000.25",
        "2|RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO|120.10",
        "3|TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO|9120.35",
    }));
    EXPECT_EQ(a.indexFieldNames(), "ORDEM");
    EXPECT_EQ(TEnsinoQ51::TotalAAplicar, 9120.35);

    EXPECT_EQ(LinhasDataset(b, kCamposDespesas), (std::vector<std::string>{
        "5|1|APLICAÇÃO NO EXERCÍCIO||TOTAL|6700.00|73.46|5100.00|55.92|3990.00|43.75|2880.00|31.58",
        "5|2|APLICAÇÃO NO EXERCÍCIO||MAGISTÉRIO|5700.00|62.50|4100.00|44.95|3090.00|33.88|2080.00|22.81",
        "5|3|APLICAÇÃO NO EXERCÍCIO||OUTRAS|1000.00|10.96|1000.00|10.96|900.00|9.87|800.00|8.77",
        "5|10|DEDUÇÕES|MAGISTÉRIO|(-) Desp.c/ Aposent. (3.1.90.01.00)|||0.00|0.00|0.00|0.00|0.00|0.00",
        "5|11|DEDUÇÕES|MAGISTÉRIO|(-) Desp.c/ Pensões (3.1.90.03.00)|||100.00|1.10|90.00|0.99|80.00|0.88",
        "5|20|DEDUÇÕES|OUTRAS|(-) Desp.c/ Aposent. (3.1.90.01.00)|||200.00|2.19|200.00|2.19|200.00|2.19",
        "5|21|DEDUÇÕES|OUTRAS|(-) Desp.c/ Pensões (3.1.90.03.00)|||0.00|0.00|0.00|0.00|0.00|0.00",
        "5|30|DESPESAS LÍQUIDAS||TOTAL|||4800.00|52.63|3700.00|40.57|2600.00|28.51",
        "5|31|DESPESAS LÍQUIDAS||MAGISTÉRIO|||4000.00|43.86|3000.00|32.89|2000.00|21.93",
        "5|32|DESPESAS LÍQUIDAS||OUTRAS|||800.00|8.77|700.00|7.68|600.00|6.58",
    }));
    EXPECT_EQ(TEnsinoQ51::EmpenhadoLiquido, 4800.00);

    EXPECT_EQ(LinhasDataset(c, kValor), (std::vector<std::string>{"1|SALDO PENDENTE DE APLICAÇÃO|4320.35"}));
    for (const char* arquivo : {"QUORVELQ51A.XML", "QUORVELQ51B.XML", "QUORVELQ51C.XML"}) {
        ds::Dataset snapshot;
        snapshot.loadFromFile(base.db().dataFolder() + arquivo);
        EXPECT_EQ(snapshot.rowCountAll(), 0) << arquivo;
    }
}

// Nothing to apply: three, ten and one rows all the same, every percentage of part B Null and
// the balance negative by the commitments.
TEST_F(Quadro51Test, NothingToApplyLeavesThePercentagesNull)
{
    diario.despesa("361", "3.1.90.11.00", "02", "251", 500.00, 400.00, 0, 0);
    base.conecta();
    gera();
    EXPECT_EQ(LinhasDataset(a, {"ORDEM", "VALOR"}), (std::vector<std::string>{"1|0.00", "2|0.00", "3|0.00"}));
    const auto linhas = LinhasDataset(b, {"ORDEM", "DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER",
                                          "LIQUIDADO_PER", "PAGO_PER"});
    EXPECT_EQ(linhas.size(), 10u);
    EXPECT_EQ(linhas[0], "1|500.00||400.00|||");
    EXPECT_EQ(linhas[7], "30|||400.00|||");
    EXPECT_EQ(LinhasDataset(c, {"ORDEM", "VALOR"}), (std::vector<std::string>{"1|-400.00"}));
}

// A table that a part runs fails: the part ends there, the rows posted so far stay, and the
// total keeps the last run's value for the parts after it.
TEST_F(Quadro51Test, AFailingComposedTableEndsThePartAndKeepsTheTotal)
{
    saldo(QDate(2013, 1, 2), 300.00, 0);
    diario.vinculada("13250105", "02", "253", 0, 120.10);
    AceitaValorNulo(base.db());
    base.db().exec("UPDATE CONDIA_TCE SET CREDI = NULL WHERE CODRE = '13250105'");
    base.conecta();
    TEnsinoQ51::TotalAAplicar = 12.34;
    TEnsinoQ51::defineParametros({"2013", "'01.01.2013'", "'31.03.2013'", 1});
    EXPECT_THROW(TEnsinoQ51::GeraQuadroA(a), platform::AppError);
    EXPECT_EQ(LinhasDataset(a, {"ORDEM", "VALOR"}), (std::vector<std::string>{"1|300.00"}));
    EXPECT_EQ(TEnsinoQ51::TotalAAplicar, 12.34);
    TEnsinoQ51::GeraQuadroC(c);
    EXPECT_EQ(LinhasDataset(c, {"ORDEM", "VALOR"}), (std::vector<std::string>{"1|12.34"}));
}

// The year goes into the statement's text: anything but four digits is refused before any
// statement runs, and the totals keep their values.
TEST_F(Quadro51Test, AYearThatIsNotFourDigitsIsRefused)
{
    base.conecta();
    TEnsinoQ51::TotalAAplicar = 12.34;
    for (const char* ano : {"", "13", "2013') OR (1=1", "２０１３"}) {
        SCOPED_TRACE(ano);
        TEnsinoQ51::defineParametros({QString::fromUtf8(ano), "'01.01.2013'", "'31.03.2013'", 1});
        dm->cdsClasse.close();
        dm->cdsClasse.setCommandText(QString());
        ds::Dataset cds;
        EXPECT_THROW(TEnsinoQ51::GeraQuadroA(cds), platform::AppError);
        EXPECT_TRUE(dm->cdsClasse.commandText().isEmpty());
        EXPECT_EQ(TEnsinoQ51::TotalAAplicar, 12.34);
    }
}

}  // namespace
