/*
 * Fills the Table 2 dataset with four lines of linked revenue, each split into rows by source
 * group, linkage and revenue code. kLinhas holds three WHERE templates for every line. GeraQuadro
 * puts the end date and its month into those templates and passes them, through InsereLinhas, to
 * the shared ::InsereLinhas together with descritorQ2. descritorQ2 pairs each WHERE with the
 * SELECT for the initial forecast, the updated forecast or the collection. The dataset is prepared
 * with LayoutQuadro2 before the first line is inserted, and it is indexed and opened only after
 * the last one.
 */
#include "generators/ensino_q2.h"

#include <QStringList>

#include "generators/insere_linhas.h"
#include "platform/app_error.h"

// ---------------------------------------------------------------------------------------------
// The table's texts. Every blank counts. In the WHERE texts {D} stands for DataFinalSQL and
// {M} for its month, written as a number.
// ---------------------------------------------------------------------------------------------
namespace {

// Starts with " FROM" and ends with a blank, so it sits between the value expression and the WHERE
// text with no extra spacing. RECTAB is matched on the revenue code followed by '00'.
const char* const kJuncoes =
    " FROM CONDIA_TCE P LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO V ON V.VINGRUPO = "
    "P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00') ";
// Ends with ", " so that one of the three value expressions can follow it directly.
const char* const kCampos =
    "SELECT P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, R.NOMRE, ";
// The two forecasts are debit minus credit. The collection below is credit minus debit, so all
// three come out with the same sign.
const char* const kPrevisao = "CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS \"PREVISAO\"";
// The alias is written "ATUALIZAD0" here and in descritorQ2, and the two must stay identical.
const char* const kAtualizada = "CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS \"ATUALIZAD0\"";
const char* const kArrecadacao = "CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\"";
const char* const kGroupBy =
    "GROUP BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, R.NOMRE ";
const char* const kOrderBy =
    "ORDER BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, R.NOMRE";

// The revenue codes of line T1's forecasts.
#define Q2_C1                                                                                              \
    " AND ((P.CODRE LIKE '172135%') OR (P.CODRE LIKE '17610200%') OR (P.CODRE LIKE '17620200%') OR "       \
    "(P.CODRE LIKE '21140100%') OR (P.CODRE LIKE '21230100%') OR "
// Continues Q2_C1, which ends in an open "OR " and an unclosed outer parenthesis. The two macros
// are valid SQL only when used together, C1 first.
#define Q2_C2                                                                                              \
    "      (P.CODRE LIKE '24210200%') OR (P.CODRE LIKE '24220200%') OR (P.CODRE LIKE '24710200%') OR "     \
    "(P.CODRE LIKE '24720200%')) "

// One line of the table. The three WHERE texts may contain {D} and {M}, which GeraQuadro replaces
// before use.
struct LinhaQ2 {
    int quadro;
    int seq;
    const char* titulo;
    const char* previsao;
    const char* atualizada;
    const char* arrecadacao;
};

// seq runs 1 to 4 across both quadros. Only the collection texts limit P.MES to the final month.
// The forecast texts differ only in the BALCO prefix, '52111%' for the initial forecast and '521%'
// for the updated one.
const LinhaQ2 kLinhas[] = {
    // T1: linked transfers except FUNDEB. The updated forecast has no linkage condition; the
    // collection takes every code but 13250105 in those linkage groups.
    {1, 1, "TRANSFERÊNCIAS",
     "WHERE      (P.DATAE <= {D}) "
     " AND (P.BALCO LIKE '52111%') "
     " AND (P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE '26%') " Q2_C1 Q2_C2
     " AND (P.FONGRUPO IN ('02','05')) ",
     "WHERE      (P.DATAE <= {D}) "
     " AND (P.BALCO LIKE '521%') " Q2_C1 Q2_C2
     " AND (P.FONGRUPO IN ('02','05')) ",
     "WHERE (P.DATAE <= {D}) AND (P.BALCO LIKE '6212%')  AND (P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE "
     "'26%' AND P.VINCODIGO NOT LIKE '000%') "
     " AND (P.CODRE NOT LIKE '13250105') AND (P.FONGRUPO IN ('02','05')) AND (P.MES <= {M})  "},
    // A1: financial income on linked resources except FUNDEB.
    {1, 2, "APLICAÇÕES FINANCEIRAS",
     "WHERE (P.DATAE <= {D}) AND (P.BALCO LIKE '52111%') AND (P.FONGRUPO IN ('01','02','05')) AND (P.CODRE LIKE "
     "'13250105') ",
     "WHERE (P.DATAE <= {D}) AND (P.BALCO LIKE '521%') AND (P.FONGRUPO IN ('01','02','05')) AND (P.CODRE LIKE "
     "'13250105') ",
     "WHERE (P.DATAE <= {D}) AND (P.FONGRUPO IN ('01','02','05')) AND (P.BALCO LIKE '6212%') AND (P.CODRE LIKE "
     "'13250105%' OR P.CODRE LIKE '13250201%') AND (P.VINGRUPO NOT LIKE '263%') AND (P.VINGRUPO LIKE '2%')AND "
     "(P.MES <= {M}) "},
    // T2: FUNDEB transfers.
    {2, 3, "TRANSFERÊNCIAS",
     "WHERE (P.DATAE <= {D})  AND (P.BALCO LIKE '52111%') AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
     "'172401%' OR P.CODRE LIKE '172402%') ",
     "WHERE (P.DATAE <= {D})  AND (P.BALCO LIKE '521%')  AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
     "'172401%' OR P.CODRE LIKE '172402%') ",
     "WHERE (P.DATAE <= {D})  AND (P.BALCO LIKE '6212%') AND (P.CODRE LIKE '172401%' OR P.CODRE LIKE '172402%') "
     "AND (P.FONGRUPO IN ('02','05')) AND (P.VINGRUPO LIKE '26%' AND P.VINGRUPO NOT LIKE '263%') AND (P.MES <= "
     "{M}) "},
    // A2: financial income on FUNDEB resources.
    {2, 4, "APLICAÇÕES FINANCEIRAS",
     "WHERE (P.DATAE <= {D})  AND (P.BALCO LIKE '52111%') AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
     "'13250102%') ",
     "WHERE (P.DATAE <= {D})  AND (P.BALCO LIKE '521%')  AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
     "'13250102%') ",
     "WHERE (P.DATAE <= {D})  AND (P.BALCO LIKE '6212%') AND (P.CODRE LIKE '13250102%') AND (P.FONGRUPO IN "
     "('02','05')) AND (P.VINGRUPO LIKE '263%') AND (P.MES <= {M}) "},
};

#undef Q2_C1
#undef Q2_C2

// PREV_INICIAL, PREV_ATUAL and ACUMULADO receive the results PREVISAO, ATUALIZAD0 and ACUMULADO,
// as mapped in descritorQ2.
const CampoLayout kLayoutQuadro2[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"SEQ", ds::FieldType::Integer},
    {"TITULO", ds::FieldType::String, 255},
    {"FONGRUPO", ds::FieldType::String, 3},
    {"FONGRUPODESC", ds::FieldType::String, 70},
    {"VINGRUPO", ds::FieldType::String, 3},
    {"VINCODIGO", ds::FieldType::String, 3},
    {"VINCODIGONOME", ds::FieldType::String, 70},
    {"CODRE", ds::FieldType::String, 13},
    {"NOMRE", ds::FieldType::String, 60},
    {"PREV_INICIAL", ds::FieldType::Float},
    {"PREV_ATUAL", ds::FieldType::Float},
    {"ACUMULADO", ds::FieldType::Float},
};

