// Journal data that the statements do not expect: an amount that comes back Null, a code wider
// than its field. Either stops the print run with a message; no figure comes out of it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "apoio_diario.h"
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
    if (c.mensagem.isEmpty()) {
        ASSERT_EQ(ExecutaImpressao(*quadro, datasets, periodo, janela), ResultadoImpressao::Gerado);
        c.confere(cds);
        return;
    }
    try {
        ExecutaImpressao(*quadro, datasets, periodo, janela);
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
             {"Quadro 1, parte 1, linha 4, RECEITA 11120200: " + kSemValor, "(PREVISAO vazio)"}},
        Caso{"collection", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET CREDI = NULL WHERE CODRE = '17220101' AND BALCO LIKE '6212%'"),
             {"Quadro 1, parte 1, linha 41, RECEITA 17220101: " + kSemValor, "(ACUMULADO vazio)"}},
        Caso{"deduction", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE CODRE = '17210102' AND BALCO LIKE '6213%'"),
             {"Quadro 1, parte 2, linha 63, RECEITA 17210102: " + kSemValor, "(ACUMULADO vazio)"}},
        Caso{"table2", "2",
             [](BaseDiario& b) {
                 AceitaValorNulo(b.db());
                 Fundeb(b.db(), "000", 10.00);
                 b.db().exec("UPDATE CONDIA_TCE SET CREDI = NULL");
             },
             {"Quadro 2, parte 2, linha 3, FONGRUPO 02, VINGRUPO 261, VINCODIGO 000, CODRE 17240100: " + kSemValor}},
        // An entry that no statement sums may lack its amount.
        Caso{"unread", "1",
             quadro1ComNulos("UPDATE CONDIA_TCE SET DEBIT = NULL, CREDI = NULL WHERE BALCO LIKE '29113%'"),
             {},
             [](ds::Dataset& cds) {
                 ASSERT_TRUE(cds.locate("SEQ", {50}));
                 EXPECT_DOUBLE_EQ(cds.fieldByName("PREV_INICIAL").asFloat(), 19500.00);
             }}),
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

}  // namespace
