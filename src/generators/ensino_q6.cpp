/*
 * Builds the three parts of table 6 into the dataset each caller passes in, and reads other tables
 * by generating them on new datasets. Part A sums filtered rows of table 1 and leaves the
 * unrounded totals of its first three entries in TotalPrevisaoImpostos and
 * TotalArrecadacaoImpostos. Parts B and C read those statics, so part A must run first in the same
 * session; otherwise they use 0 or whatever the last run left. Part C gathers expenses from table
 * 3, the retention from table 1, financial gains from table 2 and FUNDEB amounts from parts B and
 * C of table 5. It then adds net rows computed from the rows it has already stored.
 */
#include "generators/ensino_q6.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "generators/ensino_q1.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q5.h"
#include "generators/insere_linhas.h"
#include "shell/core/base_dados.h"

// ---------------------------------------------------------------------------------------------
// The table's texts. Every blank of a filter counts.
// ---------------------------------------------------------------------------------------------
namespace {

// One row of part A. The order, subgroup and title go into the row as they stand, and the filter
// selects the rows of table 1 whose PREV_ATUAL and ACUMULADO sums fill it.
struct ReceitaQ6 {
    int ordem;  // 1, 2, 2, 2: nothing selects or sorts part A by it
    const char* subgrupo;
    const char* titulo;
    const char* filtro;  // on table 1
};
// Part A inserts the rows in this order. Only the first kReceitasDaBase entries feed the tax
// totals.
const ReceitaQ6 kReceitas[] = {
    {1, "RECEITAS", "Próprios", " SEQ = 0002 "},
    {2, "RECEITAS", "Transferências da União", "SEQ = 0031"},
    {2, "RECEITAS", "Transferências do Estado", "SEQ = 0040"},
    {2, "RETENÇÃO", "Retenções ao FUNDEB", "SEQ = 0061"},
};
// This is an index bound. Entries 0 to 2 feed the totals and entry 3 only gets its row, so moving
// the retention earlier in kReceitas would put it into the base.
const int kReceitasDaBase = 3;  // the retention is in neither total

// The selections of table 3's rows: appropriations (1, 3) and expense stages (2, 4).
const char* const kFiltroQ3[] = {
    nullptr,
    "    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '365') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '122'))) ",
    "   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO   = '200') AND ((SUBFUNCAO = '122')    OR (SUBFUNCAO = '365')))   OR (((VINGRUPO  = '210') OR   (VINGRUPO  = '211')) AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '365') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR (((VINGRUPO  = '240') OR   (VINGRUPO  = '241')) AND  (SUBFUNCAO = '367')))) ",
    "    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '368'))) ",
    "   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO  = '200') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367')))   OR (((VINGRUPO  = '220') OR (VINGRUPO  = '221')) AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368'))))) ",
};

// This is the same selection as the last kReceitas entry, so the retention row of part C is built
// from the same rows of table 1 as the one in part A.
const char* const kRetencoes = "SEQ = 0061";
// These are filters on table 2: rows with SEQ 0002 and source group 01, with linkage group 211
// here and 221 on the next line.
const char* const kGanhosInfantil = " (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '211') ";
const char* const kGanhosFundamental = " (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '221') ";

const char* const kGrupoTotais = "DESPESAS TOTAIS";
const char* const kGrupoDeducoes = "DEDUÇÕES";
const char* const kGrupoLiquidas = "DESPESAS LÍQUIDAS";
const char* const kInfantil = "EDUCAÇÃO INFANTIL";
const char* const kFundamental = "ENSINO FUNDAMENTAL";
const char* const kRetencao = "RETENÇÃO AO FUNDEB";
const char* const kGanhos = "(-) Ganhos de Aplicações Financeiras";
const char* const kRetidoNaoAplicado = "FUNDEB RETIDO E NÃO APLICADO NO RETORNO";

// The filters pick, by ORDEM, rows that part C inserts. Rows 2 and 20 are the infantil total and
// its gains deduction, and rows 1 and 10 are the fundamental ones. Renumbering those inserts means
// changing these filters too.
const LinhaLiquida kLiquidas[] = {
    {31, kGrupoLiquidas, "TOTAL", kInfantil, "(ORDEM = 2)", " (ORDEM = 20)"},
    {30, kGrupoLiquidas, "TOTAL", kFundamental, " (ORDEM = 1)", " (ORDEM = 10)"},
};

// The caller owns the returned dataset. Parts A and C each call this, so table 1 is generated anew
// for each of them.
std::unique_ptr<ds::Dataset> tabela1()
{
    return GeraEmNovoDataset<TEnsinoQ6, TEnsinoQ1>([](ds::Dataset& d) { TEnsinoQ1::GeraQuadro(d); });
}

// The first row that passes the filter, as the stored amounts read (none: 0).
Centavos primeiro(ds::Dataset& cds, const char* filtro, const char* campo)
{
    // This replaces any earlier filter on the dataset, so successive calls on the same dataset
    // each see only their own filter.
    cds.setFilter(texto(filtro));
    cds.setFiltered(true);
    cds.first();
    return EmCentavos(cds.fieldByName(QString::fromLatin1(campo)).asFloat());
}

// Puts one amount into all three stage values, for rows whose amount does not change by stage.
Estagios iguais(double valor)
{
    return {valor, valor, valor};
}

}  // namespace

