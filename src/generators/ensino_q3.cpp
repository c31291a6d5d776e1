/*
 * Fills the Table 3 dataset with education expenditure for two parts: typical sub-functions 361 to
 * 368 and atypical ones 122 and 306. Each part has five stage queries: initial and updated
 * appropriation, committed, liquidated and paid. monta builds each stage's WHERE from a list of
 * fragments and puts the current end date in place of the WH_DATA marker. The five texts then go
 * to the shared ::InsereLinhas with descritorQ3, which provides one SELECT per stage built from
 * kCabeca, the stage's value and kJuncoes. GeraQuadro prepares the layout first and sets the index
 * and opens the dataset last.
 */
#include "generators/ensino_q3.h"

#include <QStringList>
#include <vector>

#include "generators/insere_linhas.h"

// ---------------------------------------------------------------------------------------------
// The table's texts. Every blank counts.
// ---------------------------------------------------------------------------------------------
namespace {

// Function, sub-function and category: the journal row's own, else its allocation's (DESDIS),
// else its commitment's (DESPES, the former programme code and category).
const char* const kCabeca =
    "SELECT COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS \"FUNCAO\", "
    "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS \"SUBFUNCAO\", "
    "S.NOME AS \"FUNCAONOME\", P.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", "
    "COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, "
    "COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", T.NOME, ";
// The joins to TABCATEC and TABSUBFUNCAO repeat kCabeca's COALESCE expressions, so the names
// fetched belong to the same codes that are selected.
const char* const kJuncoes =
    " FROM CONDIA_TCE P LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO V    ON "
    "V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN DESDIS D       ON D.FICHA     = "
    "P.FICHA_DES LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP LEFT JOIN TABCATEC T     ON T.CATEC     = "
    "COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = "
    "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) ";
// The ten columns of kCabeca: FUNCAO, SUBFUNCAO, FUNCAONOME, FONGRUPO, FONGRUPODESC, VINGRUPO,
// VINCODIGO, VINCODIGONOME, CATEC and NOME. The stage sum is the eleventh.
const char* const kGroupBy = "GROUP BY 1,2,3,4,5,6,7,8,9,10 ";
// Orders by FUNCAO, SUBFUNCAO, FUNCAONOME, FONGRUPODESC, VINGRUPO and VINCODIGONOME.
const char* const kOrderBy = "ORDER BY 1,2,3,5,6,8";

// Appropriations are debit minus credit, the expense stages credit minus debit.
struct Estagio {
    const char* campo;  // the dataset field and the result column
    // The aggregate expression, with its alias equal to campo. COALESCE turns a NULL difference
    // into 0.
    const char* valor;
};
// Sets the order of the SELECT columns in descritorQ3. Each ParteQ3::wheres array follows the same
// order.
const Estagio kEstagios[] = {
    {"INICIAL", "CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"INICIAL\""},
    {"ATUALIZADO", "CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"ATUALIZADO\""},
    {"EMPENHADO", "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"EMPENHADO\""},
    {"LIQUIDADO", "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"LIQUIDADO\""},
    {"PAGO", "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"PAGO\""},
};

// The WHERE fragments. A fragment followed by ' in the composition loses its final blank.
const char* const WH_INICIAL = "WHERE (P.BALCO LIKE '5221100%')   AND (P.DATAE <= ";
// Takes every '5221%' account except those under '52213%'.
const char* const WH_ATUALIZADO = "WHERE (P.BALCO LIKE '5221%') AND (NOT P.BALCO LIKE '52213%')   AND (P.DATAE <= ";
const char* const WH_EMPENHADO = "WHERE (P.BALCO LIKE '62213%')   AND (P.DATAE <= ";
// The paid prefix '6221304%' is also one of the two liquidated prefixes, so paid rows are a subset
// of liquidated rows.
const char* const WH_LIQUIDADO = "WHERE ((P.BALCO LIKE '6221303%') OR (P.BALCO LIKE '6221304%'))   AND (P.DATAE <= ";
const char* const WH_PAGO = "WHERE (P.BALCO LIKE '6221304%')   AND (P.DATAE <= ";
// A marker, not SQL. monta puts DataFinalSQL + ") " in its place, which closes the "(P.DATAE <= "
// that each head leaves open.
const char* const WH_DATA = nullptr;  // DataFinalSQL + ") "
// Compares against the number 12, not a quoted text.
const char* const WH_FUNCAO = "  AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 12) ";
// Opens an extra parenthesis that only WH_SUB368 closes. The two must appear together and in this
// order: 361 <= sub-function <= 368.
const char* const WH_SUB361 = "  AND ((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= 361) ";
const char* const WH_SUB368 = "  AND (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) <= 368)) ";
// Like WH_SUB361/WH_SUB368, this pair shares one parenthesis, giving sub-function = 122 OR
// sub-function = 306.
const char* const WH_SUB122 = "  AND ((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) = 122) ";
const char* const WH_SUB306 = "    OR (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) = 306)) ";
const char* const WH_VINGRUPO = "  AND (P.VINGRUPO LIKE '2%') ";
// Has no trailing blank, and every list that uses it puts it last.
const char* const WH_FONGRUPO = "  AND (P.FONGRUPO NOT LIKE '9%')";

// texto is nullptr only for WH_DATA. By default the fragment is appended exactly as written.
struct Fragmento {
    const char* texto;  // WH_DATA: the end date
    bool semBrancoFinal = false;
};
// Marks a fragment whose one trailing blank monta drops.
constexpr Fragmento sem(const char* t) { return {t, true}; }

struct ParteQ3 {
    int quadro;
    int seq;
    const char* titulo;
    std::vector<Fragmento> wheres[5];  // in the order of kEstagios
};

// Only the expense stages are limited to linkage groups 2xx.
const ParteQ3 kPartes[] = {
    {1, 1, "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO",
     {{{WH_INICIAL}, {WH_DATA}, {WH_FUNCAO}, {WH_SUB361}, {WH_SUB368}},
      {{WH_ATUALIZADO}, {WH_DATA}, {WH_FUNCAO}, {WH_SUB361}, {WH_SUB368}},
      {{WH_EMPENHADO}, {WH_DATA}, sem(WH_FUNCAO), sem(WH_SUB361), {WH_SUB368}, {WH_VINGRUPO}},
      {{WH_LIQUIDADO}, {WH_DATA}, sem(WH_FUNCAO), sem(WH_SUB361), sem(WH_SUB368), {WH_VINGRUPO}},
      {{WH_PAGO}, {WH_DATA}, sem(WH_FUNCAO), sem(WH_SUB361), sem(WH_SUB368), {WH_VINGRUPO}}}},
    {2, 3, "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES ATÍPICAS DE EDUCAÇÃO",
     {{{WH_INICIAL}, {WH_DATA}, {WH_FUNCAO}, {WH_SUB122}, {WH_SUB306}, {WH_FONGRUPO}},
      {{WH_ATUALIZADO}, {WH_DATA}, {WH_FUNCAO}, {WH_SUB122}, {WH_SUB306}, {WH_FONGRUPO}},
      {{WH_EMPENHADO}, {WH_DATA}, sem(WH_FUNCAO), {WH_SUB122}, {WH_SUB306}, {WH_VINGRUPO}, {WH_FONGRUPO}},
      {{WH_LIQUIDADO}, {WH_DATA}, sem(WH_FUNCAO), {WH_SUB122}, {WH_SUB306}, {WH_VINGRUPO}, {WH_FONGRUPO}},
      {{WH_PAGO}, {WH_DATA}, sem(WH_FUNCAO), {WH_SUB122}, {WH_SUB306}, {WH_VINGRUPO}, {WH_FONGRUPO}}}},
};

// Column lengths here limit what the copied values can hold, for example 13 characters for CATEC.
const CampoLayout kLayoutQuadro3[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"SEQ", ds::FieldType::Integer},
    {"FUNCAO", ds::FieldType::String, 3},
    {"SUBFUNCAO", ds::FieldType::String, 3},
    {"FUNCAONOME", ds::FieldType::String, 70},
    {"TITULO", ds::FieldType::String, 255},
    {"FONGRUPO", ds::FieldType::String, 3},
    {"FONGRUPODESC", ds::FieldType::String, 70},
    {"VINGRUPO", ds::FieldType::String, 3},
    {"VINCODIGO", ds::FieldType::String, 3},
    {"VINCODIGONOME", ds::FieldType::String, 70},
    {"CATEC", ds::FieldType::String, 13},
    {"NOME", ds::FieldType::String, 60},
    {"INICIAL", ds::FieldType::Float},
    {"ATUALIZADO", ds::FieldType::Float},
    {"EMPENHADO", ds::FieldType::Float},
    {"LIQUIDADO", ds::FieldType::Float},
    {"PAGO", ds::FieldType::Float},
};

