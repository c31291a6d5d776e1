// Journal data that the statements do not expect: an amount that comes back Null, a code wider
// than its field. Either stops the print run with a message; no figure comes out of it. Entries
// without an amount are refused by the print run before any statement runs; the generators'
// own check stays behind it, for a group that still comes back Null.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <variant>

#include "apoio_diario.h"
#include "cada_quadro.h"
#include "generators/execucao_quadro.h"
#include "platform/app_error.h"

namespace {

class NenhumaJanela : public AcompanhamentoImpressao {};

const QDate JAN(2013, 1, 15);

// A FUNDEB transfer collected in January (table 2, part 2, line 3).
void Fundeb(TempYearDb& db, const QString& vincodigo, double credito)
{
    db.journal({.datae = JAN, .balco = "621200000", .codre = "17240100", .credi = credito, .fongrupo = "02",
                .vingrupo = "261", .vincodigo = vincodigo});
}

struct Caso {
    const char* nome;
    const char* quadro;
    std::function<void(BaseDiario&)> prepara;
    QStringList mensagem;                      // parts of the message; empty: the run goes through
    std::function<void(ds::Dataset&)> confere = {};  // the generated table, when it goes through
    bool soGerador = false;  // the generator alone, without the print run's checks
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class DadosInesperados : public ::testing::TestWithParam<Caso> {};

TEST_P(DadosInesperados, StopTheRunOrPrintWhatTheJournalHolds)
{
    const Caso& c = GetParam();
    BaseDiario base;
    c.prepara(base);
    base.conecta();
    const QuadroRegistrado* quadro = ProcuraQuadro(c.quadro);
    ASSERT_NE(quadro, nullptr);
    ds::Dataset cds(quadro->datasets.first());
    ds::Dataset* datasets[] = {&cds};
    NenhumaJanela janela;
    const PeriodoImpressao periodo{QDate(2013, 1, 1), QDate(2013, 1, 31), 1};
    PreparaExibicao(*quadro);
    const auto executa = [&] {
        if (!c.soGerador)
            return ExecutaImpressao(*quadro, datasets, periodo, janela);
        quadro->defineParametros({"2013", DataSQL(periodo.inicial), DataSQL(periodo.final), periodo.divisor});
        quadro->gera(datasets);
        return ResultadoImpressao::Gerado;
    };
    if (c.mensagem.isEmpty()) {
        ASSERT_EQ(executa(), ResultadoImpressao::Gerado);
        c.confere(cds);
        return;
    }
    try {
        executa();
        FAIL() << "the run went through";
    } catch (const platform::AppError& e) {
        for (const QString& parte : c.mensagem)
            EXPECT_TRUE(e.message().contains(parte)) << e.message().toStdString() << "\nlacks: " << parte.toStdString();
    }
}

const QString kSemValor = QStringLiteral("o Diário AUDESP contém lançamentos sem valor");

// Table 1's journal with every amount of one kind Null for one revenue code.
std::function<void(BaseDiario&)> quadro1ComNulos(const char* update)
{
    return [update](BaseDiario& b) {
        AceitaValorNulo(b.db());
        DiarioQuadro1(b);
        b.db().exec(QString::fromUtf8(update));
    };
}

INSTANTIATE_TEST_SUITE_P(
    ValorNulo, DadosInesperados,
    ::testing::Values(
        Caso{"forecast", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE CODRE = '11120200' AND BALCO LIKE '52111%'"),
             {"Quadro 1, parte 1, linha 4, RECEITA 11120200: " + kSemValor, "(PREVISAO vazio)"}, {}, true},
        Caso{"collection", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET CREDI = NULL WHERE CODRE = '17220101' AND BALCO LIKE '6212%'"),
             {"Quadro 1, parte 1, linha 41, RECEITA 17220101: " + kSemValor, "(ACUMULADO vazio)"}, {}, true},
        Caso{"deduction", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE CODRE = '17210102' AND BALCO LIKE '6213%'"),
             {"Quadro 1, parte 2, linha 63, RECEITA 17210102: " + kSemValor, "(ACUMULADO vazio)"}, {}, true},
        Caso{"table2", "2",
             [](BaseDiario& b) {
                 AceitaValorNulo(b.db());
                 Fundeb(b.db(), "000", 10.00);
                 b.db().exec("UPDATE CONDIA_TCE SET CREDI = NULL");
             },
             {"Quadro 2, parte 2, linha 3, FONGRUPO 02, VINGRUPO 261, VINCODIGO 000, CODRE 17240100: " + kSemValor},
             {},
             true},
        // An entry that no statement sums leaves the generator's figures as they are.
        Caso{"unread", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET DEBIT = NULL, CREDI = NULL WHERE BALCO LIKE '29113%'"),
             {},
             [](ds::Dataset& cds) {
                 ASSERT_TRUE(cds.locate("SEQ", {50}));
                 EXPECT_DOUBLE_EQ(cds.fieldByName("PREV_INICIAL").asFloat(), 19500.00);
             },
             true}),
    [](const auto& info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    CodigoLongo, DadosInesperados,
    ::testing::Values(
        // Cut to 13, the second code would add its collection to the first one's row.
        Caso{"revenue", "1",
             [](BaseDiario& b) {
                 b.db().exec("ALTER TABLE CONDIA_TCE ALTER COLUMN CODRE TYPE VARCHAR(20)");
                 b.lanca(JAN, "621200000", "1112020000000", 0, 10.00);
                 b.lanca(JAN, "621200000", "11120200000001", 0, 20.00);
             },
             {"Quadro 1, parte 1, linha 4, RECEITA 11120200000001: o código '11120200000001' não cabe no campo "
              "RECEITA (13 caracteres)"}},
        Caso{"linkage", "2",
             [](BaseDiario& b) {
                 b.db().exec("ALTER TABLE CONDIA_TCE ALTER COLUMN VINCODIGO TYPE VARCHAR(5)");
                 Fundeb(b.db(), "000", 10.00);
                 Fundeb(b.db(), "0001", 20.00);
             },
             {"o código '0001' não cabe no campo VINCODIGO (3 caracteres)"}},
        // Blanks that pad a code lose nothing when cut.
        Caso{"padded", "1",
             [](BaseDiario& b) {
                 b.db().exec("ALTER TABLE CONDIA_TCE ALTER COLUMN CODRE TYPE VARCHAR(20)");
                 b.lanca(JAN, "621200000", "1112020000000    ", 0, 10.00);
             },
             {},
             [](ds::Dataset& cds) {
                 ASSERT_TRUE(cds.locate("QUADRO;SEQ", {1, 4}));
                 EXPECT_EQ(cds.fieldByName("RECEITA").asString(), "1112020000000");
                 EXPECT_DOUBLE_EQ(cds.fieldByName("ACUMULADO").asFloat(), 10.00);
             }},
        // Names are no keys: a long one is cut to its field.
        Caso{"name", "2",
             [](BaseDiario& b) {
                 b.db().exec("ALTER TABLE RECTAB ALTER COLUMN NOMRE TYPE VARCHAR(80)");
                 b.receita("1724.01.00.00", QString(70, QLatin1Char('N')) + "FIM");
                 Fundeb(b.db(), "000", 10.00);
             },
             {},
             [](ds::Dataset& cds) {
                 ASSERT_EQ(cds.recordCount(), 1);
                 cds.first();
                 EXPECT_EQ(cds.fieldByName("NOMRE").asString(), QString(60, QLatin1Char('N')));
                 EXPECT_DOUBLE_EQ(cds.fieldByName("ACUMULADO").asFloat(), 10.00);
             }}),
    [](const auto& info) { return std::string(info.param.nome); });

// An expense of 60 000,00 committed, liquidated and paid in January, with function, sub-function
// and linkage that table 3 reads; `nulos` stores its zero debits as Null, as a suite database
// may. Table 3 sums each stage as the difference of debits and credits, so such a group would
// read as zero.
void Despesa(TempYearDb& db, bool nulos)
{
    const struct {
        const char* balco;
        double debito, credito;
    } lancamentos[] = {{"622130100", 0, 60000.00}, {"622130100", 60000.00, 0}, {"622130300", 0, 60000.00},
                       {"622130300", 60000.00, 0}, {"622130400", 0, 60000.00}};
    for (const auto& l : lancamentos)
        db.journal({.datae = JAN, .balco = l.balco, .debit = l.debito, .credi = l.credito, .fongrupo = "01",
                    .vingrupo = "220", .vincodigo = "000", .cdfuncao = "12", .cdsubfuncao = "361",
                    .cdcatec = "3.1.90.91.00"});
    if (nulos) {
        AceitaValorNulo(db);
        db.exec("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE DEBIT = 0");
    }
}

class Registro : public AcompanhamentoImpressao {
public:
    void mostraAguarde() override { eventos << "mostra"; }
    void liberaAguarde() override { eventos << "libera"; }
    void recusaPeriodo(const QString& m, DataRecusada) override { eventos << m; }
    QStringList eventos;
};

const QString kCabecalho = QStringLiteral(
    "O Diário AUDESP contém %1 lançamento(s) sem valor de débito ou de crédito até 31/01/2013; nenhum valor "
    "foi impresso. Corrija os lançamentos e gere o quadro novamente:\r");

// Opening FUNDEF money of earlier years (account 89211, function 12, linkage 251): a credit of
// 1.100.000,00 on 02/01 and, on `data`, one whose credit is left empty. Table 5.1 reads such
// entries up to 31 January whatever the period, and table 9 repeats its lines.
void CreditoFundef(TempYearDb& db, const QDate& data, double credito)
{
    db.journal({.datae = data, .ie = 1, .balco = "892110000", .credi = credito, .vingrupo = "251",
                .vincodigo = "000", .cdfuncao = "12"});
}

void SaldoFundef(TempYearDb& db, const QDate& data)
{
    AceitaValorNulo(db);
    for (const QDate& d : {QDate(2013, 1, 2), data})
        CreditoFundef(db, d, 1100000.00);
    db.exec("UPDATE CONDIA_TCE SET CREDI = NULL WHERE DATAE = ?", {data});
}

// Table 3's figures of the expense of `Despesa`.
void ConfereDespesa(DatasetsDoQuadro& d)
{
    ds::Dataset& cds = *d.ponteiros[0];
    ASSERT_TRUE(cds.locate("QUADRO;SUBFUNCAO", {1, "361"}));
    EXPECT_DOUBLE_EQ(cds.fieldByName("EMPENHADO").asFloat(), 60000.00);
    EXPECT_DOUBLE_EQ(cds.fieldByName("LIQUIDADO").asFloat(), 60000.00);
    EXPECT_DOUBLE_EQ(cds.fieldByName("PAGO").asFloat(), 60000.00);
}

const QString kCabecalhoAnteriores = QStringLiteral(
    "O Diário AUDESP contém %1 lançamento(s) de exercício anterior ao de 2013 (datado(s) antes de 01/01/2013), que "
    "entrariam nos valores de todos os quadros; nenhum valor foi impresso. Retire-os do Diário deste exercício, ou "
    "corrija o exercício do cadastro da entidade (campo MEXER), e gere o quadro novamente:\r");

const QString kCabecalhoSemData = QStringLiteral(
    "O Diário AUDESP contém %1 lançamento(s) sem data (campo DATAE vazio), que não entrariam em nenhum quadro; "
    "nenhum valor foi impresso. Corrija os lançamentos e gere o quadro novamente:\r");

// A forecast of IPTU (table 1, line 4) that the journal keeps without a date.
const JournalRow kPrevisaoSemData{.balco = "521110101", .codre = "11120200", .debit = 141700.00};

// The print run looks in the journal itself for entries that its statements would read wrongly,
// up to the end date or to 31 January when the end comes before it (what its statements read):
// entries without an amount, and entries dated before the year, which every statement would sum
// since they bound the dates from above only; and entries without a date, which no statement
// reads at all. It stops before any statement sums them; the message counts them and names the
// first ones.
TEST(LancamentosIndevidos, StopThePrintBeforeAnyFigure)
{
    const struct {
        const char* nome;
        const char* quadro;
        std::function<void(BaseDiario&)> prepara;
        QString mensagem;  // empty: the run goes through
        QStringList eventos;
        QDate fim = QDate(2013, 1, 31);
        std::function<void(DatasetsDoQuadro&)> confere = {};  // when the run goes through
    } casos[] = {
        {"table 3, zero debits stored as Null", "3", [](BaseDiario& b) { Despesa(b.db(), true); },
         kCabecalho.arg(3) + "15/01/2013, conta 622130100: débito vazio, crédito 60.000,00\r"
                             "15/01/2013, conta 622130300: débito vazio, crédito 60.000,00\r"
                             "15/01/2013, conta 622130400: débito vazio, crédito 60.000,00",
         {}},
        {"table 3, zero debits stored as zero", "3", [](BaseDiario& b) { Despesa(b.db(), false); }, {},
         {"mostra", "libera"}, QDate(2013, 1, 31), ConfereDespesa},
        // After the end date: no statement of this period reads it.
        {"table 3, an entry after the period", "3",
         [](BaseDiario& b) {
             Despesa(b.db(), false);
             AceitaValorNulo(b.db());
             b.db().exec("INSERT INTO CONDIA_TCE (DATAE, MES, IE, BALCO) VALUES ('2013-02-01', 2, 4, '622130400')");
         },
         {},
         {"mostra", "libera"},
         QDate(2013, 1, 31),
         ConfereDespesa},
        // Five are named, the rest counted; an entry may lack its account as well.
        {"table 3, many entries", "3",
         [](BaseDiario& b) {
             AceitaValorNulo(b.db());
             for (int dia = 1; dia <= 7; ++dia)
                 b.db().exec(QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, MES, IE, BALCO, DEBIT) VALUES "
                                            "('2013-01-%1', 1, 4, %2, %3)")
                                 .arg(dia, 2, 10, QLatin1Char('0'))
                                 .arg(dia == 2 ? "NULL" : "'62213040" + QString::number(dia) + "'")
                                 .arg(dia == 3 ? "1234567.8" : "NULL"));
         },
         kCabecalho.arg(7) + "01/01/2013, conta 622130401: débito vazio, crédito vazio\r"
                             "02/01/2013, conta (vazia): débito vazio, crédito vazio\r"
                             "03/01/2013, conta 622130403: débito 1.234.567,80, crédito vazio\r"
                             "04/01/2013, conta 622130404: débito vazio, crédito vazio\r"
                             "05/01/2013, conta 622130405: débito vazio, crédito vazio\r"
                             "... e mais 2.",
         {}},
        // Table 1 shows the wait window first; it goes with the error. An account that no
        // statement reads is no exception.
        {"table 1, closing account", "1",
         [](BaseDiario& b) {
             AceitaValorNulo(b.db());
             DiarioQuadro1(b);
             b.db().exec("UPDATE CONDIA_TCE SET DEBIT = NULL, CREDI = NULL WHERE BALCO LIKE '29113%'");
         },
         kCabecalho.arg(1) + "15/01/2013, conta 291130000: débito vazio, crédito vazio",
         {"mostra", "libera"}},
        // An opening entry after a mid-January end, which table 5.1's balance (and with it table
        // 9's FUNDEF lines) reads up to 31 January: read as zero, it would print 1.100.000,00.
        {"table 5.1, an opening entry after a mid-January end", "5.1",
         [](BaseDiario& b) { SaldoFundef(b.db(), QDate(2013, 1, 20)); },
         kCabecalho.arg(1) + "20/01/2013, conta 892110000: débito 0,00, crédito vazio", {}, QDate(2013, 1, 15)},
        {"table 9, an opening entry after a mid-January end", "9",
         [](BaseDiario& b) { SaldoFundef(b.db(), QDate(2013, 1, 20)); },
         kCabecalho.arg(1) + "20/01/2013, conta 892110000: débito 0,00, crédito vazio", {}, QDate(2013, 1, 15)},
        {"table 1, an opening entry after a mid-January end", "1",
         [](BaseDiario& b) { SaldoFundef(b.db(), QDate(2013, 1, 20)); },
         kCabecalho.arg(1) + "20/01/2013, conta 892110000: débito 0,00, crédito vazio", {"mostra", "libera"},
         QDate(2013, 1, 15)},
        // A revenue of the year before: table 1 would print it in the IPTU and the total.
        {"table 1, an entry of the year before", "1",
         [](BaseDiario& b) {
             DiarioQuadro1(b);
             b.lanca(QDate(2012, 12, 31), "621200000", "11120200", 0, 1000000.00);
         },
         kCabecalhoAnteriores.arg(1) + "31/12/2012, conta 621200000: débito 0,00, crédito 1.000.000,00",
         {"mostra", "libera"}},
        // An opening FUNDEF credit of the year before would lift table 5.1's balance of earlier years.
        {"table 5.1, an opening entry of the year before", "5.1",
         [](BaseDiario& b) {
             for (const QDate& d : {QDate(2013, 1, 2), QDate(2013, 1, 3)})
                 CreditoFundef(b.db(), d, 1100000.00);
             CreditoFundef(b.db(), QDate(2012, 12, 31), 250000.00);
         },
         kCabecalhoAnteriores.arg(1) + "31/12/2012, conta 892110000: débito 0,00, crédito 250.000,00", {}},
        // No statement reads past the end: an entry of the year after changes nothing.
        {"table 5.1, an opening entry of the year after", "5.1",
         [](BaseDiario& b) {
             for (const QDate& d : {QDate(2013, 1, 2), QDate(2013, 1, 3)})
                 CreditoFundef(b.db(), d, 1100000.00);
             CreditoFundef(b.db(), QDate(2014, 1, 2), 250000.00);
         },
         {},
         {"mostra", "libera"},
         QDate(2013, 1, 31),
         [](DatasetsDoQuadro& d) {
             ds::Dataset& cds = *d.ponteiros[0];
             ASSERT_TRUE(cds.locate("ORDEM", {1}));
             EXPECT_DOUBLE_EQ(cds.fieldByName("VALOR").asFloat(), 2200000.00);
         }},
        // Both kinds: each is counted and named in a paragraph of its own; the entry of the year
        // before that also lacks an amount is named in both.
        {"table 3, both kinds", "3",
         [](BaseDiario& b) {
             Despesa(b.db(), true);
             for (int dia : {30, 31})
                 b.db().journal({.datae = QDate(2012, 12, dia), .balco = "622130400", .debit = 0, .credi = 10.00});
             b.db().exec("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE DATAE = '2012-12-31'");
         },
         kCabecalhoAnteriores.arg(2) + "30/12/2012, conta 622130400: débito 0,00, crédito 10,00\r"
                                      "31/12/2012, conta 622130400: débito vazio, crédito 10,00\r\r"
             + kCabecalho.arg(4) + "31/12/2012, conta 622130400: débito vazio, crédito 10,00\r"
                                   "15/01/2013, conta 622130100: débito vazio, crédito 60.000,00\r"
                                   "15/01/2013, conta 622130300: débito vazio, crédito 60.000,00\r"
                                   "15/01/2013, conta 622130400: débito vazio, crédito 60.000,00",
         {}},
        // In February no statement of a January print reads it.
        {"table 5.1, an opening entry in February", "5.1",
         [](BaseDiario& b) { SaldoFundef(b.db(), QDate(2013, 2, 1)); }, {}, {"mostra", "libera"},
         QDate(2013, 1, 15),
         [](DatasetsDoQuadro& d) {
             ds::Dataset& cds = *d.ponteiros[0];
             ASSERT_TRUE(cds.locate("ORDEM", {1}));
             EXPECT_DOUBLE_EQ(cds.fieldByName("VALOR").asFloat(), 1100000.00);
         }},
        // An undated forecast would silently leave table 1's IPTU line, whatever the period.
        {"table 1, an undated forecast", "1",
         [](BaseDiario& b) {
             DiarioQuadro1(b);
             AceitaDataNula(b.db());
             LancaSemData(b.db(), kPrevisaoSemData);
         },
         kCabecalhoSemData.arg(1) + "(sem data), conta 521110101: débito 141.700,00, crédito 0,00",
         {"mostra", "libera"},
         QDate(2013, 1, 15)},
        // Five are named in the order they were booked, the rest counted; one without an amount
        // is read by no statement either, so it counts as undated only.
        {"table 3, many undated entries", "3",
         [](BaseDiario& b) {
             AceitaValorNulo(b.db());
             AceitaDataNula(b.db());
             for (int n = 1; n <= 7; ++n)
                 b.db().exec(QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, MES, IE, BALCO, DEBIT, CREDI) VALUES "
                                            "(NULL, 1, 4, %1, %2, 0)")
                                 .arg(n == 2 ? "NULL" : "'62213040" + QString::number(8 - n) + "'")
                                 .arg(n == 3 ? QStringLiteral("NULL") : QString::number(n * 10)));
         },
         kCabecalhoSemData.arg(7) + "(sem data), conta 622130407: débito 10,00, crédito 0,00\r"
                                    "(sem data), conta (vazia): débito 20,00, crédito 0,00\r"
                                    "(sem data), conta 622130405: débito vazio, crédito 0,00\r"
                                    "(sem data), conta 622130404: débito 40,00, crédito 0,00\r"
                                    "(sem data), conta 622130403: débito 50,00, crédito 0,00\r"
                                    "... e mais 2.",
         {}},
        // The three kinds: a paragraph each.
        {"table 3, all three kinds", "3",
         [](BaseDiario& b) {
             Despesa(b.db(), true);
             AceitaDataNula(b.db());
             b.db().journal({.datae = QDate(2012, 12, 31), .balco = "622130400", .debit = 0, .credi = 10.00});
             LancaSemData(b.db(), {.balco = "622130100", .credi = 5.00});
         },
         kCabecalhoAnteriores.arg(1) + "31/12/2012, conta 622130400: débito 0,00, crédito 10,00\r\r"
             + kCabecalho.arg(3) + "15/01/2013, conta 622130100: débito vazio, crédito 60.000,00\r"
                                   "15/01/2013, conta 622130300: débito vazio, crédito 60.000,00\r"
                                   "15/01/2013, conta 622130400: débito vazio, crédito 60.000,00\r\r"
             + kCabecalhoSemData.arg(1) + "(sem data), conta 622130100: débito 0,00, crédito 5,00",
         {}},
        // A journal that may hold undated entries but holds none prints.
        {"table 3, dates allowed empty but all present", "3",
         [](BaseDiario& b) {
             AceitaDataNula(b.db());
             Despesa(b.db(), false);
         },
         {},
         {"mostra", "libera"},
         QDate(2013, 1, 31),
         ConfereDespesa},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BaseDiario base;
        c.prepara(base);
        base.db().journal({.datae = QDate(2013, 3, 1), .balco = "111110000", .debit = 1.00});  // the journal's last date
        base.conecta();
        const QuadroRegistrado* quadro = ProcuraQuadro(c.quadro);
        ASSERT_NE(quadro, nullptr);
        PreparaExibicao(*quadro);
        DatasetsDoQuadro datasets = CriaDatasets(*quadro);
        Registro registro;
        const PeriodoImpressao periodo{QDate(2013, 1, 1), c.fim, 1};
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(ExecutaImpressao(*quadro, datasets.ponteiros, periodo, registro), ResultadoImpressao::Gerado);
            if (c.confere)
                c.confere(datasets);
        } else {
            try {
                ExecutaImpressao(*quadro, datasets.ponteiros, periodo, registro);
                ADD_FAILURE() << "the run went through";
            } catch (const platform::AppError& e) {
                EXPECT_EQ(e.message(), c.mensagem);
            }
            for (ds::Dataset* cds : datasets.ponteiros)
                EXPECT_EQ(cds->recordCount(), 0) << cds->name().toStdString();
        }
        EXPECT_EQ(registro.eventos, c.eventos);
    }
}

