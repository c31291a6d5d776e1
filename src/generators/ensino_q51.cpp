#include "generators/ensino_q51.h"

#include <QRegularExpression>
#include <QStringList>

#include "fbdriver/db_api.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q5.h"
#include "generators/insere_linhas.h"
#include "platform/app_error.h"
#include "shell/core/base_dados.h"

// ---------------------------------------------------------------------------------------------
// The table's texts. Every blank counts.
// ---------------------------------------------------------------------------------------------
namespace {

const CampoLayout kLayoutValor[] = {
    {"ORDEM", ds::FieldType::Integer},
    {"TITULO", ds::FieldType::String, 80},
    {"VALOR", ds::FieldType::Float},
};

// The balance of earlier years: read up to 31 January of the year, whatever the period. The
// control of the sources has the credit nature, so the balance is credit minus debit, as table
// 4 reads the same account: money left over shows as a positive amount to apply.
const char* const kSaldoAntes =
    "SELECT CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"SALDO\" FROM CONDIA_TCE P WHERE "
    "(P.BALCO LIKE '89211%')   AND (P.CDFUNCAO = 12)   AND (P.DATAE <= '31.01.";
const char* const kSaldoDepois =
    "') "
    "  AND (P.IE <= 3) "
    "  AND (P.VINGRUPO LIKE '250%' OR P.VINGRUPO LIKE '251%' OR P.VINGRUPO LIKE '252%' OR P.VINGRUPO LIKE '253%') ";

// Table 2's financial gains on the FUNDEF linkage.
const char* const kAplicacoes = "QUADRO = 1 AND SEQ = 0002 AND VINGRUPO = '253*'";

struct DespesaQ51 {
    int ordem;
    const char* titulo;
    const char* dotacao;
    const char* estagios;
};
const DespesaQ51 kDespesas[] = {
    {1, "TOTAL", " (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361')",
     " (VINGRUPO = '251*' OR VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') "},
    {2, "MAGISTÉRIO",
     " (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361') AND (CATEC = '3.1.90.11*' OR CATEC = "
     "'3.1.90.13*') ",
     " (VINGRUPO = '251*') "},
    {3, "OUTRAS",
     " (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361*') AND (CATEC <> '3.1.90.11*' AND CATEC <> "
     "'3.1.90.13*') ",
     " (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') "},
};

const char* const kAposentadorias = "(-) Desp.c/ Aposent. (3.1.90.01.00)";
const char* const kPensoes = "(-) Desp.c/ Pensões (3.1.90.03.00)";

struct DeducaoQ51 {
    int ordem;
    const char* subgrupo;
    const char* titulo;
    const char* filtro;
};
const DeducaoQ51 kDeducoes[] = {
    {10, "MAGISTÉRIO", kAposentadorias, " (VINGRUPO = '251*')  AND (CATEC = '3.1.90.01*')"},
    {11, "MAGISTÉRIO", kPensoes, " (VINGRUPO = '251*')  AND (CATEC = '3.1.90.03*')"},
    {20, "OUTRAS", kAposentadorias,
     " (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.01*')"},
    {21, "OUTRAS", kPensoes,
     " (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.03*')"},
};

// Here a row without sub-group holds an empty text, not Null.
const char* const kSemSubgrupo = "";

const LinhaLiquida kLiquidas[] = {
    {30, "DESPESAS LÍQUIDAS", kSemSubgrupo, "TOTAL", "(ORDEM = 1)",
     " (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)"},
    {31, "DESPESAS LÍQUIDAS", kSemSubgrupo, "MAGISTÉRIO", " (ORDEM = 2)", "(ORDEM = 10 OR ORDEM = 11)"},
    {32, "DESPESAS LÍQUIDAS", kSemSubgrupo, "OUTRAS", "(ORDEM = 3)", "(ORDEM = 20 OR ORDEM = 21)"},
};

void insereValor(ds::Dataset& cds, int ordem, const char* titulo, Centavos valor)
{
    cds.append();
    cds.fieldByName(QStringLiteral("ORDEM")).setAsInteger(ordem);
    cds.fieldByName(QStringLiteral("TITULO")).setAsString(texto(titulo));
    cds.fieldByName(QStringLiteral("VALOR")).setAsFloat(EmReais(valor));
    cds.post();
}

// The year goes into the statement's text: only a year of four digits may.
QString exercicio()
{
    static const QRegularExpression ano(QStringLiteral("^[0-9]{4}$"));
    if (!ano.match(TEnsinoQ51::Exercicio).hasMatch())
        throw platform::AppError(
            QStringLiteral("Exercício inválido para o quadro 5.1: '%1'.").arg(TEnsinoQ51::Exercicio));
    return TEnsinoQ51::Exercicio;
}

Centavos saldoExerciciosAnteriores()
{
    const QString sql = texto(kSaldoAntes) + exercicio() + texto(kSaldoDepois);
    ds::Dataset& resultado = dm->cdsClasse;
    resultado.close();
    resultado.setCommandText(sql);
    try {
        resultado.open();
    } catch (const fbdriver::DbError& e) {
        throw fbdriver::DbError(e.message() + QStringLiteral("\r\rInstrução recusada (quadro 5.1):\r") + sql,
                                e.sqlCode(), e.gdsCode());
    }
    resultado.first();
    return EmCentavos(
        ValorUnidade(resultado.fieldByName(QStringLiteral("SALDO")).asFloat(), TEnsinoQ51::DivisorUnidade));
}

}  // namespace

