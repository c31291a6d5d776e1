/*
 * Builds table 9 from other tables' results. Part A writes formatted text rows for tax receipts,
 * FUNDEB, FUNDEF and linked resources from tables 1, 5, 5.1 and 7. Part B writes expense rows with
 * amounts and percentages from tables 6, 5, 5.1 and 7. Each source is generated on a new dataset
 * through gera, and some parts run only so that their units' statics are set before the part that
 * reads them. LinhasVinculados in part A sets TotalVinculados, which the last row of part B takes
 * its percentages of, so part A has to run first.
 */
#include "generators/ensino_q9.h"

#include <array>
#include <optional>

#include "generators/ensino_q1.h"
#include "generators/ensino_q5.h"
#include "generators/ensino_q51.h"
#include "generators/ensino_q6.h"
#include "generators/ensino_q7.h"
#include "generators/insere_linhas.h"
#include "shell/core/funcoes.h"

namespace {

const CampoLayout kLayoutQuadro9A[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"SEQ", ds::FieldType::Integer},
    {"GRUPO", ds::FieldType::String, 100},
    {"TITULO", ds::FieldType::String, 100},
    {"VALOR", ds::FieldType::String, 25},
};

const CampoLayout kLayoutQuadro9B[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"ORDEM", ds::FieldType::Integer},
    {"GRUPO", ds::FieldType::String, 255},
    {"TITULO", ds::FieldType::String, 255},
    {"EMPENHADO", ds::FieldType::Float},
    {"LIQUIDADO", ds::FieldType::Float},
    {"PAGO", ds::FieldType::Float},
    {"EMPENHADO_PER", ds::FieldType::Float},
    {"LIQUIDADO_PER", ds::FieldType::Float},
    {"PAGO_PER", ds::FieldType::Float},
};

// The captions, typing slips included: the audit court's worksheet has them so.
const char* const kImpostos = "RECEITAS DE IMPOSTOS";
const char* const kConstituicao = "CONSTITUIÇÃO FEDERAL";
const char* const kFundeb = "FUNDEB";
const char* const kLei11494 = "LEI Nº 11.494, DE 20/06/07";
const char* const kFundef = "FUNDEF";
const char* const kLei9424 = "LEI Nº 9424, de 24/12/96";
const char* const kVinculados = "RECURSOS VINCULADOS";

const char* const kProprios = "Recursos Próprios - Ed. Básica";
const char* const kFundefAnteriores = "FUNDEF EXERC.ANTERIORES";
const char* const kOutrasVinculacoes = "OUTRAS VINCULAÇÕES";
const char* const kMagisterio = "Magistério";

// The six fields that part B copies, in the order of the sources' layout.
const std::array<const char*, 6> kDespesas = {"EMPENHADO", "EMPENHADO_PER", "LIQUIDADO",
                                              "LIQUIDADO_PER", "PAGO", "PAGO_PER"};
using Seis = std::array<Centavos, 6>;

// Reads the current row. At eof, that is when no row passed the filter, it gives 0.
Centavos atual(const ds::Dataset& origem, const char* campo)
{
    return origem.eof() ? 0 : EmCentavos(origem.fieldByName(texto(campo)).asFloat());
}

// Switching the filter on moves to the first row that passes.
Centavos primeiro(ds::Dataset& origem, const char* filtro, const char* campo)
{
    origem.setFilter(texto(filtro));
    origem.setFiltered(true);
    return atual(origem, campo);
}

// nullopt leaves VALOR empty for caption-only rows. Amounts are formatted after turning the cents
// back into reais.
void linhaA(ds::Dataset& cds, int seq, const char* grupo, const char* titulo, std::optional<Centavos> valor)
{
    cds.append();
    cds.fieldByName(QStringLiteral("QUADRO")).setAsInteger(0);
    cds.fieldByName(QStringLiteral("SEQ")).setAsInteger(seq);
    cds.fieldByName(QStringLiteral("GRUPO")).setAsString(texto(grupo));
    cds.fieldByName(QStringLiteral("TITULO")).setAsString(texto(titulo));
    if (valor)
        cds.fieldByName(QStringLiteral("VALOR")).setAsString(FormataValor(EmReais(*valor)));
    cds.post();
}

