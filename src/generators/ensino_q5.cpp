/*
 * Builds the three parts of table 5 into datasets the caller supplies. Each part lays out its
 * dataset, builds the source tables it needs into datasets of its own, sums filtered columns of
 * those tables and appends one row per line. Part A sums table 2's FUNDEB receipts and leaves its
 * totals in TEnsinoQ5's static fields. Part C takes those fields as the bases of its percentages,
 * so its percentages match part A's totals only when A has run first. Part B compares table 1's
 * retentions with table 2's transfers, and part C derives its net rows from the rows it has just
 * posted.
 */
#include "generators/ensino_q5.h"

#include <QStringList>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "generators/ensino_q1.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/insere_linhas.h"
#include "shell/core/base_dados.h"

// ---------------------------------------------------------------------------------------------
// The table's texts. Every blank of a filter counts.
// ---------------------------------------------------------------------------------------------
namespace {

// VALOR1 holds the updated forecast and VALOR2 the amount collected to the period, both in reais.
const CampoLayout kLayoutReceitas[] = {
    {"ORDEM", ds::FieldType::Integer},    {"GRUPO", ds::FieldType::String, 80},
    {"SUBGRUPO", ds::FieldType::String, 80}, {"TITULO", ds::FieldType::String, 80},
    {"VALOR1", ds::FieldType::Float},     {"VALOR2", ds::FieldType::Float},
};

const CampoLayout kLayoutColunas[] = {
    {"ORDEM", ds::FieldType::Integer},      {"GRUPO", ds::FieldType::String, 80},
    {"COLUNA1", ds::FieldType::String, 80}, {"COLUNA2", ds::FieldType::String, 80},
    {"VALOR1", ds::FieldType::Float},       {"VALOR2", ds::FieldType::Float},
};

// Each stage has its amount and a _PER field for its percentage of the base. InsereDespesa builds
// the _PER names by appending to the kEstagios names, so the two lists must stay in step.
const CampoLayout kLayoutDespesas[] = {
    {"QUADRO", ds::FieldType::Integer},       {"ORDEM", ds::FieldType::Integer},
    {"GRUPO", ds::FieldType::String, 255},    {"SUBGRUPO", ds::FieldType::String, 255},
    {"TITULO", ds::FieldType::String, 255},   {"DOTACAO", ds::FieldType::Float},
    {"DOTACAO_PER", ds::FieldType::Float},    {"EMPENHADO", ds::FieldType::Float},
    {"EMPENHADO_PER", ds::FieldType::Float},  {"LIQUIDADO", ds::FieldType::Float},
    {"LIQUIDADO_PER", ds::FieldType::Float},  {"PAGO", ds::FieldType::Float},
    {"PAGO_PER", ds::FieldType::Float},
};

// Table 2's FUNDEB transfers and FUNDEB financial gains; table 1's deductions for FUNDEB.
const char* const kTransferenciasFundeb = "QUADRO = 2 AND SEQ = 0003";
const char* const kAplicacoesFundeb = "QUADRO = 2 AND SEQ = 0004";
const char* const kRetencoes = "SEQ = 0061";

const char* const kGrupoReceitas = "RECEITAS DO FUNDEB";
const char* const kGrupoAplicacoes = "APLICAÇÕES MÍNIMAS OBRIGATÓRIAS";

// The selections of table 3's rows, numbered as the rows below refer to them.
const char* const kFiltroQ3[] = {
    nullptr,
    "(    (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*')     ) OR     (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*'))     ) )",
    "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (((VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263')   AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368'))  OR ((VINGRUPO = '261')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')  AND (CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%'))) ",
    "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*') ",
    "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND (NOT CATEC LIKE '_._.__.91%') ",
    "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*')) ",
    "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')",
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '264')  AND (CATEC = '3.1.90.01*')",
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '264')  AND (CATEC = '3.1.90.03*')",
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = '265')  AND (CATEC = '3.1.90.01*')",
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = '265')  AND (CATEC = '3.1.90.03*')",
};

const char* const kGrupoTotais = "DESPESAS TOTAIS";
const char* const kGrupoDeducoes = "DEDUÇÕES";
const char* const kGrupoLiquidas = "DESPESAS LÍQUIDAS";
const char* const kGrupoExercicio =
    "DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO";
const char* const kAposentadorias = "(-) Desp.c/ Aposent. (3.1.90.01.00)";
const char* const kPensoes = "(-) Desp.c/ Pensões (3.1.90.03.00)";

