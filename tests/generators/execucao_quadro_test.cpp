// The print run of a table without its dialog: journal check, revenue-code refresh, period
// parameters, and the wait window around the work.
#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <vector>

#include "apoio_diario.h"
#include "cada_quadro.h"
#include "linhas_dataset.h"
#include "generators/ensino_q1.h"
#include "generators/execucao_quadro.h"
#include "platform/app_error.h"
#include "platform/ini_file.h"

namespace {

// Records the window side of the run in order.
class Registro : public AcompanhamentoImpressao {
public:
    // The three overrides append to eventos in the order the print run calls them, so a test can
    // compare the whole window sequence at once; an untouched Registro has both lists empty.
    void mostraAguarde() override { eventos << "mostra"; }
    void liberaAguarde() override { eventos << "libera"; }
    void recusaPeriodo(const QString& m, DataRecusada data) override
    {
        // The prefix marks a refusal among the window events, which is why kRecusa and the
        // expected messages below start with "recusa: " while VerificaDiario's own result has to
        // have it added.
        eventos << "recusa: " + m;
        datas.push_back(data);
    }
    // One entry per refusal; every refused run in these tests expects exactly one, telling which
    // date was at fault.
    std::vector<DataRecusada> datas;
    QStringList eventos;
};

// The journal check's refusal as Registro records it, with each sentence ended by \r; the check
// appends either kUltimo with the date of the year's last entry or kSemLancamentos.
const QString kRecusa = QStringLiteral(
    "recusa: A data final informada para calculo do relatório é maior que a ultima data encontrada nos \r"
    "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \r"
    "efetuar os lançamentos de rotina para o mesmo período!\r");
const QString kUltimo = QStringLiteral("(último lançamento do exercício: %1)");
const QString kSemLancamentos = QStringLiteral("(o Diário AUDESP não tem lançamentos no exercício de 2013)");

// Reads the digits-only code that the print run's revenue-code refresh writes for a dotted CODRE,
// through the shared dm->qrAtualiza; it closes the query first so new SQL can be set even if an
// earlier use left it open.
QString codrenumero(const QString& codre)
{
    dm->qrAtualiza.close();
    dm->qrAtualiza.setSql("SELECT CODRENUMERO FROM RECTAB WHERE CODRE = '" + codre + "'");
    dm->qrAtualiza.open();
    return dm->qrAtualiza.fieldByName("CODRENUMERO").asString().trimmed();
}

// The last entry that counts is the last one dated inside the year: an entry of the next year
// (booked early, or a slip) neither blocks nor lifts the check, nor does one of the year before.
TEST(VerificaDiario, TheEndMayNotPassTheMonthOfTheYearsLastEntry)
{
    // junho and dezembro fall inside 2013; proximo and anterior fall outside it and serve to show
    // that neither side of the year moves the check.
    const QDate junho(2013, 6, 15), dezembro(2013, 12, 20), proximo(2014, 1, 5), anterior(2012, 12, 28);
    const struct {
        const char* nome;
        std::vector<QDate> lancamentos;
        int ultimoMes;         // the last month that passes; 0: none
        QString complemento;   // what the refusal adds to the message
    } casos[] = {
        {"year to June", {QDate(2013, 2, 1), junho}, 6, kUltimo.arg("15/06/2013")},
        {"year to June, next year's entry", {QDate(2013, 2, 1), junho, proximo}, 6, kUltimo.arg("15/06/2013")},
        {"year to June, entries of the years around", {anterior, junho, proximo}, 6, kUltimo.arg("15/06/2013")},
        {"whole year, next year's entry", {QDate(2013, 2, 1), dezembro, proximo}, 12, {}},
        {"only the years around", {anterior, proximo}, 0, kSemLancamentos},
        {"empty journal", {}, 0, kSemLancamentos},
    };
    // Each case gets its own BaseDiario, so no entry carries over from one case to the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BaseDiario base;
        for (const QDate& d : c.lancamentos)
            base.lanca(d, "621200000", "11120200", 0, 1);
        // Connects only after the entries are booked, as every fixture in this file does.
        base.conecta();
        // Every month of 2013 is tried. For "year to June", months 1 to 6 pass, even 30/06 after
        // the entry of 15/06. Months 7 to 12 are refused with kUltimo filled with 15/06/2013.
        for (int mes = 1; mes <= 12; ++mes) {
            // The days play no part: the first and the last of each month alike.
            for (const QDate& fim : {QDate(2013, mes, 1), QDate(2013, mes, QDate(2013, mes, 1).daysInMonth())}) {
                SCOPED_TRACE(fim.toString(Qt::ISODate).toStdString());
                // An empty string means the period passes; otherwise it is the message without the
                // "recusa: " prefix.
                const QString recusa = VerificaDiario(fim, 2013);
                if (mes <= c.ultimoMes)
                    EXPECT_TRUE(recusa.isEmpty()) << recusa.toStdString();
                else
                    EXPECT_EQ("recusa: " + recusa, kRecusa + c.complemento);
            }
        }
    }
}