// Appends the row and fills its four caption fields but does not post it. The caller must set the
// amounts and post.
void inicioB(ds::Dataset& cds, int ordem, const char* grupo, const char* titulo)
{
    cds.append();
    cds.fieldByName(QStringLiteral("QUADRO")).setAsInteger(2);
    cds.fieldByName(QStringLiteral("ORDEM")).setAsInteger(ordem);
    cds.fieldByName(QStringLiteral("GRUPO")).setAsString(texto(grupo));
    cds.fieldByName(QStringLiteral("TITULO")).setAsString(texto(titulo));
}

// A row whose six fields come from the source: an empty percentage there is 0 here.
void linhaB(ds::Dataset& cds, int ordem, const char* grupo, const char* titulo, const Seis& valores)
{
    inicioB(cds, ordem, grupo, titulo);
    for (size_t i = 0; i < kDespesas.size(); ++i)
        cds.fieldByName(texto(kDespesas[i])).setAsFloat(EmReais(valores[i]));
    cds.post();
}

// The six values of the first row that passes the filter, all 0 when none passes.
Seis primeiraLinha(ds::Dataset& origem, const char* filtro)
{
    origem.setFilter(texto(filtro));
    origem.setFiltered(true);
    Seis s{};
    for (size_t i = 0; i < kDespesas.size(); ++i)
        s[i] = atual(origem, kDespesas[i]);
    return s;
}

template <class Campos>
QStringList nomes(const Campos& campos)
{
    QStringList r;
    for (const char* c : campos)
        r << texto(c);
    return r;
}

// One part of another table, on a new dataset, with this unit's period.
template <class Unidade>
std::unique_ptr<ds::Dataset> gera(void (*operacao)(ds::Dataset&))
{
    // The caller owns the result. A result that is discarded frees its dataset at once.
    return GeraEmNovoDataset<TEnsinoQ9, Unidade>(operacao);
}

}  // namespace

const Layout TEnsinoQ9::LayoutQuadro9A{kLayoutQuadro9A};
const Layout TEnsinoQ9::LayoutQuadro9B{kLayoutQuadro9B};
const char* const TEnsinoQ9::ArquivoSnapshotA = "QUORVELQ9.XML";
const char* const TEnsinoQ9::ArquivoSnapshotB = "QUORVELQ9B.XML";

void TEnsinoQ9::GeraQuadroA(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutQuadro9A);
    SalvaSnapshot(CDS, QString::fromLatin1(ArquivoSnapshotA));
    // Each source dataset lives only until the end of its statement.
    LinhasImpostos(CDS, *gera<TEnsinoQ1>(TEnsinoQ1::GeraQuadro));
    LinhasFundeb(CDS, *gera<TEnsinoQ5>(TEnsinoQ5::GeraQuadroA));
    LinhasFundef(CDS, *gera<TEnsinoQ51>(TEnsinoQ51::GeraQuadroA));
    LinhasVinculados(CDS, *gera<TEnsinoQ7>(TEnsinoQ7::GeraQuadro));
    // The rows are read in SEQ order, whatever order they were inserted in.
    CDS.setIndexFieldNames(QStringLiteral("SEQ"));
    CDS.open();
}