// filtroDotacao and filtroEstagios index kFiltroQ3, whose slot 0 is null so that indices 1 to 10
// follow the selections' numbering. A row's appropriation and its stages use different selections:
// TOTAL sums ATUALIZADO over selection 1 and the stages over selection 2.
struct DespesaQ3 {
    int ordem;
    const char* titulo;
    int filtroDotacao;
    int filtroEstagios;
};
const DespesaQ3 kDespesas[] = {
    {1, "TOTAL", 1, 2},
    {2, "MAGISTÉRIO", 3, 4},
    {3, "OUTRAS", 5, 6},
};

// filtro indexes kFiltroQ3 the same way. The ordem values 10, 11, 20 and 21 are the ones the net
// rows' filters select.
struct DeducaoQ3 {
    int ordem;
    const char* subgrupo;
    const char* titulo;
    int filtro;
};
const DeducaoQ3 kDeducoes[] = {
    {10, "MAGISTÉRIO", kAposentadorias, 7},
    {11, "MAGISTÉRIO", kPensoes, 8},
    {20, "OUTRAS", kAposentadorias, 9},
    {21, "OUTRAS", kPensoes, 10},
};

// mais and menos filter the ORDEM of rows already posted; for example, row 30 is row 1 less rows
// 10, 11, 20 and 21. With subgrupo nullptr, SUBGRUPO stays Null.
const LinhaLiquida kLiquidas[] = {
    {30, kGrupoLiquidas, nullptr, "TOTAL", "(ORDEM = 1)", " (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)"},
    {31, kGrupoLiquidas, nullptr, "MAGISTÉRIO", " (ORDEM = 2)", "(ORDEM = 10 OR ORDEM = 11)"},
    {32, kGrupoLiquidas, nullptr, "OUTRAS", "(ORDEM = 3)", "(ORDEM = 20 OR ORDEM = 21)"},
};
// menos is nullptr, so each row repeats net row 30, 31 or 32 unchanged; only the percentage base
// differs, as GeraQuadroC shows.
const LinhaLiquida kLiquidasExercicio[] = {
    {40, kGrupoExercicio, nullptr, "TOTAL", "(ORDEM = 30)", nullptr},
    {41, kGrupoExercicio, nullptr, "MAGISTÉRIO", " (ORDEM = 31)", nullptr},
    {42, kGrupoExercicio, nullptr, "OUTRAS", "(ORDEM = 32)", nullptr},
};

// The order must match Estagios. SomaEstagios maps sums 0, 1 and 2 to empenhado, liquidado and
// pago, and InsereDespesa walks them in the same order.
const QStringList kEstagios{QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};

// Builds table 1 through its own GeraQuadro into a new dataset owned by the returned pointer,
// afresh on each call.
std::unique_ptr<ds::Dataset> tabela1()
{
    return GeraEmNovoDataset<TEnsinoQ5, TEnsinoQ1>([](ds::Dataset& d) { TEnsinoQ1::GeraQuadro(d); });
}

std::unique_ptr<ds::Dataset> tabela2()
{
    return GeraEmNovoDataset<TEnsinoQ5, TEnsinoQ2>([](ds::Dataset& d) { TEnsinoQ2::GeraQuadro(d, TipoQuadro2); });
}

// A null text leaves the field untouched, so after append it stays Null; an empty text is still
// written.
void defineTexto(ds::Dataset& cds, const QString& campo, const char* valor)
{
    if (valor)
        cds.fieldByName(campo).setAsString(texto(valor));
}

// An absent amount leaves the field Null; a present one is stored in reais, converted from whole
// cents.
void defineValor(ds::Dataset& cds, const QString& campo, std::optional<Centavos> valor)
{
    if (valor)
        cds.fieldByName(campo).setAsFloat(EmReais(*valor));
}

// A row of LayoutReceitas or LayoutColunas: ORDEM, three texts, VALOR1 and VALOR2.
void insereDoisValores(ds::Dataset& cds, int ordem, std::initializer_list<std::pair<const char*, const char*>> textos,
                       std::optional<Centavos> valor1, std::optional<Centavos> valor2)
{
    // Opening comes before append so that a freshly prepared dataset can take rows; each call
    // posts exactly one row.
    cds.open();
    cds.append();
    cds.fieldByName(QStringLiteral("ORDEM")).setAsInteger(ordem);
    for (const auto& [campo, valor] : textos)
        defineTexto(cds, QString::fromLatin1(campo), valor);
    defineValor(cds, QStringLiteral("VALOR1"), valor1);
    defineValor(cds, QStringLiteral("VALOR2"), valor2);
    cds.post();
}

}  // namespace

const Layout TEnsinoQ5::LayoutReceitas{kLayoutReceitas};
const Layout TEnsinoQ5::LayoutColunas{kLayoutColunas};
const Layout TEnsinoQ5::LayoutDespesas{kLayoutDespesas};
const char* const TEnsinoQ5::ArquivoSnapshotB = "QUORVELQ5B.XML";

