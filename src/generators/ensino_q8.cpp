/*
 * Builds the four rows of table 8 as formatted text. They are the revenue from table 1's SEQ 0050
 * row, the transfers from an SQL sum run on the shared dm->cdsClasse dataset, the percentage of
 * one over the other rounded to two places, and a verdict against 25 %. Rows are appended and
 * posted in turn, and the percentage row and the verdict row both have SEQ 3.
 */
#include "generators/ensino_q8.h"

#include "generators/ensino_q1.h"
#include "generators/insere_linhas.h"
#include "shell/core/base_dados.h"
#include "shell/core/funcoes.h"

namespace {

// VALOR is a string, so every amount is stored already formatted.
const CampoLayout kLayoutQuadro8[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"SEQ", ds::FieldType::Integer},
    {"TITULO", ds::FieldType::String, 255},
    {"VALOR", ds::FieldType::String, 25},
};

// The transfers: debits of the bank accounts of the education linkages and own resources.
// Every blank counts.
const char* const kRepasses =
    "SELECT     CAST(COALESCE(SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"ENTRADAS\" FROM CONDIA_TCE P     "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA     "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO     "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = "
    "COALESCE(C.VINCODIGO, P.VINCODIGO,'000')     "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG "
    "WHERE ((P.BALCO LIKE '1111102%') OR (P.BALCO LIKE '1111106%'))  AND (P.IE > 3 AND P.IE < 33) AND (P.DATAE <= ";
// Closes the date condition; DataFinalSQL is placed between kRepasses and this text.
const char* const kFimData = ") ";
// Keeps only linkage groups that start with 2, taking the account's group first and the posting's
// group when the account has none.
const char* const kVinculo = " AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ";
const char* const kFonte = " AND (P.FONGRUPO IN ('01'))";

const char* const kReceita = "Valor da Receita Arrecadada";
const char* const kValorRepasses = "VALOR DOS REPASSES";
const char* const kPercentual = "PERCENTUAL DE REPASSE";
const char* const kAtendeu = "REPASSE ATENDEU O INDICE DE 25%";
const char* const kNaoAtendeu = "REPASSE NÃO ATENDEU O INDICE DE 25%";

void acrescenta(ds::Dataset& cds, int seq, const char* titulo, const QString& valor)
{
    cds.append();
    cds.fieldByName(QStringLiteral("QUADRO")).setAsInteger(0);
    cds.fieldByName(QStringLiteral("SEQ")).setAsInteger(seq);
    cds.fieldByName(QStringLiteral("TITULO")).setAsString(texto(titulo));
    // A null valor leaves VALOR unset; the verdict row passes QString().
    if (!valor.isNull())
        cds.fieldByName(QStringLiteral("VALOR")).setAsString(valor);
    cds.post();
}

// Table 1's "TOTAL DE RECEITAS", already in the period's unit; 0 without the line.
double receitaArrecadada()
{
    auto q1 = GeraEmNovoDataset<TEnsinoQ8, TEnsinoQ1>([](ds::Dataset& d) { TEnsinoQ1::GeraQuadro(d); });
    q1->setFilter(QStringLiteral(" (SEQ = 0050) "));
    q1->setFiltered(true);
    q1->open();
    // eof right after open means no row passed the filter, and 0 is returned.
    return q1->eof() ? 0.0 : q1->fieldByName(QStringLiteral("ACUMULADO")).asFloat();
}

double repasses()
{
    const QString sql = texto(kRepasses) + TEnsinoQ8::DataFinalSQL + texto(kFimData) + texto(kVinculo) + texto(kFonte);
    // Runs on the shared dataset dm->cdsClasse: whatever it held is closed, and its command text
    // is left set to this query.
    ds::Dataset& q = dm->cdsClasse;
    q.close();
    q.setCommandText(sql);
    q.open();
    q.first();
    const double entradas = q.eof() ? 0.0 : q.fieldByName(QStringLiteral("ENTRADAS")).asFloat();
    // Divided into the period's unit so that it can be compared with the amount from table 1,
    // which is already in that unit.
    return DivideUnidade(entradas, TEnsinoQ8::DivisorUnidade);
}

}  // namespace

const Layout TEnsinoQ8::LayoutQuadro8{kLayoutQuadro8};
const char* const TEnsinoQ8::ArquivoSnapshot = "QUORVELQ8.XML";

void TEnsinoQ8::GeraQuadro(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutQuadro8);
    SalvaSnapshot(CDS, QString::fromLatin1(ArquivoSnapshot));

    const double r = receitaArrecadada();
    acrescenta(CDS, 1, kReceita, FormataValor(r));

    const double t = repasses();
    acrescenta(CDS, 2, kValorRepasses, FormataValor(t));

    // The verdict reads the rounded percentage: 25.00 meets the index.
    const bool calcula = t != 0 && r != 0;
    const double p = calcula ? Arredonda(t / r * 100, 2) : 0.0;
    acrescenta(CDS, 3, kPercentual, FormataPercentual(p));
    acrescenta(CDS, 3, calcula && p >= 25 ? kAtendeu : kNaoAtendeu, QString());
    CDS.open();
}