// The earlier parts of tables 5, 5.1 and 6 run only for the totals they leave in their units:
// their datasets go at once.
void TEnsinoQ9::GeraQuadroB(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutQuadro9B);
    SalvaSnapshot(CDS, QString::fromLatin1(ArquivoSnapshotB));

    gera<TEnsinoQ6>(TEnsinoQ6::GeraQuadroA);
    gera<TEnsinoQ6>(TEnsinoQ6::GeraQuadroB);
    LinhaRecursosProprios(CDS, *gera<TEnsinoQ6>(TEnsinoQ6::GeraQuadroC));

    gera<TEnsinoQ5>(TEnsinoQ5::GeraQuadroA);
    gera<TEnsinoQ5>(TEnsinoQ5::GeraQuadroB);
    LinhasFundebAplicado(CDS, *gera<TEnsinoQ5>(TEnsinoQ5::GeraQuadroC));

    // Part A first: part B's percentages are of its total.
    gera<TEnsinoQ51>(TEnsinoQ51::GeraQuadroA);
    LinhasFundefAplicado(CDS, *gera<TEnsinoQ51>(TEnsinoQ51::GeraQuadroB));

    // Table 7 is generated again here, independently of part A.
    LinhaOutrasVinculacoes(CDS, *gera<TEnsinoQ7>(TEnsinoQ7::GeraQuadro));
    CDS.setIndexFieldNames(QStringLiteral("ORDEM"));
    CDS.open();
}

void TEnsinoQ9::LinhasImpostos(ds::Dataset& cds, ds::Dataset& quadro1)
{
    linhaA(cds, 1, kImpostos, "Impostos Próprios", primeiro(quadro1, " (SEQ = 0002) ", "ACUMULADO"));
    linhaA(cds, 2, kImpostos, "Transferências Constitucionais", primeiro(quadro1, " (SEQ = 0030) ", "ACUMULADO"));
    linhaA(cds, 3, kImpostos, "Total da Receita de Impostos", primeiro(quadro1, " (SEQ = 0050) ", "ACUMULADO"));
    // The row that line 3 left current.
    linhaA(cds, 4, kConstituicao, "Aplicação mímima de 25% das Receitas de",
           Parcela(atual(quadro1, "ACUMULADO"), 25));
    // Continues the caption of the row above and carries no value.
    linhaA(cds, 5, kConstituicao, "Impostos, conforme atigo 212", std::nullopt);
}

void TEnsinoQ9::LinhasFundeb(ds::Dataset& cds, ds::Dataset& quadro5A)
{
    const Centavos transferencias = primeiro(quadro5A, " (ORDEM = 1)", "VALOR2");
    linhaA(cds, 10, kFundeb, "Transferências do Exercício", transferencias);
    const Centavos aplicacoes = primeiro(quadro5A, " (ORDEM = 2)", "VALOR2");
    linhaA(cds, 11, kFundeb, "Aplicações Financeiras", aplicacoes);
    // Added as read, in binary: its last bits decide a share that ends in half a cent.
    const double total = EmReais(transferencias) + EmReais(aplicacoes);
    // Only the printed total is rounded to cents; the 60 % and 95 % shares below take the
    // unrounded sum. For example, 1000.00 plus 0.01 gives 1000.01, and 60 % of that is 600.006.
    linhaA(cds, 12, kFundeb, "Total do FUNDEB", EmCentavos(total));
    linhaA(cds, 20, kLei11494, "Magistério - art.22 - mínimo 60%", Parcela(total, 60));
    linhaA(cds, 21, kLei11494, "Aplicação total - art.21, §2º - mínima de 95%", Parcela(total, 95));
}

void TEnsinoQ9::LinhasFundef(ds::Dataset& cds, ds::Dataset& quadro51A)
{
    linhaA(cds, 30, kFundef, "Saldo de Exer.Anteriores", primeiro(quadro51A, " (ORDEM = 1)", "VALOR"));
    linhaA(cds, 31, kFundef, "Aplicações Financeiras", primeiro(quadro51A, " (ORDEM = 2)", "VALOR"));
    // The FUNDEF total is table 5.1's ORDEM 3 row as stored, not the sum of the two rows above.
    // Row 41 repeats it as the 100 %.
    const Centavos total = primeiro(quadro51A, " (ORDEM = 3)", "VALOR");
    linhaA(cds, 32, kFundef, "Total do FUNDEF", total);
    linhaA(cds, 40, kLei9424, "Magistério - mínimo de 60%", Parcela(total, 60));
    linhaA(cds, 41, kLei9424, "Total - 100% dos recursos", total);
}