// VerificaExercicio gives no value when the period passes, and otherwise a message with the date
// at fault; the third member of the period is the divisor.
TEST(VerificaExercicio, BothDatesInsideTheYearAndTheStartNotAfterTheEnd)
{
    // %1 and %2 take the two dates as dd/MM/yyyy, as the loop fills them.
    const QString fora = "O período informado (%1 até %2) está fora do exercício de 2013: informe datas entre "
                         "01/01/2013 e 31/12/2013.";
    const QString invertido = "A data inicial informada (%1) é posterior à data final (%2): informe um intervalo válido.";
    // The start is judged first: when both dates lie outside the year, as in
    // 2012-12-01..2013-01-31 or 2014-01-01..2014-03-31, the start is the one refused. The end is
    // refused only when the start is inside the year.
    const struct {
        QDate inicial, final;
        QString mensagem;  // %1, %2: the dates; empty: the period passes
        DataRecusada data;
    } casos[] = {
        {QDate(2013, 1, 1), QDate(2013, 12, 31), {}, {}},
        {QDate(2013, 3, 31), QDate(2013, 3, 31), {}, {}},
        {QDate(2014, 1, 1), QDate(2014, 3, 31), fora, DataRecusada::Inicial},
        {QDate(2013, 1, 1), QDate(2014, 3, 31), fora, DataRecusada::Final},
        {QDate(2012, 1, 1), QDate(2012, 6, 30), fora, DataRecusada::Inicial},
        {QDate(2012, 12, 1), QDate(2013, 1, 31), fora, DataRecusada::Inicial},
        {QDate(2013, 12, 31), QDate(2014, 1, 1), fora, DataRecusada::Final},
        {QDate(2013, 3, 31), QDate(2013, 1, 1), invertido, DataRecusada::Inicial},
        {QDate(2013, 1, 2), QDate(2013, 1, 1), invertido, DataRecusada::Inicial},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.inicial.toString(Qt::ISODate) + " " + c.final.toString(Qt::ISODate)).toStdString());
        const auto recusa = VerificaExercicio({c.inicial, c.final, 1}, 2013);
        if (c.mensagem.isEmpty()) {
            // gtest evaluates the streamed message only when the expectation fails, that is, when
            // recusa has a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(recusa.has_value()) << recusa->mensagem.toStdString();
            continue;
        }
        // ASSERT stops the case here, so the dereferences below never meet an empty optional.
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->mensagem,
                  c.mensagem.arg(c.inicial.toString("dd/MM/yyyy"), c.final.toString("dd/MM/yyyy")));
        EXPECT_EQ(recusa->data, c.data);
    }
}