// ---------------------------------------------------------------------------------------------

const DescritorLinhas& descritorQ2()
{
    // Built once, on the first call, and reused by every later call.
    static const DescritorLinhas d = [] {
        DescritorLinhas r;
        r.nome = QStringLiteral("Quadro 2");
        RegraParte parte;
        // No SEQ in the key: a later line's row whose key stands on an earlier line's row of the
        // same part updates that row, as the audit worksheet shows it.
        parte.chave = {"FONGRUPO", "VINGRUPO", "VINCODIGO", "CODRE"};
        // Each descriptive result column is copied into the dataset field of the same name.
        for (const char* campo : {"FONGRUPO", "FONGRUPODESC", "VINGRUPO", "VINCODIGO", "VINCODIGONOME", "CODRE", "NOMRE"})
            parte.copias.push_back({texto(campo), texto(campo)});
        parte.groupBy = texto(kGroupBy);
        parte.orderBy = texto(kOrderBy);
        // Quadros 1 and 2 share one rule: the same key, copies, GROUP BY and ORDER BY.
        r.partes = {{1, parte}, {2, parte}};
        const QString juncoes = texto(kJuncoes);
        // Each entry holds a full SELECT up to its WHERE, the result column to read and the
        // dataset field to fill. The entries come in the same order as the three WHERE texts that
        // InsereLinhas passes.
        r.colunas = {
            {texto(kCampos) + texto(kPrevisao) + juncoes, QStringLiteral("PREVISAO"), QStringLiteral("PREV_INICIAL")},
            {texto(kCampos) + texto(kAtualizada) + juncoes, QStringLiteral("ATUALIZAD0"), QStringLiteral("PREV_ATUAL")},
            {texto(kCampos) + texto(kArrecadacao) + juncoes, QStringLiteral("ACUMULADO"), QStringLiteral("ACUMULADO")},
        };
        // Table 2 uses LinhaTitulo here, where Tables 3 and 4 use PulaColuna.
        r.primeiroVazio = PrimeiroWhereVazio::LinhaTitulo;
        return r;
    }();
    return d;
}

}  // namespace