void TEnsinoQ9::LinhasVinculados(ds::Dataset& cds, ds::Dataset& quadro7)
{
    const std::vector<double> s =
        SomaFiltrada(quadro7, QStringLiteral(" SEQ = 1 "), nomes(std::array{"ARRECADADO", "SALDO_ANT"}));
    linhaA(cds, 50, kVinculados, "Recebidos no Exercício", EmCentavos(s[0]));
    linhaA(cds, 51, kVinculados, "Saldo de Exer.Anteriores", EmCentavos(s[1]));
    linhaA(cds, 52, kVinculados, "Total de Rec.Vinculados", EmCentavos(s[0] + s[1]));
    // The cent-rounded total, kept for the last row of part B.
    TotalVinculados = EmReais(EmCentavos(s[0] + s[1]));
    linhaA(cds, 53, kVinculados, "APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado", std::nullopt);
    linhaA(cds, 54, kVinculados, "deverá ser aplicado no exercício seguinte", std::nullopt);
}

void TEnsinoQ9::LinhaRecursosProprios(ds::Dataset& cds, ds::Dataset& quadro6C)
{
    // Its percentages are the sums of the three that table 6 rounded.
    const std::vector<Centavos> s =
        SomaCentavos(quadro6C, QStringLiteral(" (ORDEM = 30) OR  (ORDEM = 31) OR  (ORDEM = 32) "), nomes(kDespesas));
    Seis valores{};
    // SomaCentavos gives one value per kDespesas name, so the copy fills the six values in that
    // order.
    std::copy(s.begin(), s.end(), valores.begin());
    linhaB(cds, 1, kProprios, kProprios, valores);
}

void TEnsinoQ9::LinhasFundebAplicado(ds::Dataset& cds, ds::Dataset& quadro5C)
{
    linhaB(cds, 2, kFundeb, kMagisterio, primeiraLinha(quadro5C, " ORDEM = 31 "));
    // "Outras" and "Total" share their number; the index keeps them in this order.
    linhaB(cds, 3, kFundeb, "Outras", primeiraLinha(quadro5C, " ORDEM = 32 "));
    linhaB(cds, 3, kFundeb, "Total", primeiraLinha(quadro5C, " ORDEM = 30 "));
}

// The FUNDEF money of earlier years spent in the year: table 5.1's net applications.
void TEnsinoQ9::LinhasFundefAplicado(ds::Dataset& cds, ds::Dataset& quadro51B)
{
    // Table 5.1 part B's rows: ORDEM 31 for Magistério and ORDEM 30 for the total.
    linhaB(cds, 4, kFundefAnteriores, kMagisterio, primeiraLinha(quadro51B, " ORDEM = 31 "));
    linhaB(cds, 5, kFundefAnteriores, "Total", primeiraLinha(quadro51B, " ORDEM = 30 "));
}

void TEnsinoQ9::LinhaOutrasVinculacoes(ds::Dataset& cds, ds::Dataset& quadro7)
{
    const std::array valores{"EMPENHADO", "LIQUIDADO", "PAGO"};
    const std::array percentuais{"EMPENHADO_PER", "LIQUIDADO_PER", "PAGO_PER"};
    // The percentages are taken of the sums as added up, unrounded.
    const std::vector<double> s = SomaFiltrada(quadro7, QStringLiteral(" SEQ = 1 "), nomes(valores));
    inicioB(cds, 6, kOutrasVinculacoes, kOutrasVinculacoes);
    // The value and percentage names pair by position in their two arrays.
    for (size_t i = 0; i < 3; ++i) {
        cds.fieldByName(texto(valores[i])).setAsFloat(EmReais(EmCentavos(s[i])));
        // TotalVinculados must already have been set by LinhasVinculados in this session.
        DefinePercentual(cds.fieldByName(texto(percentuais[i])), s[i], TotalVinculados);
    }
    cds.post();
}