// Only "2013" and "1999" make a year. Fewer or more characters, a leading zero as in "0013", a
// sign, a letter O for a zero and full-width digits all give no value.
TEST(AnoDoExercicio, FourDigitsMakeAYearAndNothingElseDoes)
{
    const struct {
        const char* texto;
        std::optional<int> ano;
    } casos[] = {
        {"2013", 2013}, {"1999", 1999}, {"", std::nullopt}, {"abc", std::nullopt}, {"013", std::nullopt},
        {"0013", std::nullopt}, {"20135", std::nullopt}, {"2O13", std::nullopt}, {"-201", std::nullopt},
        {"+201", std::nullopt}, {"２０１３", std::nullopt},
    };
    // fromUtf8 makes the full-width case arrive as real non-ASCII characters rather than bytes.
    for (const auto& c : casos)
        EXPECT_EQ(AnoDoExercicio(QString::fromUtf8(c.texto)), c.ano) << c.texto;
}

// Fixture for table 1 on the journal that DiarioQuadro1 books, whose last entry the tests below
// state as 02/04/2013; SetUp also checks that the registry holds table 1 with its single dataset.
class ImpressaoQuadro1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiarioQuadro1(base);
        // Stale or missing digits-only codes: the refresh must put them right.
        base.receita("1722.01.02.00", "Cota-Parte do IPVA", "9999");
        base.receita("1113.05.00.00", "Imposto sobre Serviços", QString(""));
        // Connects after the revenue rows are written, so the print run sees them.
        base.conecta();
        quadro = ProcuraQuadro("1");
        ASSERT_NE(quadro, nullptr);
        ASSERT_EQ(quadro->datasets, QStringList{"cdsQ1"});
        // PreparaExibicao returns the year it took from the entity record; every print here
        // depends on it being "2013".
        ASSERT_EQ(PreparaExibicao(*quadro), "2013");
    }

    // Passes cdsQ1 as the table's only dataset; the start defaults to 1 January and the divisor to
    // 1.
    ResultadoImpressao imprime(const QDate& fim, qint32 divisor = 1, const QDate& inicio = QDate(2013, 1, 1))
    {
        ds::Dataset* d[] = {&cdsQ1};
        return ExecutaImpressao(*quadro, d, {inicio, fim, divisor}, registro);
    }

    BaseDiario base;
    const QuadroRegistrado* quadro = nullptr;
    ds::Dataset cdsQ1{"cdsQ1"};
    // Kept across the calls of a test, so tests clear it with registro = {} or eventos.clear()
    // before the run they examine.
    Registro registro;
};

TEST_F(ImpressaoQuadro1, ARefusedPeriodLeavesTheRegisterAndTheDatasetAlone)
{
    // The journal's last entry is 02/04/2013: May is refused.
    ASSERT_EQ(imprime(QDate(2013, 3, 31)), ResultadoImpressao::Gerado);
    // Counted after a passing run, to show that the refused run below leaves the rows as they
    // were.
    const int linhas = cdsQ1.recordCount();
    // A stale code that a run which gets as far as the refresh would turn back into "1112020000".
    base.db().exec("UPDATE RECTAB SET CODRENUMERO = 'x' WHERE CODRE = '1112.02.00.00'");
    registro.eventos.clear();

    EXPECT_EQ(imprime(QDate(2013, 5, 31)), ResultadoImpressao::PeriodoRecusado);
    // Table 1 shows the wait window before the check, and the message while it is up.
    EXPECT_EQ(registro.eventos, (QStringList{"mostra", kRecusa + kUltimo.arg("02/04/2013"), "libera"}));
    // Still "x": a refused run does not reach the revenue-code refresh.
    EXPECT_EQ(codrenumero("1112.02.00.00"), "x");
    EXPECT_EQ(cdsQ1.recordCount(), linhas);
    // Still the March value: a refused run does not set the period parameters.
    EXPECT_EQ(TEnsinoQ1::DataFinalSQL, "'31.03.2013'");
}

