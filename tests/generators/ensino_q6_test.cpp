// Table 6 on small journals whose figures are worked out by hand, and printed as its dialog
// prints it.
#include <gtest/gtest.h>

#include <QVariant>

#include "diario_composto.h"
#include "generators/ensino_q5.h"
#include "generators/ensino_q6.h"
#include "generators/execucao_quadro.h"
#include "linhas_dataset.h"
#include "shell/core/leitura_ano.h"

namespace {


class Quadro6Test : public ::testing::Test {
protected:
    void SetUp() override { ZeraTotais(); }

    void gera(const char* fim = "'28.02.2013'")
    {
        base.conecta();
        TEnsinoQ6::defineParametros({"2013", "'01.01.2013'", fim, 1});
        TEnsinoQ6::GeraQuadroA(a);
        TEnsinoQ6::GeraQuadroB(b);
        TEnsinoQ6::GeraQuadroC(c);
    }

    // Receipts: own taxes forecast 2000.00, collected 1000.00 (nothing else); retention of
    // state transfers forecast -500.00, withheld 400.00. FUNDEB: transfers received 500.00, a
    // gain of 100.00 on the retention, and expenses 450.00, 400.00, 300.00 by stage.
    // Own resources: expenses in each selection, financial gains of both levels.
    void diarioGanho()
    {
        diario.receita("11120200", 2000.00, 1000.00);
        diario.retencao("17220101", -500.00, 400.00);
        diario.vinculada("17240100", "02", "261", 0, 500.00);
        diario.despesa("361", "3.1.90.11.00", "02", "261", 0, 450.00, 400.00, 300.00);
        despesasProprias();
        diario.vinculada("13250105", "01", "211", 0, 12.34);
        diario.vinculada("13250201", "01", "221", 0, 5.55);
    }

    void despesasProprias()
    {
        diario.despesa("365", "3.3.90.30.00", "01", "211", 300.00, 250.00, 200.00, 150.00);  // infantil
        diario.despesa("122", "3.1.90.11.00", "03", "200", 100.00, 80.00, 80.00, 80.00);     // infantil
        diario.despesa("367", "3.3.90.39.00", "04", "240", 50.00, 40.00, 30.00, 20.00);      // infantil
        diario.despesa("361", "3.1.90.11.00", "01", "221", 600.00, 500.00, 400.00, 300.00);  // fundamental
        // 367 is infantil's appropriation but, on linkage 200, fundamental's expense.
        diario.despesa("367", "3.1.90.11.00", "01", "200", 70.00, 60.00, 60.00, 60.00);
        // Linkage 220 with 365: an appropriation of infantil, an expense of neither.
        diario.despesa("365", "3.1.90.11.00", "01", "220", 10.00, 9.00, 9.00, 9.00);
    }