// Both amounts are always written, since Centavos converts to a present optional; only null texts
// end up Null.
void InsereReceita(ds::Dataset& cds, int ordem, const char* grupo, const char* subgrupo, const char* titulo,
                   Centavos valor1, Centavos valor2)
{
    insereDoisValores(cds, ordem, {{"GRUPO", grupo}, {"SUBGRUPO", subgrupo}, {"TITULO", titulo}}, valor1, valor2);
}

void InsereColunas(ds::Dataset& cds, int ordem, const char* grupo, const char* coluna1, const char* coluna2,
                   std::optional<Centavos> valor1, std::optional<Centavos> valor2)
{
    insereDoisValores(cds, ordem, {{"GRUPO", grupo}, {"COLUNA1", coluna1}, {"COLUNA2", coluna2}}, valor1, valor2);
}

void InsereDespesa(ds::Dataset& cds, const LinhaDespesa& linha, double baseDotacao, double baseEstagios)
{
    cds.open();
    cds.append();
    cds.fieldByName(QStringLiteral("QUADRO")).setAsInteger(linha.quadro);
    cds.fieldByName(QStringLiteral("ORDEM")).setAsInteger(linha.ordem);
    defineTexto(cds, QStringLiteral("GRUPO"), linha.grupo);
    defineTexto(cds, QStringLiteral("SUBGRUPO"), linha.subgrupo);
    defineTexto(cds, QStringLiteral("TITULO"), linha.titulo);
    // Without an appropriation, DOTACAO and DOTACAO_PER stay Null. With one, the stored amount is
    // rounded to cents while the percentage uses the unrounded value.
    if (linha.dotacao) {
        defineValor(cds, QStringLiteral("DOTACAO"), EmCentavos(*linha.dotacao));
        DefinePercentual(cds.fieldByName(QStringLiteral("DOTACAO_PER")), *linha.dotacao, baseDotacao);
    }
    const double valores[] = {linha.estagios.empenhado, linha.estagios.liquidado, linha.estagios.pago};
    for (int i = 0; i < 3; ++i) {
        defineValor(cds, kEstagios[i], EmCentavos(valores[i]));
        DefinePercentual(cds.fieldByName(kEstagios[i] + QStringLiteral("_PER")), valores[i], baseEstagios);
    }
    cds.post();
}

Estagios SomaEstagios(ds::Dataset& cds, const char* filtro)
{
    const auto s = SomaFiltrada(cds, texto(filtro), kEstagios);
    return {s[0], s[1], s[2]};
}

void InsereLiquidas(ds::Dataset& cds, int quadro, std::span<const LinhaLiquida> linhas, double baseEstagios,
                    const std::function<void(int ordem, const Estagios&)>& aposLinha)
{
    // The copy is taken once, before the loop, so a row appended here is never summed by a later
    // row of the same call. A row that needs an earlier net row goes in a separate call, as rows
    // 40 to 42 do.
    ds::Dataset copia;
    copia.copyDataFrom(cds);
    for (const LinhaLiquida& l : linhas) {
        // The copy holds stage amounts as posted, rounded to cents. For example, row 1 empenhado
        // 500.00 less deductions of 50.00, 20.00, 30.00 and 10.00 gives row 30 empenhado 390.00.
        Estagios e = SomaEstagios(copia, l.mais);
        if (l.menos)
            e = e - SomaEstagios(copia, l.menos);
        InsereDespesa(cds, {quadro, l.ordem, l.grupo, l.subgrupo, l.titulo, std::nullopt, e}, 0, baseEstagios);
        if (aposLinha)
            aposLinha(l.ordem, e);
    }
}