// Periods the print run refuses before it shows the wait window or writes anything; those inside
// the year that the journal covers print.
TEST_F(ImpressaoQuadro1, PeriodsOutsideTheYearOrReversedAreRefusedBeforeAnythingIsWritten)
{
    // Carries the "recusa: " prefix because it is compared with Registro's events, not with the
    // checker's return value.
    const QString fora = "recusa: O período informado (%1 até %2) está fora do exercício de 2013: informe datas "
                         "entre 01/01/2013 e 31/12/2013.";
    const QString invertido =
        "recusa: A data inicial informada (%1) é posterior à data final (%2): informe um intervalo válido.";
    // The journal's last entry is 02/04/2013.
    const struct {
        QDate inicio, fim;
        QStringList eventos;  // %1, %2: the dates
        DataRecusada data;
    } casos[] = {
        {QDate(2013, 1, 1), QDate(2013, 3, 31), {"mostra", "libera"}, {}},
        {QDate(2013, 4, 1), QDate(2013, 4, 30), {"mostra", "libera"}, {}},
        {QDate(2014, 1, 1), QDate(2014, 3, 31), {fora}, DataRecusada::Inicial},
        {QDate(2013, 1, 1), QDate(2014, 3, 31), {fora}, DataRecusada::Final},
        {QDate(2012, 1, 1), QDate(2012, 6, 30), {fora}, DataRecusada::Inicial},
        {QDate(2013, 3, 31), QDate(2013, 1, 1), {invertido}, DataRecusada::Inicial},
        {QDate(2013, 1, 1), QDate(2013, 5, 31), {"mostra", kRecusa + kUltimo.arg("02/04/2013"), "libera"},
         DataRecusada::Final},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.inicio.toString(Qt::ISODate) + " " + c.fim.toString(Qt::ISODate)).toStdString());
        // Both markers are reset for every case, so each case shows only its own run's writes.
        base.db().exec("UPDATE RECTAB SET CODRENUMERO = 'x' WHERE CODRE = '1112.02.00.00'");
        TEnsinoQ1::DataFinalSQL = "anterior";
        registro = {};
        // A passing run records just "mostra" and "libera"; every refused case lists one or three
        // events, so two events mark a pass.
        const bool passa = c.eventos.size() == 2;
        EXPECT_EQ(imprime(c.fim, 1, c.inicio), passa ? ResultadoImpressao::Gerado : ResultadoImpressao::PeriodoRecusado);
        QStringList esperados;
        for (const QString& e : c.eventos)
            esperados << (e.contains("%1") ? e.arg(c.inicio.toString("dd/MM/yyyy"), c.fim.toString("dd/MM/yyyy")) : e);
        EXPECT_EQ(registro.eventos, esperados);
        if (passa) {
            EXPECT_EQ(codrenumero("1112.02.00.00"), "1112020000");
            // DataSQL gives the quoted dd.MM.yyyy form, for example "'30.04.2013'" for 30 April.
            EXPECT_EQ(TEnsinoQ1::DataFinalSQL, DataSQL(c.fim));
            EXPECT_TRUE(registro.datas.empty());
        } else {
            EXPECT_EQ(codrenumero("1112.02.00.00"), "x");
            EXPECT_EQ(TEnsinoQ1::DataFinalSQL, "anterior");
            // The out-of-year and reversed refusals appear with no "mostra" around them, since
            // they come before the wait window; the May refusal comes inside it.
            EXPECT_EQ(registro.datas, std::vector<DataRecusada>{c.data});
        }
    }
}