// ---------------------------------------------------------------------------------------------

const DescritorLinhas& descritorQ3()
{
    // Built once, on the first call, and then shared.
    static const DescritorLinhas d = [] {
        DescritorLinhas r;
        r.nome = QStringLiteral("Quadro 3");
        RegraParte parte;
        // Rows with the same function, sub-function, source group, linkage and category are one
        // row. The other stages update it instead of adding rows.
        parte.chave = {"FUNCAO", "SUBFUNCAO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CATEC"};
        for (const char* campo : {"FUNCAO", "SUBFUNCAO", "FUNCAONOME", "FONGRUPO", "FONGRUPODESC", "VINGRUPO",
                                  "VINCODIGO", "VINCODIGONOME", "CATEC", "NOME"})
            parte.copias.push_back({texto(campo), texto(campo)});
        parte.groupBy = texto(kGroupBy);
        parte.orderBy = texto(kOrderBy);
        // Parts 1 to 4 all get the same rule.
        r.partes = {{1, parte}, {2, parte}, {3, parte}, {4, parte}};
        // One column per stage, in kEstagios order. The result column and the dataset field share
        // the stage name.
        for (const Estagio& e : kEstagios)
            r.colunas.push_back({texto(kCabeca) + texto(e.valor) + texto(kJuncoes), texto(e.campo), texto(e.campo)});
        // No heading rows: an empty WHERE skips its stage, the first one's included.
        r.primeiroVazio = PrimeiroWhereVazio::PulaColuna;
        return r;
    }();
    return d;
}