void TEnsinoQ5::GeraQuadroA(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutReceitas);
    const auto q2 = tabela2();
    // Index 0 of each sum is the updated forecast and index 1 the amount accumulated to the
    // period.
    const QStringList campos{QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
    // The totals add the binary sums, unrounded: the shares and the percentages of part C are
    // taken of them.
    double previsao = 0, arrecadacao = 0;

    const auto transferencias = SomaFiltrada(*q2, texto(kTransferenciasFundeb), campos);
    InsereReceita(CDS, 1, kGrupoReceitas, "RECEITAS", "Receitas de Transferências", EmCentavos(transferencias[0]),
                  EmCentavos(transferencias[1]));
    previsao += transferencias[0];
    arrecadacao += transferencias[1];

    const auto aplicacoes = SomaFiltrada(*q2, texto(kAplicacoesFundeb), campos);
    InsereReceita(CDS, 2, kGrupoReceitas, "RECEITAS", "Receitas de Aplic. Financeiras", EmCentavos(aplicacoes[0]),
                  EmCentavos(aplicacoes[1]));
    previsao += aplicacoes[0];
    arrecadacao += aplicacoes[1];

    // Kept unrounded for part C's rows 40 to 42. The two totals below are rounded to the cent and
    // back, so that part C's other percentages rest on the amounts printed here.
    TotalArrecadacaoFundebBruto = arrecadacao;
    InsereReceita(CDS, 4, kGrupoAplicacoes, "APLICAÇÕES", "TOTAL", EmCentavos(previsao), EmCentavos(arrecadacao));
    TotalPrevisaoFundeb = EmReais(EmCentavos(previsao));
    TotalArrecadacaoFundeb = EmReais(EmCentavos(arrecadacao));
    // The share is taken of the unrounded sums, not of the rounded totals stored just above.
    InsereReceita(CDS, 5, kGrupoAplicacoes, "APLICAÇÕES", "MAGISTÉRIO (60%)", Parcela(previsao, 60),
                  Parcela(arrecadacao, 60));
    CDS.open();
}

void TEnsinoQ5::GeraQuadroB(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutColunas);
    SalvaSnapshot(CDS, QString::fromLatin1(ArquivoSnapshotB));

    // Table 1 keeps the deductions as credit minus debit: the retention is normally negative.
    Centavos retido = 0;
    {
        // Table 1 lives only in this block, so it is released before table 2 is built.
        const auto q1 = tabela1();
        const auto s = SomaCentavos(*q1, texto(kRetencoes), {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")});
        // Shown as magnitudes, while retido keeps the signed accumulated amount for the result
        // below.
        InsereColunas(CDS, 1, "RETENÇÕES AO FUNDEB", "Prev. Atualizada", "Retido até Período", std::llabs(s[0]),
                      std::llabs(s[1]));
        retido += s[1];
    }
    const auto q2 = tabela2();
    const Centavos recebido = SomaCentavos(*q2, texto(kTransferenciasFundeb), {QStringLiteral("ACUMULADO")})[0];
    InsereColunas(CDS, 2, "APURAÇÃO DO RESULTADO DO FUNDEB ATÉ O PERÍODO", "Transferências Recebidas", "Retenções",
                  std::llabs(recebido), std::llabs(retido));
    // Adding the negative retention subtracts it: 100000 cents received and -80000 retained give
    // 20000, a gain, while 70000 received gives -10000, a loss.
    const Centavos diferenca = recebido + retido;
    // Exactly zero reads as a loss.
    InsereColunas(CDS, 3, "Diferenças", nullptr,
                  diferenca > 0 ? "Recebido - Retido: (GANHO)" : "Recebido - Retido: (PERDA)", std::nullopt,
                  diferenca);
    CDS.open();
}

void TEnsinoQ5::GeraQuadroC(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutDespesas);
    // Run without part A, the percentages rest on whatever totals the last part A left.
    const double basePrevisao = TotalPrevisaoFundeb;
    const double baseArrecadacao = TotalArrecadacaoFundeb;
    const double baseBruta = TotalArrecadacaoFundebBruto;
    {
        // Table 3 is built for this part and freed at the end of the block, before the net rows,
        // which read only CDS.
        const auto q3 = GeraEmNovoDataset<TEnsinoQ5, TEnsinoQ3>([](ds::Dataset& d) { TEnsinoQ3::GeraQuadro(d); });
        for (const DespesaQ3& d : kDespesas) {
            const double dotacao =
                SomaFiltrada(*q3, texto(kFiltroQ3[d.filtroDotacao]), {QStringLiteral("ATUALIZADO")})[0];
            const Estagios e = SomaEstagios(*q3, kFiltroQ3[d.filtroEstagios]);
            // Appropriation percentages are taken against the forecast total and stage percentages
            // against the collected total.
            InsereDespesa(CDS, {5, d.ordem, kGrupoTotais, nullptr, d.titulo, dotacao, e}, basePrevisao,
                          baseArrecadacao);
        }
        // The deductions keep the expenses' sign; the net rows subtract them.
        for (const DeducaoQ3& d : kDeducoes) {
            const Estagios e = SomaEstagios(*q3, kFiltroQ3[d.filtro]);
            InsereDespesa(CDS, {5, d.ordem, kGrupoDeducoes, d.subgrupo, d.titulo, std::nullopt, e}, 0,
                          baseArrecadacao);
        }
    }
    // The copy taken by this call holds rows 1 to 21.
    InsereLiquidas(CDS, 5, kLiquidas, baseArrecadacao);
    // The same net amounts against the collected total as summed, before its rounding.
    InsereLiquidas(CDS, 5, kLiquidasExercicio, baseBruta);
    CDS.open();
}