    BaseDiario base;
    DiarioComposto diario{base};
    ds::Dataset a{"cdsQ6A"}, b{"cdsQ6B"}, c{"cdsQ6C"};
};

// Part A keeps table 1's signs and leaves the retention out of the totals; part B is 25 % of
// them.
TEST_F(Quadro6Test, ReceiptsAndTheTwentyFivePercent)
{
    diario.receita("11120200", 1000.00, 100.00);
    diario.receita("17210102", 400.00, 50.00);
    diario.receita("17220101", 200.00, 30.00);
    diario.retencao("17210102", -40.00, 20.00);
    gera();
    EXPECT_EQ(LinhasDataset(a, kCamposReceitas), (std::vector<std::string>{
        "1|RECEITAS DE IMPOSTOS|RECEITAS|Próprios|1000.00|100.00",
        "2|RECEITAS DE IMPOSTOS|RECEITAS|Transferências da União|400.00|50.00",
        "2|RECEITAS DE IMPOSTOS|RECEITAS|Transferências do Estado|200.00|30.00",
        "2|RECEITAS DE IMPOSTOS|RETENÇÃO|Retenções ao FUNDEB|-40.00|-20.00",
    }));
    EXPECT_EQ(TEnsinoQ6::TotalPrevisaoImpostos, 1600.00);
    EXPECT_EQ(TEnsinoQ6::TotalArrecadacaoImpostos, 180.00);
    EXPECT_EQ(LinhasDataset(b, kCamposColunas), (std::vector<std::string>{
        "1|APLICAÇÃO MÍNIMA CONSTITUCIONAL|Prev. Atualizada (no Exer)|Até Período (Arrec.)|400.00|45.00",
    }));
    // The retention in part C without sign: the forecast as appropriation, the withheld
    // amount in every stage.
    ASSERT_TRUE(c.locate("ORDEM", {3}));
    EXPECT_EQ(c.fieldByName("DOTACAO").asFloat(), 40.00);
    EXPECT_EQ(c.fieldByName("DOTACAO_PER").asFloat(), 2.50);
    for (const char* estagio : {"EMPENHADO", "LIQUIDADO", "PAGO"})
        EXPECT_EQ(c.fieldByName(estagio).asFloat(), 20.00) << estagio;
    for (const char* arquivo : {"QUORVELQ6A.XML", "QUORVELQ6B.XML", "QUORVELQ6C.XML", "QUORVELQ5B.XML"}) {
        ds::Dataset snapshot;
        snapshot.loadFromFile(base.db().dataFolder() + arquivo);
        EXPECT_EQ(snapshot.rowCountAll(), 0) << arquivo;
    }
}

// The quarter rounds as Arredonda rounds the binary product: 25 % of 180.02 reads 45.00500...01
// and goes up, 25 % of 10.02 reads 2.50499... and stays.
TEST_F(Quadro6Test, TheQuarterRoundsItsBinaryValue)
{
    diario.receita("11120200", 10.02, 100.01);
    diario.receita("17210102", 0, 80.01);
    gera();
    EXPECT_EQ(LinhasDataset(b, {"VALOR1", "VALOR2"}), (std::vector<std::string>{"2.50|45.01"}));
}

// The quarter is taken of the receipts added up in binary: 31255.90 + 39533.80 + 61129.20 reads
// 131918.90000000002, whose quarter goes up to 32979.73; the double nearest 131918.90 itself
// lies below it and would give 32979.72.
TEST_F(Quadro6Test, TheQuarterOfTheReceiptsAsAddedUp)
{
    diario.receita("11120200", 31255.90, 31255.90);
    diario.receita("17210102", 39533.80, 39533.80);
    diario.receita("17220101", 61129.20, 61129.20);
    gera();
    EXPECT_EQ(LinhasDataset(b, {"VALOR1", "VALOR2"}), (std::vector<std::string>{"32979.73|32979.73"}));
}

TEST_F(Quadro6Test, ExpensesDeductionsAndNetInTheirOrder)
{
    diarioGanho();
    gera();
    // Bases 2000.00 (appropriations) and 1000.00 (stages). Row 6: the retention of 400.00 is
    // the base (a gain); only the paid 300.00 leaves some of it unapplied.
    EXPECT_EQ(LinhasDataset(c, kCamposDespesas), (std::vector<std::string>{
        "6|2|DESPESAS TOTAIS|TOTAL|EDUCAÇÃO INFANTIL|530.00|26.50|370.00|37.00|310.00|31.00|250.00|25.00",
        "6|1|DESPESAS TOTAIS|TOTAL|ENSINO FUNDAMENTAL|600.00|30.00|560.00|56.00|460.00|46.00|360.00|36.00",
        "6|3|DESPESAS TOTAIS|TOTAL|RETENÇÃO AO FUNDEB|500.00|25.00|400.00|40.00|400.00|40.00|400.00|40.00",
        "6|20|DEDUÇÕES|ENSINO INFANTIL|(-) Ganhos de Aplicações Financeiras|||12.34|1.23|12.34|1.23|12.34|1.23",
        "6|10|DEDUÇÕES|ENSINO FUNDAMENTAL|(-) Ganhos de Aplicações Financeiras|||5.55|0.56|5.55|0.56|5.55|0.56",
        "6|25|DEDUÇÕES|FUNDEB RETIDO E NÃO APLICADO NO RETORNO|FUNDEB RETIDO E NÃO APLICADO NO RETORNO|||0.00|0.00|0.00|0.00|100.00|10.00",
        "6|31|DESPESAS LÍQUIDAS|TOTAL|EDUCAÇÃO INFANTIL|||357.66|35.77|297.66|29.77|237.66|23.77",
        "6|30|DESPESAS LÍQUIDAS|TOTAL|ENSINO FUNDAMENTAL|||554.45|55.45|454.45|45.44|354.45|35.45",  // 45.445 reads 45.44499...
        "6|32|DESPESAS LÍQUIDAS|TOTAL|RETENÇÃO AO FUNDEB|||400.00|40.00|400.00|40.00|300.00|30.00",
    }));
    // Table 5's part C ran without its part A and left its totals alone.
    EXPECT_EQ(TEnsinoQ5::TotalArrecadacaoFundeb, 0);
}

// The row-6 rule on both branches: the retention is the base after a gain, the transfers
// received after a loss; an expense equal to its base leaves nothing unapplied.
TEST(Quadro6ParteC, FundebRetainedAndNotApplied)
{
    const struct {
        double recebido, retido;
        double empenhado, liquidado, pago;
        const char* linha25;
        const char* linha32;
    } casos[] = {
        // R1 500, R2 400, D 100: base 400.
        {500.00, 400.00, 450.00, 400.00, 300.00, "25|0.00|0.00|100.00", "32|400.00|400.00|300.00"},
        // R1 350, R2 400, D -50: base 350.
        {350.00, 400.00, 350.00, 340.00, 325.00, "25|0.00|10.00|25.00", "32|400.00|390.00|375.00"},
        // R1 400, R2 400, D 0 is no gain: base 400 all the same.
        {400.00, 400.00, 399.99, 0, 0, "25|0.01|400.00|400.00", "32|399.99|0.00|0.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linha25);
        ZeraTotais();
        BaseDiario base;
        DiarioComposto diario(base);
        diario.retencao("17220101", 0, caso.retido);
        diario.vinculada("17240100", "02", "261", 0, caso.recebido);
        diario.despesa("361", "3.1.90.11.00", "02", "261", 0, caso.empenhado, caso.liquidado, caso.pago);
        base.conecta();
        TEnsinoQ6::defineParametros({"2013", "'01.01.2013'", "'28.02.2013'", 1});
        ds::Dataset c;
        TEnsinoQ6::GeraQuadroC(c);
        const auto linhas = LinhasDataset(c, {"ORDEM", "EMPENHADO", "LIQUIDADO", "PAGO"});
        ASSERT_EQ(linhas.size(), 9u);
        EXPECT_EQ(linhas[5], caso.linha25);
        EXPECT_EQ(linhas[8], caso.linha32);
    }
}

// Without receipts up to the period the stage percentages stay Null; the appropriation's
// still has its base. Before any part A, parts B and C work on totals of 0.
TEST_F(Quadro6Test, ZeroBasesLeaveTheirPercentagesNull)
{
    despesasProprias();
    diario.receita("11120200", 2000.00, 0);
    base.conecta();
    TEnsinoQ6::defineParametros({"2013", "'01.01.2013'", "'28.02.2013'", 1});
    TEnsinoQ6::GeraQuadroB(b);
    TEnsinoQ6::GeraQuadroC(c);
    EXPECT_EQ(LinhasDataset(b, {"VALOR1", "VALOR2"}), (std::vector<std::string>{"0.00|0.00"}));
    EXPECT_EQ(LinhasDataset(c, {"ORDEM", "DOTACAO", "DOTACAO_PER", "EMPENHADO", "EMPENHADO_PER", "PAGO_PER"})[0],
              "2|530.00||370.00||");

    ds::Dataset a2, b2, c2;
    TEnsinoQ6::GeraQuadroA(a2);
    TEnsinoQ6::GeraQuadroB(b2);
    TEnsinoQ6::GeraQuadroC(c2);
    EXPECT_EQ(LinhasDataset(b2, {"VALOR1", "VALOR2"}), (std::vector<std::string>{"500.00|0.00"}));
    const auto linhas = LinhasDataset(c2, {"ORDEM", "DOTACAO_PER", "EMPENHADO_PER", "LIQUIDADO_PER", "PAGO_PER"});
    EXPECT_EQ(linhas[0], "2|26.50|||");
    EXPECT_EQ(linhas[3], "20||||");
    EXPECT_EQ(linhas[8], "32||||");
}

// Every cell of every dataset, exactly as stored.
std::vector<std::vector<QVariant>> celulas(ds::Dataset& cds)
{
    std::vector<std::vector<QVariant>> linhas;
    for (cds.first(); !cds.eof(); cds.next()) {
        std::vector<QVariant> linha;
        for (int i = 0; i < cds.fieldCount(); ++i)
            linha.push_back(cds.field(i).value());
        linhas.push_back(linha);
    }
    return linhas;
}

// A print run reads the year once and gives each repeated statement its kept result: the
// table is cell for cell the one its generators give running every statement.
TEST_F(Quadro6Test, APrintRunGivesTheFiguresOfRunningEveryStatement)
{
    diarioGanho();
    gera();

    const QuadroRegistrado* quadro = ProcuraQuadro("6");
    ASSERT_NE(quadro, nullptr);
    EXPECT_EQ(quadro->datasets, (QStringList{"cdsQ6A", "cdsQ6B", "cdsQ6C"}));
    ZeraTotais();
    ds::Dataset pa{"cdsQ6A"}, pb{"cdsQ6B"}, pc{"cdsQ6C"};
    ds::Dataset* datasets[] = {&pa, &pb, &pc};
    AcompanhamentoImpressao acompanhamento;
    ASSERT_EQ(ExecutaImpressao(*quadro, datasets, {QDate(2013, 1, 1), QDate(2013, 2, 28), 1}, acompanhamento),
              ResultadoImpressao::Gerado);
    const EstatisticaLeitura leitura = LeituraDoAno::ultima();
    EXPECT_LT(leitura.distintas, leitura.pedidas);  // tables 1, 2 and 3 ran twice each

    ds::Dataset* diretos[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(datasets[i]->name().toStdString());
        EXPECT_EQ(datasets[i]->fieldNames(), diretos[i]->fieldNames());
        const auto impressos = celulas(*datasets[i]);
        EXPECT_EQ(impressos, celulas(*diretos[i]));
        EXPECT_FALSE(impressos.empty());
    }
}

// Table 5's dialog sets its period only once the wait window is up; the others before it.
TEST(ImpressaoComposta, TheMomentThePeriodIsSet)
{
    BaseDiario base;
    base.lanca(QDate(2013, 2, 10), "621200000", "11120200", 0, 1);
    base.conecta();
    class Observa : public AcompanhamentoImpressao {
    public:
        explicit Observa(const QuadroRegistrado& q) : q_(q) {}
        void mostraAguarde() override { vista = q_.parametros().DataFinalSQL; }
        QString vista;

    private:
        const QuadroRegistrado& q_;
    };
    const struct {
        const char* quadro;
        const char* vistaNoAguarde;
    } casos[] = {{"5", "'31.12.2012'"}, {"5.1", "'28.02.2013'"}, {"6", "'28.02.2013'"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.quadro);
        const QuadroRegistrado* quadro = ProcuraQuadro(caso.quadro);
        ASSERT_NE(quadro, nullptr);
        quadro->defineParametros({"2013", "'01.01.2012'", "'31.12.2012'", 1});
        const DatasetsDoQuadro criados = CriaDatasets(*quadro);
        const std::vector<ds::Dataset*>& datasets = criados.ponteiros;
        Observa observa(*quadro);
        ExecutaImpressao(*quadro, datasets, {QDate(2013, 1, 1), QDate(2013, 2, 28), 1}, observa);
        EXPECT_EQ(observa.vista, caso.vistaNoAguarde);
        EXPECT_EQ(quadro->parametros().DataFinalSQL, "'28.02.2013'");
        for (ds::Dataset* d : datasets)
            EXPECT_TRUE(d->isActive()) << d->name().toStdString();
    }
}

}  // namespace