// Joins the fragments in order. For example, {WH_PAGO}, {WH_DATA}, sem(WH_FUNCAO), … gives "WHERE
// (P.BALCO LIKE '6221304%')   AND (P.DATAE <= '31.03.2013') " + "… = 12)" + "  AND ((…". An empty
// list gives an empty text.
QString monta(const std::vector<Fragmento>& fragmentos)
{
    QString w;
    for (const Fragmento& f : fragmentos) {
        if (!f.texto) {
            // DataFinalSQL is read at each call, so the WHERE texts take the end date that is
            // current when GeraQuadro runs.
            w += TEnsinoQ3::DataFinalSQL + QStringLiteral(") ");
            continue;
        }
        QString t = texto(f.texto);
        // Removes at most one blank, and only when the text ends with one. Without a trailing
        // blank the fragment is left whole.
        if (f.semBrancoFinal && t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        w += t;
    }
    return w;
}

}  // namespace

const Layout TEnsinoQ3::LayoutQuadro3{kLayoutQuadro3};

// The five WHERE texts are passed in kEstagios order.
void TEnsinoQ3::InsereLinhas(int quadro, int seq, const QString& titulo, const QString& whereInicial,
                             const QString& whereAtualizado, const QString& whereEmpenhado,
                             const QString& whereLiquidado, const QString& wherePago, ds::Dataset& cds)
{
    ::InsereLinhas(descritorQ3(), quadro, seq, titulo, {whereInicial, whereAtualizado, whereEmpenhado, whereLiquidado, wherePago}, DivisorUnidade, cds);
}

void TEnsinoQ3::GeraQuadro(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutQuadro3);
    // Every part's five WHERE texts are rebuilt on each run, because monta reads the current end
    // date.
    for (const ParteQ3& p : kPartes)
        InsereLinhas(p.quadro, p.seq, texto(p.titulo), monta(p.wheres[0]), monta(p.wheres[1]), monta(p.wheres[2]),
                     monta(p.wheres[3]), monta(p.wheres[4]), CDS);
    // SEQ is left out here, unlike Table 2, and QUADRO comes first.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC"));
    CDS.open();
}
