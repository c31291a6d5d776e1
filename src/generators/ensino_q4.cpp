#include "generators/ensino_q4.h"

#include <QStringList>

#include "generators/insere_linhas.h"
#include "platform/app_error.h"
#include "shell/core/funcoes.h"

// ---------------------------------------------------------------------------------------------
// The table's texts. Every blank counts.
// ---------------------------------------------------------------------------------------------
namespace {

// Quadro 1 takes the linkage of the bank account's register entry first, quadro 2 the journal
// row's. Line 6 takes the source group from the register entry, line 7 from the journal row.
const char* const kS1B =
    "SELECT P.UG, E.NOME, E.ADM, COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, "
    "CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"SALDO\""
    " FROM CONDIA_TCE P "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, P.VINCODIGO,'000') "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
// Quadro 1 inflows are debits and its outflows (kS1O) credits, matching its balance brought
// forward of debit minus credit.
const char* const kS1I =
    "SELECT     P.UG, E.NOME, E.ADM,     COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AS \"VINGRUPO\",     COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\",     V.VINCODIGONOME,     C.BANCO, C.AGENCIA, P.CONTA, C.RECUR,     "
    "CAST(COALESCE(SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"ENTRADAS\""
    " FROM CONDIA_TCE P     "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA     "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO     "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, P.VINCODIGO,'000')     "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
const char* const kS1O =
    "SELECT     P.UG, E.NOME, E.ADM,     COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AS \"VINGRUPO\",     COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\",     V.VINCODIGONOME,     C.BANCO, C.AGENCIA, P.CONTA, C.RECUR,     "
    "CAST(COALESCE(SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"SAIDAS\""
    " FROM CONDIA_TCE P     "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA     "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO     "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, P.VINCODIGO,'000')     "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
const char* const kS6B =
    "SELECT P.UG, E.NOME, E.ADM, C.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO, C.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, "
    "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"SALDO\""
    " FROM CONDIA_TCE P   "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA   "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = C.FONGRUPO   "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(P.VINCODIGO, C.VINCODIGO,'000')   "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
const char* const kS6I =
    "SELECT     P.UG, E.NOME, E.ADM, C.FONGRUPO, F.FONGRUPODESC,     COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AS \"VINGRUPO\",     COALESCE(P.VINCODIGO, C.VINCODIGO,'000') AS \"VINCODIGO\",     V.VINCODIGONOME,     C.BANCO, C.AGENCIA, P.CONTA, C.RECUR,     "
    "CAST(COALESCE(SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"ENTRADAS\""
    " FROM CONDIA_TCE P     "
    "LEFT JOIN DESCON C      ON C.CONTA     = P.CONTA     "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = C.FONGRUPO     "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(P.VINCODIGO, C.VINCODIGO,'000')     "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
const char* const kS6O =
    "SELECT     P.UG, E.NOME, E.ADM, C.FONGRUPO, F.FONGRUPODESC,     COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AS \"VINGRUPO\",     COALESCE(P.VINCODIGO, C.VINCODIGO,'000') AS \"VINCODIGO\",     V.VINCODIGONOME,     C.BANCO, C.AGENCIA, P.CONTA, C.RECUR,     "
    "CAST(COALESCE(SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"SAIDAS\""
    " FROM CONDIA_TCE P     "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA     "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = C.FONGRUPO     "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(P.VINCODIGO, C.VINCODIGO,'000')     "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
// Line 7's inflows are credits and its outflows debits, as on line 6: its balance brought
// forward is credit minus debit too, so that the closing balance adds like with like.
const char* const kS7B =
    "SELECT P.UG, E.NOME, E.ADM, P.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO, C.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, "
    "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"SALDO\""
    " FROM CONDIA_TCE P   "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA   "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO   "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(P.VINCODIGO, C.VINCODIGO,'000')   "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