// Every table's print stops at an undated entry, before anything is written: not table 1's
// refresh of the revenue codes, not the period parameters, no dataset row. Dated, the same entry
// is read: table 1's IPTU forecast takes its 141.700,00.
TEST(LancamentosSemData, RefuseEveryTableBeforeAnythingIsWritten)
{
    BaseDiario base;
    DiarioQuadro1(base);
    AceitaDataNula(base.db());
    LancaSemData(base.db(), kPrevisaoSemData);
    base.conecta();
    const PeriodoImpressao periodo{QDate(2013, 1, 1), QDate(2013, 3, 31), 1};
    const QString mensagem =
        kCabecalhoSemData.arg(1) + "(sem data), conta 521110101: débito 141.700,00, crédito 0,00";
    CadaQuadroSemEscrita(base, [&](const QuadroRegistrado& quadro, DatasetsDoQuadro& datasets) {
        Registro registro;
        try {
            ExecutaImpressao(quadro, datasets.ponteiros, periodo, registro);
            ADD_FAILURE() << "the run went through";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
        const QStringList eventos = quadro.aguardeAntesDaVerificacao ? QStringList{"mostra", "libera"} : QStringList();
        EXPECT_EQ(registro.eventos, eventos);
    });

    base.db().exec("UPDATE CONDIA_TCE SET DATAE = '2013-01-15' WHERE DATAE IS NULL");
    const QuadroRegistrado& quadro1 = *ProcuraQuadro("1");
    PreparaExibicao(quadro1);
    DatasetsDoQuadro datasets = CriaDatasets(quadro1);
    Registro registro;
    ASSERT_EQ(ExecutaImpressao(quadro1, datasets.ponteiros, periodo, registro), ResultadoImpressao::Gerado);
    ds::Dataset& cds = *datasets.ponteiros[0];
    ASSERT_TRUE(cds.locate("QUADRO;SEQ", {1, 4}));
    EXPECT_DOUBLE_EQ(cds.fieldByName("PREV_INICIAL").asFloat(), 1000.00 + 141700.00);
    EXPECT_EQ(std::get<QString>(base.db().scalar("SELECT CODRENUMERO FROM RECTAB WHERE CODRE = '1112.02.00.00'")),
              "1112020000");
}

}  // namespace