// An entry of the next year neither lets May pass nor changes a figure of April.
TEST_F(ImpressaoQuadro1, AnEntryOfTheNextYearNeitherLiftsTheCheckNorChangesAFigure)
{
    const QStringList campos{"QUADRO", "SEQ", "RECEITA", "PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"};
    ASSERT_EQ(imprime(QDate(2013, 4, 30)), ResultadoImpressao::Gerado);
    const std::vector<std::string> antes = LinhasDataset(cdsQ1, campos);

    // An entry dated 2014, booked after the connection, must change no April figure and must not
    // move the last entry from 02/04/2013.
    base.lanca(QDate(2014, 1, 5), "621200000", "11120200", 0, 5000.00);
    ASSERT_EQ(imprime(QDate(2013, 4, 30)), ResultadoImpressao::Gerado);
    EXPECT_EQ(LinhasDataset(cdsQ1, campos), antes);
    // Both May and December stay refused, so the next year's entry does not count as the year's
    // last.
    for (const QDate& fim : {QDate(2013, 5, 31), QDate(2013, 12, 31)}) {
        registro = {};
        EXPECT_EQ(imprime(fim), ResultadoImpressao::PeriodoRecusado);
        EXPECT_EQ(registro.eventos, (QStringList{"mostra", kRecusa + kUltimo.arg("02/04/2013"), "libera"}));
    }
}