// The same columns as kS6I, except that FONGRUPO and its name come from the journal row.
const char* const kS7I =
    "SELECT P.UG, E.NOME, E.ADM, P.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO, C.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, "
    "CAST(COALESCE(SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"ENTRADAS\""
    " FROM CONDIA_TCE P   "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA   "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO   "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(P.VINCODIGO, C.VINCODIGO,'000')   "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";
const char* const kS7O =
    "SELECT P.UG, E.NOME, E.ADM, P.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO, C.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, "
    "CAST(COALESCE(SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"SAIDAS\""
    " FROM CONDIA_TCE P   "
    "LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA   "
    "LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO   "
    "LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(P.VINGRUPO, C.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(P.VINCODIGO, C.VINCODIGO,'000')   "
    "LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ";

// The WHERE fragments: a head, the end date, then the extras of the line.
const char* const B1 = "WHERE (P.BALCO LIKE '1111101%')  AND (P.IE <= 3)  AND (P.DATAE <= ";
// Each balance head has a movement twin that differs only in P.IE: B* takes P.IE <= 3 and M* takes
// 3 < P.IE < 33. Every head ends in an open "(P.DATAE <= " that GeraQuadro closes.
const char* const M1 = "WHERE (P.BALCO LIKE '1111101%')  AND (P.IE > 3 AND P.IE < 33)  AND (P.DATAE <= ";
// The two BALCO prefixes are inside one outer parenthesis, so the OR does not escape the AND
// chain.
const char* const B2 =
    "WHERE ((P.BALCO LIKE '111110200%') OR (P.BALCO LIKE '1111106%'))  AND (P.IE <= 3)  AND (P.DATAE <= ";
const char* const M2 =
    "WHERE ((P.BALCO LIKE '111110200%') OR (P.BALCO LIKE '1111106%'))  AND (P.IE > 3 AND P.IE < 33)  AND (P.DATAE <= ";
const char* const B3 = "WHERE (P.BALCO LIKE '111110401%')  AND (P.IE <= 3)  AND (P.DATAE <= ";
const char* const M3 = "WHERE (P.BALCO LIKE '111110401%')  AND (P.IE > 3 AND P.IE < 33)  AND (P.DATAE <= ";
const char* const B4 = "WHERE (P.BALCO LIKE '111110402%')  AND (P.IE <= 3)  AND (P.DATAE <= ";
const char* const M4 = "WHERE (P.BALCO LIKE '111110402%')  AND (P.IE > 3 AND P.IE < 33)  AND (P.DATAE <= ";
const char* const B5 = "WHERE (P.BALCO LIKE '111110409%')  AND (P.IE <= 3)  AND (P.DATAE <= ";
const char* const M5 = "WHERE (P.BALCO LIKE '111110409%')  AND (P.IE > 3 AND P.IE < 33)  AND (P.DATAE <= ";
const char* const B6 = "WHERE (P.BALCO LIKE '89211%')  AND (P.IE <= 3)  AND (P.DATAE <= ";
const char* const M6 = "WHERE (P.BALCO LIKE '89211%')  AND (P.IE > 3 AND P.IE < 33)  AND (P.DATAE <= ";
const char* const B7 = "WHERE (P.BALCO LIKE '89211%')   AND (P.IE <= 3)   AND (P.DATAE <= ";
const char* const M7 = "WHERE (P.BALCO LIKE '89211%')   AND (P.IE > 3 AND P.IE < 33)   AND (P.DATAE <= ";
// Checks the register entry's linkage first, as quadro 1's SELECT texts do.
const char* const VC = " AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ";
const char* const NOT200 =
    " AND ( NOT ((COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '200%') and (COALESCE(C.VINCODIGO, P.VINCODIGO) LIKE "
    "'003%'))) ";
const char* const VP = " AND (COALESCE(P.VINGRUPO, C.VINGRUPO) LIKE '2%') ";
const char* const FY = "  AND (P.FONGRUPO IN ('01','02','03','04','05','07')) ";
// The same condition as VC, with one more leading blank.
const char* const VC2 = "  AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ";
const char* const FA = "  AND (P.FONGRUPO IN ('91','92','93','94','95','97')) ";
// Fills the second extras slot on lines that need only one condition.
const char* const NADA = "";