const Layout TEnsinoQ51::LayoutValor{kLayoutValor};

void TEnsinoQ51::GeraQuadroA(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutValor);
    SalvaSnapshot(CDS, QStringLiteral("QUORVELQ51A.XML"));

    const Centavos saldo = saldoExerciciosAnteriores();
    insereValor(CDS, 1, "SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES", saldo);
    // The rounded balance plus the gains as summed, unrounded: part B's percentages are taken of it.
    double total = EmReais(saldo);

    // Table 2 arrives divided by the unit already.
    const auto q2 =
        GeraEmNovoDataset<TEnsinoQ51, TEnsinoQ2>([](ds::Dataset& d) { TEnsinoQ2::GeraQuadro(d, TipoQuadro2); });
    const double aplicacoes = SomaFiltrada(*q2, texto(kAplicacoes), {QStringLiteral("ACUMULADO")})[0];
    insereValor(CDS, 2, "RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO", EmCentavos(aplicacoes));
    total += aplicacoes;
    insereValor(CDS, 3, "TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO", EmCentavos(total));
    TotalAAplicar = total;
    CDS.setIndexFieldNames(QStringLiteral("ORDEM"));
    CDS.open();
}

void TEnsinoQ51::GeraQuadroB(ds::Dataset& CDS)
{
    PreparaDataset(CDS, TEnsinoQ5::LayoutDespesas);
    SalvaSnapshot(CDS, QStringLiteral("QUORVELQ51B.XML"));
    const double base = TotalAAplicar;
    {
        const auto q3 = GeraEmNovoDataset<TEnsinoQ51, TEnsinoQ3>([](ds::Dataset& d) { TEnsinoQ3::GeraQuadro(d); });
        // The appropriation and the expenses of a row are separate selections, not combined.
        for (const DespesaQ51& d : kDespesas) {
            const double dotacao = SomaFiltrada(*q3, texto(d.dotacao), {QStringLiteral("ATUALIZADO")})[0];
            InsereDespesa(CDS, {5, d.ordem, "APLICAÇÃO NO EXERCÍCIO", kSemSubgrupo, d.titulo, dotacao, SomaEstagios(*q3, d.estagios)},
                          base, base);
        }
        for (const DeducaoQ51& d : kDeducoes)
            InsereDespesa(CDS, {5, d.ordem, "DEDUÇÕES", d.subgrupo, d.titulo, std::nullopt, SomaEstagios(*q3, d.filtro)}, 0,
                          base);
    }
    // The net rows read the rounded rows 1 to 21.
    InsereLiquidas(CDS, 5, kLiquidas, base, [](int ordem, const Estagios& liquido) {
        if (ordem == 30)
            EmpenhadoLiquido = liquido.empenhado;
    });
    CDS.open();
}

void TEnsinoQ51::GeraQuadroC(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutValor);
    SalvaSnapshot(CDS, QStringLiteral("QUORVELQ51C.XML"));
    // Not limited: negative when the net commitments exceed the money to apply.
    insereValor(CDS, 1, "SALDO PENDENTE DE APLICAÇÃO", EmCentavos(TotalAAplicar - EmpenhadoLiquido));
    CDS.open();
}