// The entity record's year is what every check of the print stands on: one that is not a year
// refuses every table before anything is shown, read or written.
TEST_F(ImpressaoQuadro1, AYearThatIsNotAYearRefusesEveryTableBeforeAnything)
{
    // %1 is what was read: "um valor vazio" for Null, empty or blank text, otherwise the text in
    // single quotes.
    const QString mensagem =
        "recusa: O cadastro da entidade traz como exercício (campo MEXER) %1, que não é um ano: o campo deve "
        "conter o exercício financeiro, com quatro algarismos (por exemplo 2013). Nenhum quadro pode ser gerado "
        "até que ele seja corrigido.";
    const struct {
        const char* mexer;  // nullptr: Null
        const char* visto;
    } casos[] = {
        {nullptr, "um valor vazio"}, {"", "um valor vazio"}, {"  ", "um valor vazio"},
        {"abc", "'abc'"},            {"013", "'013'"},       {"0013", "'0013'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mexer ? c.mexer : "Null");
        // A default fbdriver::Value is bound for the Null case, so MEXER really holds Null rather
        // than empty text.
        base.db().exec("UPDATE CADCLI SET MEXER = ?", {c.mexer ? fbdriver::Value(QString::fromUtf8(c.mexer))
                                                               : fbdriver::Value()});
        // The callback receives each registered table with its datasets, and each call must be
        // refused the same way.
        CadaQuadroSemEscrita(base, [&](const QuadroRegistrado& q, DatasetsDoQuadro& d) {
            registro = {};
            EXPECT_EQ(ExecutaImpressao(q, d.ponteiros, {QDate(2013, 1, 1), QDate(2013, 3, 31), 1}, registro),
                      ResultadoImpressao::PeriodoRecusado);
            // Only the message is recorded, with no "mostra" or "libera": the year is checked
            // before the window opens.
            EXPECT_EQ(registro.eventos, QStringList{mensagem.arg(c.visto)});
            // Nenhuma, because the fault lies in the record's year, not in either date of the
            // period.
            EXPECT_EQ(registro.datas, std::vector<DataRecusada>{DataRecusada::Nenhuma});
        });
    }

    // The same journal under a year of four digits prints.
    base.db().exec("UPDATE CADCLI SET MEXER = '2013'");
    // Called again so the corrected year is read before printing.
    ASSERT_EQ(PreparaExibicao(*quadro), "2013");
    registro = {};
    EXPECT_EQ(imprime(QDate(2013, 3, 31)), ResultadoImpressao::Gerado);
    EXPECT_EQ(registro.eventos, (QStringList{"mostra", "libera"}));
}

TEST_F(ImpressaoQuadro1, ThePrintRunRefreshesTheRevenueCodesAndSetsThePeriod)
{
    // A divisor of 1000 shows values in thousands, as the ACUMULADO check below relies on.
    ASSERT_EQ(imprime(QDate(2013, 3, 31), 1000), ResultadoImpressao::Gerado);
    EXPECT_EQ(registro.eventos, (QStringList{"mostra", "libera"}));
    // The stale "9999" is replaced by the code's digits without the dots.
    EXPECT_EQ(codrenumero("1722.01.02.00"), "1722010200");
    // The empty code is filled the same way.
    EXPECT_EQ(codrenumero("1113.05.00.00"), "1113050000");
    EXPECT_EQ(codrenumero("1112.02.00.00"), "1112020000");
    EXPECT_EQ(TEnsinoQ1::DataInicialSQL, "'01.01.2013'");
    EXPECT_EQ(TEnsinoQ1::DataFinalSQL, "'31.03.2013'");
    EXPECT_EQ(TEnsinoQ1::DivisorUnidade, 1000);

    // The ISS code, nameless before the refresh, now has its name.
    ASSERT_TRUE(cdsQ1.locate("QUADRO;RECEITA", {1, "11130500"}));
    EXPECT_EQ(cdsQ1.fieldByName("TITULO").asString(), "           11130500 - Imposto sobre Serviços");
    // 75.50 / 1000 = 0.0755, which shows as 0.08.
    EXPECT_DOUBLE_EQ(cdsQ1.fieldByName("ACUMULADO").asFloat(), 0.08);  // 75.50 in thousands
}

TEST_F(ImpressaoQuadro1, PrintingTwiceDoesNotDoubleTheRows)
{
    ASSERT_EQ(imprime(QDate(2013, 3, 31)), ResultadoImpressao::Gerado);
    const int linhas = cdsQ1.recordCount();
    // Table 1 on this journal gives 22 rows; the second run must replace them, not add to them.
    ASSERT_EQ(linhas, 22);
    ASSERT_EQ(imprime(QDate(2013, 3, 31)), ResultadoImpressao::Gerado);
    EXPECT_EQ(cdsQ1.recordCount(), linhas);
}

TEST_F(ImpressaoQuadro1, AnErrorInTheGeneratorStillFreesTheWaitWindow)
{
    // A copy of table 1 whose generator throws, so the registered table keeps its own generator.
    QuadroRegistrado falho = *quadro;
    falho.gera = [](std::span<ds::Dataset* const>) { throw platform::AppError("falhou"); };
    ds::Dataset* d[] = {&cdsQ1};
    EXPECT_THROW(ExecutaImpressao(falho, d, {QDate(2013, 1, 1), QDate(2013, 3, 31), 1}, registro),
                 platform::AppError);
    // "libera" is still recorded even though the generator throws, so the wait window is freed on
    // the error path too.
    EXPECT_EQ(registro.eventos, (QStringList{"mostra", "libera"}));
}

// A table may ask for its period only once the wait window is up and its datasets are emptied
// (table 5's dialog); the others set it before.
TEST_F(ImpressaoQuadro1, ThePeriodWaitsForTheWaitWindowWhenTheTableAsks)
{
    // Records DataFinalSQL at the moment the window is shown, which tells whether the period was
    // set before or after it.
    class Observa : public AcompanhamentoImpressao {
    public:
        void mostraAguarde() override { periodo = TEnsinoQ1::DataFinalSQL; }
        QString periodo;
    };
    for (bool depois : {false, true}) {
        SCOPED_TRACE(depois);
        QuadroRegistrado q = *quadro;
        q.aguardeAntesDaVerificacao = false;
        // Set on a copy, so the registered table 1 keeps its own flags for the other tests.
        q.parametrosAposAguarde = depois;
        QString vistoNaGeracao;
        q.gera = [&](std::span<ds::Dataset* const>) { vistoNaGeracao = TEnsinoQ1::DataFinalSQL; };
        TEnsinoQ1::DataFinalSQL = "anterior";
        Observa observa;
        ds::Dataset* d[] = {&cdsQ1};
        ASSERT_EQ(ExecutaImpressao(q, d, {QDate(2013, 1, 1), QDate(2013, 3, 31), 1}, observa),
                  ResultadoImpressao::Gerado);
        // With depois the window still sees the previous period; without it, the new one is
        // already set.
        EXPECT_EQ(observa.periodo, depois ? "anterior" : "'31.03.2013'");
        // Either way the generator runs with the new period.
        EXPECT_EQ(vistoNaGeracao, "'31.03.2013'");
    }
}

TEST(PreparaExibicao, TakesTheYearAndTheTable2Option)
{
    BaseDiario base;
    base.conecta();
    const QuadroRegistrado* quadro = ProcuraQuadro("1");
    ASSERT_NE(quadro, nullptr);
    // The table 2 option is the QUADRO2 key of section QUORVEL in ZOLV.INI, in the program folder.
    platform::IniFile ini(base.db().programFolder() + "ZOLV.INI");

    const struct {
        const char* valor;  // nullptr: no key
        const char* tipo;
    } casos[] = {{nullptr, "O"}, {"", "O"}, {"C", "C"}, {"O", "O"}};
    for (const auto& c : casos) {
        if (c.valor)
            ini.writeString("QUORVEL", "QUADRO2", c.valor);
        // Both outputs are reset before each call, so every case shows a fresh assignment.
        TipoQuadro2 = "?";
        TEnsinoQ1::Exercicio.clear();
        EXPECT_EQ(PreparaExibicao(*quadro), "2013");
        EXPECT_EQ(TEnsinoQ1::Exercicio, "2013");
        EXPECT_EQ(TipoQuadro2, c.tipo);
    }
}

// The layouts the registry states are what each generator gives its datasets: report tests
// build their datasets from them, so a generator that changes its fields must change them too.
TEST(QuadrosRegistrados, EachDatasetGetsTheLayoutTheRegistryStates)
{
    BaseDiario base;
    DiarioQuadro1(base);
    base.conecta();
    Registro registro;
    for (const QString& id : QuadrosRegistrados()) {
        SCOPED_TRACE(id.toStdString());
        const QuadroRegistrado& quadro = *ProcuraQuadro(id);
        // The registry must give one layout per dataset name, in the same order.
        ASSERT_EQ(quadro.layouts.size(), size_t(quadro.datasets.size()));
        DatasetsDoQuadro d = CriaDatasets(quadro);
        PreparaExibicao(quadro);
        ASSERT_EQ(ExecutaImpressao(quadro, d.ponteiros, {QDate(2013, 1, 1), QDate(2013, 3, 31), 1}, registro),
                  ResultadoImpressao::Gerado);
        for (size_t i = 0; i < d.ponteiros.size(); ++i) {
            const ds::Dataset& cds = *d.ponteiros[i];
            const Layout layout = quadro.layouts[i];
            // Calculated fields are left out of the count, so only stored fields must match the
            // layout.
            QStringList calculados;
            for (int f = 0; f < cds.fieldCount(); ++f)
                if (cds.field(f).isCalculated())
                    calculados << cds.field(f).fieldName();
            ASSERT_EQ(size_t(cds.fieldCount() - calculados.size()), layout.size()) << cds.name().toStdString();
            // The layout's fields must come first, in order, and none of them may be calculated.
            for (size_t f = 0; f < layout.size(); ++f) {
                const ds::Field& campo = cds.field(int(f));
                EXPECT_EQ(campo.fieldName(), QString::fromUtf8(layout[f].nome)) << cds.name().toStdString();
                EXPECT_EQ(campo.dataType(), layout[f].tipo) << campo.fieldName().toStdString();
                EXPECT_EQ(campo.size(), layout[f].tamanho) << campo.fieldName().toStdString();
                EXPECT_FALSE(campo.isCalculated()) << campo.fieldName().toStdString();
            }
        }
    }
}

TEST(QuadrosRegistrados, UnknownTablesAreNotFound)
{
    EXPECT_NE(ProcuraQuadro("1"), nullptr);
    // Only registered identifiers are found: "10" and the empty string give nullptr.
    EXPECT_EQ(ProcuraQuadro("10"), nullptr);
    EXPECT_EQ(ProcuraQuadro(""), nullptr);
}

}  // namespace