// One row of the table, with the WHERE heads, the conditions appended after the date and the three
// SELECT texts.
struct LinhaQ4 {
    int quadro;
    int seq;
    const char* grupo;
    const char* titulo;
    const char* cabecaSaldo;
    const char* cabecaMovimento;
    // Both are appended after the end date to the balance head and to the movement head.
    const char* extras[2];
    const char* selects[3];  // balance, inflows, outflows
};

// The movement text serves both the inflow and the outflow query.
const LinhaQ4 kLinhas[] = {
    {1, 1, "DISPONIBILIDADES", "CAIXA", B1, M1, {VC, NADA}, {kS1B, kS1I, kS1O}},
    {1, 2, "DISPONIBILIDADES", "BANCOS", B2, M2, {VC, NOT200}, {kS1B, kS1I, kS1O}},
    {1, 3, "APLICAÇÕES FINANCEIRAS", "POUPANÇA", B3, M3, {VC, NADA}, {kS1B, kS1I, kS1O}},
    {1, 4, "APLICAÇÕES FINANCEIRAS", "FUNDO DE APLICAÇÃO FINANCEIRA", B4, M4, {VC, NADA}, {kS1B, kS1I, kS1O}},
    {1, 5, "APLICAÇÕES FINANCEIRAS", "OUTRAS APLICAÇÕES", B5, M5, {VC, NADA}, {kS1B, kS1I, kS1O}},
    {2, 6, "DO EXERCÍCIO", "", B6, M6, {VP, FY}, {kS6B, kS6I, kS6O}},
    {2, 7, "DE EXERCÍCIOS ANTERIORES", "", B7, M7, {VC2, FA}, {kS7B, kS7I, kS7O}},
};

// NOMEEMPRESA is filled from NOME, CONTANOME from RECUR and SALDO_ANT from SALDO, as regraParte
// and descritorQ4 map them. SALDO and TIPO are computed by recalculaSaldos.
const CampoLayout kLayoutQuadro4[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"SEQ", ds::FieldType::Integer},
    {"ADM", ds::FieldType::String, 3},
    {"FONGRUPO", ds::FieldType::String, 3},
    {"FONGRUPODESC", ds::FieldType::String, 70},
    {"UG", ds::FieldType::Integer},
    {"NOMEEMPRESA", ds::FieldType::String, 80},
    {"GRUPO", ds::FieldType::String, 60},
    {"TITULO", ds::FieldType::String, 255},
    {"VINGRUPO", ds::FieldType::String, 3},
    {"VINCODIGO", ds::FieldType::String, 3},
    {"VINCODIGONOME", ds::FieldType::String, 70},
    {"BANCO", ds::FieldType::String, 3},
    {"AGENCIA", ds::FieldType::String, 6},
    {"CONTA", ds::FieldType::String, 12},
    {"CONTANOME", ds::FieldType::String, 16},
    {"SALDO_ANT", ds::FieldType::Float},
    {"ENTRADAS", ds::FieldType::Float},
    {"SAIDAS", ds::FieldType::Float},
    {"SALDO", ds::FieldType::Float},
    {"TIPO", ds::FieldType::String, 3},
    {"TIPOANT", ds::FieldType::String, 3},
};

// ---------------------------------------------------------------------------------------------