Centavos TEnsinoQ6::RetidoNaoAplicado(Centavos recebido, Centavos retido, Centavos diferenca, Centavos despesa)
{
    // Take diferenca 500 and retido 10000: the base is 10000. A stage expense of 12000 then gives
    // 0, and one of 7000 gives 3000. A diferenca of zero or below uses recebido as the base
    // instead.
    const Centavos base = diferenca > 0 ? retido : recebido;
    return base > despesa ? base - despesa : 0;
}

void TEnsinoQ6::GeraQuadroA(ds::Dataset& CDS)
{
    PreparaDataset(CDS, TEnsinoQ5::LayoutReceitas);
    SalvaSnapshot(CDS, QStringLiteral("QUORVELQ6A.XML"));
    // The totals add the binary sums, unrounded: part B's quarter and part C's percentages are
    // taken of them.
    double previsao = 0, arrecadacao = 0;
    // Table 1 is generated once and read by every entry of the loop.
    const auto q1 = tabela1();
    const QStringList campos{QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
    for (int i = 0; i < int(std::size(kReceitas)); ++i) {
        const ReceitaQ6& r = kReceitas[i];
        // s[0] is the PREV_ATUAL sum and s[1] the ACUMULADO sum, in the order of campos.
        const auto s = SomaFiltrada(*q1, texto(r.filtro), campos);
        // Table 1's sign stays; the report prints part A without it.
        InsereReceita(CDS, r.ordem, "RECEITAS DE IMPOSTOS", r.subgrupo, r.titulo, EmCentavos(s[0]), EmCentavos(s[1]));
        if (i < kReceitasDaBase) {
            previsao += s[0];
            arrecadacao += s[1];
        }
        // The statics are set at the last base entry rather than after the loop, so the retention
        // is never added into them. Every run overwrites them.
        if (i == kReceitasDaBase - 1) {
            TotalPrevisaoImpostos = previsao;
            TotalArrecadacaoImpostos = arrecadacao;
        }
    }
    CDS.open();
}

void TEnsinoQ6::GeraQuadroB(ds::Dataset& CDS)
{
    PreparaDataset(CDS, TEnsinoQ5::LayoutColunas);
    SalvaSnapshot(CDS, QStringLiteral("QUORVELQ6B.XML"));
    // Both columns are 25 % of the totals from part A. If part A has not run in this session, the
    // statics still hold 0 or the previous run's values.
    InsereColunas(CDS, 1, "APLICAÇÃO MÍNIMA CONSTITUCIONAL", "Prev. Atualizada (no Exer)", "Até Período (Arrec.)",
                  Parcela(TotalPrevisaoImpostos, 25), Parcela(TotalArrecadacaoImpostos, 25));
    CDS.open();
}

void TEnsinoQ6::GeraQuadroC(ds::Dataset& CDS)
{
    PreparaDataset(CDS, TEnsinoQ5::LayoutDespesas);
    SalvaSnapshot(CDS, QStringLiteral("QUORVELQ6C.XML"));
    // Every row of part C is inserted against these two bases, which are read once from part A's
    // statics.
    const double basePrevisao = TotalPrevisaoImpostos;
    const double baseArrecadacao = TotalArrecadacaoImpostos;
    auto insere = [&](int ordem, const char* grupo, const char* subgrupo, const char* titulo,
                      std::optional<double> dotacao, const Estagios& e) {
        InsereDespesa(CDS, {6, ordem, grupo, subgrupo, titulo, dotacao, e}, basePrevisao, baseArrecadacao);
    };

    {
        // Each source sits in its own block, so its dataset is freed before the next table is
        // generated.
        const auto q3 = GeraEmNovoDataset<TEnsinoQ6, TEnsinoQ3>([](ds::Dataset& d) { TEnsinoQ3::GeraQuadro(d); });
        const struct {
            int ordem;
            const char* titulo;
            int dotacao, estagios;
        } despesas[] = {{2, kInfantil, 1, 2}, {1, kFundamental, 3, 4}};
        for (const auto& d : despesas) {
            const double dotacao = SomaFiltrada(*q3, texto(kFiltroQ3[d.dotacao]), {QStringLiteral("ATUALIZADO")})[0];
            insere(d.ordem, kGrupoTotais, "TOTAL", d.titulo, dotacao, SomaEstagios(*q3, kFiltroQ3[d.estagios]));
        }
    }
    {
        // Without sign: the retention is kept negative in table 1.
        const auto q1 = tabela1();
        const auto s = SomaFiltrada(*q1, texto(kRetencoes), {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")});
        // fabs drops the sign. For example, an ACUMULADO sum of -1200.50 is stored as 1200.50 in
        // all three stages, and the appropriation comes from PREV_ATUAL.
        insere(3, kGrupoTotais, "TOTAL", kRetencao, std::fabs(s[0]), iguais(std::fabs(s[1])));
    }
    {
        const auto q2 =
            GeraEmNovoDataset<TEnsinoQ6, TEnsinoQ2>([](ds::Dataset& d) { TEnsinoQ2::GeraQuadro(d, TipoQuadro2); });
        const double infantil = SomaFiltrada(*q2, texto(kGanhosInfantil), {QStringLiteral("ACUMULADO")})[0];
        // The gains rows have no appropriation and the same accumulated amount in every stage.
        // Their orders, 20 and 10, are the ones kLiquidas filters on.
        insere(20, kGrupoDeducoes, "ENSINO INFANTIL", kGanhos, std::nullopt, iguais(infantil));
        const double fundamental = SomaFiltrada(*q2, texto(kGanhosFundamental), {QStringLiteral("ACUMULADO")})[0];
        insere(10, kGrupoDeducoes, kFundamental, kGanhos, std::nullopt, iguais(fundamental));
    }

    // Table 5's parts B and C run without its part A: only their amounts are read.
    Centavos recebido = 0, retido = 0, diferenca = 0;
    {
        const auto q5b = GeraEmNovoDataset<TEnsinoQ6, TEnsinoQ5>([](ds::Dataset& d) { TEnsinoQ5::GeraQuadroB(d); });
        // The ORDEM 2 row gives both the received amount (VALOR1) and the retained amount
        // (VALOR2). The VALOR2 of ORDEM 3 is the difference whose sign chooses the base in
        // RetidoNaoAplicado.
        recebido = primeiro(*q5b, " (ORDEM = 2) ", "VALOR1");
        retido = primeiro(*q5b, " (ORDEM = 2) ", "VALOR2");
        diferenca = primeiro(*q5b, " (ORDEM = 3) ", "VALOR2");
    }
    // One FUNDEB expense per stage, in the order EMPENHADO, LIQUIDADO, PAGO, taken from the first
    // row of table 5 part C that has QUADRO 5 and ORDEM 1.
    Centavos despesaFundeb[3] = {};
    {
        const auto q5c = GeraEmNovoDataset<TEnsinoQ6, TEnsinoQ5>([](ds::Dataset& d) { TEnsinoQ5::GeraQuadroC(d); });
        const char* const filtro = " (QUADRO = 5) AND (ORDEM = 1) ";
        despesaFundeb[0] = primeiro(*q5c, filtro, "EMPENHADO");
        despesaFundeb[1] = primeiro(*q5c, filtro, "LIQUIDADO");
        despesaFundeb[2] = primeiro(*q5c, filtro, "PAGO");
    }
    // Worked in cents, then turned back into reais for the Estagios row.
    auto naoAplicadoDe = [&](Centavos despesa) { return EmReais(RetidoNaoAplicado(recebido, retido, diferenca, despesa)); };
    const Estagios naoAplicado{naoAplicadoDe(despesaFundeb[0]), naoAplicadoDe(despesaFundeb[1]),
                               naoAplicadoDe(despesaFundeb[2])};
    insere(25, kGrupoDeducoes, kRetidoNaoAplicado, kRetidoNaoAplicado, std::nullopt, naoAplicado);

    // The net rows read the stored rows; the retention's net is less the row-6 values kept.
    InsereLiquidas(CDS, 6, kLiquidas, baseArrecadacao);
    // The sum reads a copy of the rows stored so far, including the retention total at order 3, so
    // CDS itself gets no filter before the insert below.
    ds::Dataset copia;
    copia.copyDataFrom(CDS);
    insere(32, kGrupoLiquidas, "TOTAL", kRetencao, std::nullopt, SomaEstagios(copia, " (ORDEM = 3)") - naoAplicado);
    CDS.open();
}