const Layout TEnsinoQ2::LayoutQuadro2{kLayoutQuadro2};

// Reads fixed positions, so it relies on DataFinalSQL holding the quote before the day. For
// example, "'31.03.2013'" gives "03", and "03" gives 3.
int TEnsinoQ2::MesFinal()
{
    // Characters 5 and 6 of "'dd.mm.yyyy'".
    const QString digitos = DataFinalSQL.mid(4, 2);
    bool ok = false;
    const int mes = digitos.toInt(&ok);
    // A short string or non-digits (for instance "'3.3.2013'", which gives ".2") raise AppError,
    // so no query runs with a bad month.
    if (!ok || digitos.size() != 2)
        throw platform::AppError(
            QStringLiteral("Data final do período inválida para o quadro 2: %1").arg(DataFinalSQL));
    return mes;
}

// The WHERE texts go in the descriptor's column order: forecast, updated forecast, collection.
void TEnsinoQ2::InsereLinhas(int quadro, int seq, const QString& titulo, const QString& wherePrevisao,
                             const QString& whereAtualizada, const QString& whereArrecadacao,
                             ds::Dataset& cds)
{
    ::InsereLinhas(descritorQ2(), quadro, seq, titulo, {wherePrevisao, whereAtualizada, whereArrecadacao}, DivisorUnidade, cds);
}

void TEnsinoQ2::GeraQuadro(ds::Dataset& CDS, const QString& tipo)
{
    Q_UNUSED(tipo);
    PreparaDataset(CDS, LayoutQuadro2);
    // Written without a leading zero: month "03" becomes "3" in P.MES <= 3.
    const QString mes = QString::number(MesFinal());
    auto where = [&](const char* s) {
        // DataFinalSQL already carries its quotes. "(P.DATAE <= {D})" becomes "(P.DATAE <=
        // '31.03.2013')".
        return texto(s).replace(QLatin1String("{D}"), DataFinalSQL).replace(QLatin1String("{M}"), mes);
    };
    // Lines go in kLinhas order, so a row of a later line can land on an earlier row of the same
    // part that has the same key.
    for (const LinhaQ2& l : kLinhas)
        InsereLinhas(l.quadro, l.seq, texto(l.titulo), where(l.previsao), where(l.atualizada), where(l.arrecadacao),
                     CDS);
    // Set only after every line is inserted, ordering by QUADRO and SEQ first.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE"));
    CDS.open();
}