RegraParte regraParte(bool comFonte)
{
    // GRUPO and TITULO come from the line's texts and not from the query. They keep rows of
    // different lines apart.
    RegraParte r;
    r.chave = {"GRUPO", "TITULO", "UG", "ADM"};
    // Only quadro 2's SELECT texts return FONGRUPO, so only its key and copies use it.
    if (comFonte)
        r.chave << "FONGRUPO";
    r.chave << "VINGRUPO" << "VINCODIGO" << "CONTA";
    r.copias = {{"ADM", "ADM"}, {"UG", "UG"}, {"NOMEEMPRESA", "NOME"}};
    if (comFonte)
        r.copias.insert(r.copias.end(), {{"FONGRUPO", "FONGRUPO"}, {"FONGRUPODESC", "FONGRUPODESC"}});
    for (const char* campo : {"VINGRUPO", "VINCODIGO", "VINCODIGONOME", "BANCO", "AGENCIA", "CONTA"})
        r.copias.push_back({texto(campo), texto(campo)});
    // The account's RECUR goes into CONTANOME.
    r.copias.push_back({"CONTANOME", "RECUR"});
    // Counts the non-aggregate columns: 10 for the kS1 texts and 12 for kS6 and kS7.
    r.groupBy = comFonte ? "GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12 " : "GROUP BY 1,2,3,4,5,6,7,8,9,10 ";
    // Without a source group this orders by UG, ADM, VINGRUPO, VINCODIGO, BANCO. With one it
    // orders by UG, ADM, FONGRUPO, FONGRUPODESC, VINGRUPO.
    r.orderBy = comFonte ? "ORDER BY 1,3,4,5,6" : "ORDER BY 1,3,4,5,7";
    return r;
}

const DescritorLinhas& descritorQ4()
{
    // Built once, on the first call, and then shared.
    static const DescritorLinhas d = [] {
        DescritorLinhas r;
        r.nome = QStringLiteral("Quadro 4");
        // Part 1 is for quadro 1 and part 2 for quadro 2, matching the quadro numbers in kLinhas.
        r.partes = {{1, regraParte(false)}, {2, regraParte(true)}};
        // Each line brings its own SELECT texts.
        r.colunas = {{QString(), "SALDO", "SALDO_ANT"}, {QString(), "ENTRADAS", "ENTRADAS"}, {QString(), "SAIDAS", "SAIDAS"}};
        r.primeiroVazio = PrimeiroWhereVazio::PulaColuna;
        // A row that the inflows append keeps an empty SAIDAS until the outflows set it.
        r.zeraPosteriores = false;
        // TIPOANT on the brought-forward sum as the database gives it, before the unit and the
        // rounding; a row that the movements append has no balance brought forward.
        r.completaLinha = [](ValoresLinha& v, const ds::Dataset& resultado, int coluna) {
            const bool devedor = coluna == 0 && resultado.fieldByName(QStringLiteral("SALDO")).asFloat() > 0;
            v.define(QStringLiteral("TIPOANT"), devedor ? QStringLiteral("D") : QStringLiteral("C"));
        };
        return r;
    }();
    return d;
}

// A linear search by seq. Each seq in kLinhas is unique (1 to 7), so the first match is the only
// one.
const LinhaQ4& linhaDe(int seq)
{
    for (const LinhaQ4& l : kLinhas) {
        if (l.seq == seq)
            return l;
    }
    // A seq with no entry has no SELECT texts, so it raises AppError instead of running a query.
    throw platform::AppError(QStringLiteral("Linha %1 desconhecida no quadro 4.").arg(seq));
}

// SALDO and TIPO of the rows of line `seq`. The rows of earlier lines keep theirs: no later
// line can reach them, since GRUPO and TITULO are in every key.
void recalculaSaldos(ds::Dataset& cds, int seq)
{
    // The field references are looked up once and used for every row in the loop.
    ds::Field& fSeq = cds.fieldByName(QStringLiteral("SEQ"));
    ds::Field& anterior = cds.fieldByName(QStringLiteral("SALDO_ANT"));
    ds::Field& entradas = cds.fieldByName(QStringLiteral("ENTRADAS"));
    ds::Field& saidas = cds.fieldByName(QStringLiteral("SAIDAS"));
    ds::Field& saldo = cds.fieldByName(QStringLiteral("SALDO"));
    ds::Field& tipo = cds.fieldByName(QStringLiteral("TIPO"));
    for (cds.first(); !cds.eof(); cds.next()) {
        // Walks the whole dataset but touches only rows of this line.
        if (fSeq.asInteger() != seq)
            continue;
        // A row that one query added and another never matched keeps an empty value, since
        // zeraPosteriores is false. For example, an account with inflows but no outflows leaves
        // SAIDAS empty, and this raises AppError naming the account.
        for (const ds::Field* f : {&anterior, &entradas, &saidas}) {
            if (f->isNull())
                throw platform::AppError(
                    QStringLiteral("Quadro 4, linha %1: a conta '%2' ficou sem valor em %3; o saldo não pode ser calculado.")
                        .arg(seq)
                        .arg(cds.fieldByName(QStringLiteral("CONTA")).asString(), f->fieldName()));
        }
        // For example, 100.00 + 50.25 − 30.10 gives 120.15 and TIPO "D". A result of 0 or below
        // gives "C".
        const double valor = Arredonda(anterior.asFloat() + entradas.asFloat() - saidas.asFloat(), 2);
        // Each row is edited and posted on its own before the cursor moves.
        cds.edit();
        saldo.setAsFloat(valor);
        tipo.setAsString(valor > 0 ? QStringLiteral("D") : QStringLiteral("C"));
        cds.post();
    }
}

}  // namespace

const Layout TEnsinoQ4::LayoutQuadro4{kLayoutQuadro4};
const char* const TEnsinoQ4::ArquivoSnapshot = "QUORVELQ4.XML";

// The SELECT texts come from linhaDe(seq), so seq must be one of kLinhas. After the shared insert,
// only this line's balances are recalculated.
void TEnsinoQ4::InsereLinhas(int quadro, int seq, const QString& grupo, const QString& titulo,
                             const QString& whereSaldo, const QString& whereEntradas,
                             const QString& whereSaidas, ds::Dataset& cds)
{
    const LinhaQ4& l = linhaDe(seq);
    LinhaQuadro linha;
    linha.quadro = quadro;
    linha.seq = seq;
    // Written on every row of the line. They are part of every key, so no other line can merge
    // into these rows.
    linha.textos = {{QStringLiteral("GRUPO"), grupo}, {QStringLiteral("TITULO"), titulo}};
    linha.wheres = {whereSaldo, whereEntradas, whereSaidas};
    // In the order balance, inflows, outflows, matching wheres and descritorQ4's columns.
    linha.selects = {texto(l.selects[0]), texto(l.selects[1]), texto(l.selects[2])};
    ::InsereLinhas(descritorQ4(), linha, DivisorUnidade, cds);
    // Runs after all three queries of the line, so SALDO_ANT, ENTRADAS and SAIDAS are all in
    // place.
    recalculaSaldos(cds, seq);
}

void TEnsinoQ4::GeraQuadro(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutQuadro4);
    // Taken right after PreparaDataset, before any line is inserted.
    SalvaSnapshot(CDS, QString::fromLatin1(ArquivoSnapshot));
    // Closes each head's open date comparison. B1 + fim + VC gives "… AND (P.DATAE <=
    // '31.03.2013')  AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ".
    const QString fim = DataFinalSQL + QStringLiteral(") ");
    for (const LinhaQ4& l : kLinhas) {
        const QString extras = texto(l.extras[0]) + texto(l.extras[1]);
        const QString saldo = texto(l.cabecaSaldo) + fim + extras;
        const QString movimento = texto(l.cabecaMovimento) + fim + extras;
        // The same movement text is passed twice, once for the inflow query and once for the
        // outflow query.
        InsereLinhas(l.quadro, l.seq, texto(l.grupo), texto(l.titulo), saldo, movimento, movimento, CDS);
    }
    // Set only after all seven lines and their balances are written. UG and ADM come before SEQ.
    CDS.setIndexFieldNames(QStringLiteral("UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO"));
    CDS.open();
}
