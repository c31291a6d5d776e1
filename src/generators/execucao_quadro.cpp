/*
 * Runs a table's print without its windows. ExecutaImpressao checks the entity's year text
 * (AnoDoExercicio), the period against that year (VerificaExercicio), the journal's last entry
 * (VerificaDiario) and its faulty entries (VerificaLancamentosDoDiario). It then sets the period
 * parameters, empties the open datasets and calls the table's generator. A refused period goes
 * back through AcompanhamentoImpressao::recusaPeriodo with a PeriodoRecusado result, while faulty
 * entries raise AppError. The journal checks and the revenue code refresh share dm->qrAtualiza,
 * each closing and re-setting it first, so none of them may run while another holds it open.
 */
#include "generators/execucao_quadro.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/app_error.h"
#include "platform/br_format.h"
#include "shell/core/base_dados.h"
#include "shell/core/leitura_ano.h"
#include "shell/core/trata_erros.h"

// The texts break lines with '\r', as do the messages that the run builds from them.
const char* const kMensagemPeriodoRecusado =
    "A data final informada para calculo do relatório é maior que a ultima data encontrada nos \r"
    "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \r"
    "efetuar os lançamentos de rotina para o mesmo período!";

// Appended, on a line of their own, to the refusal above: up to when a print is possible.
const char* const kMensagemUltimoLancamento = "(último lançamento do exercício: %1)";
// Takes the place of the last-entry line when the year has no entry at all, since MAX over no rows
// gives Null.
const char* const kMensagemExercicioSemLancamentos = "(o Diário AUDESP não tem lançamentos no exercício de %1)";

const char* const kMensagemExercicioInvalido =
    "O cadastro da entidade traz como exercício (campo MEXER) %1, que não é um ano: o campo deve conter o "
    "exercício financeiro, com quatro algarismos (por exemplo 2013). Nenhum quadro pode ser gerado até que ele "
    "seja corrigido.";

// %3 is used three times, so the single arg(ano) fills the year and both bounds of the allowed
// range.
const char* const kMensagemForaDoExercicio =
    "O período informado (%1 até %2) está fora do exercício de %3: informe datas entre 01/01/%3 e 31/12/%3.";
const char* const kMensagemInicioAposFim =
    "A data inicial informada (%1) é posterior à data final (%2): informe um intervalo válido.";
const char* const kMensagemLancamentosSemValor =
    "O Diário AUDESP contém %1 lançamento(s) sem valor de débito ou de crédito até %2; nenhum valor foi "
    "impresso. Corrija os lançamentos e gere o quadro novamente:";
const char* const kMensagemLancamentosAnteriores =
    "O Diário AUDESP contém %1 lançamento(s) de exercício anterior ao de %2 (datado(s) antes de 01/01/%2), que "
    "entrariam nos valores de todos os quadros; nenhum valor foi impresso. Retire-os do Diário deste exercício, ou "
    "corrija o exercício do cadastro da entidade (campo MEXER), e gere o quadro novamente:";
const char* const kMensagemLancamentosSemData =
    "O Diário AUDESP contém %1 lançamento(s) sem data (campo DATAE vazio), que não entrariam em nenhum quadro; "
    "nenhum valor foi impresso. Corrija os lançamentos e gere o quadro novamente:";

namespace {

// The year's own last entry: one booked early in the next year (or late in the one before) says
// nothing of how far this year's journal has come.
const char* const kUltimoLancamento = "SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE WHERE DATAE BETWEEN ? AND ?";

// Entries that the statements would read wrongly, counted in one pass over what they read (the
// dates up to `ate`): those dated before the year, since every statement bounds the dates from
// above only, and those without a debit or a credit, which a group would sum as zero; and, in the
// same pass, those without a date, which no statement reads at all (the date index serves both
// branches of the OR). An undated entry counts as undated only. Only when there are any are the
// first few of each kind looked up, for the user to find them.
const char* const kContaLancamentosIndevidos =
    "SELECT COALESCE(SUM(IIF(DATAE < ?, 1, 0)), 0) AS ANTERIORES, "
    "COALESCE(SUM(IIF(DATAE IS NOT NULL AND (DEBIT IS NULL OR CREDI IS NULL), 1, 0)), 0) AS SEM_VALOR, "
    "COALESCE(SUM(IIF(DATAE IS NULL, 1, 0)), 0) AS SEM_DATA "
    "FROM CONDIA_TCE WHERE DATAE IS NULL OR (DATAE <= ? AND (DATAE < ? OR DEBIT IS NULL OR CREDI IS NULL))";
// The first five by date, then ID, so that each run of the check shows the same examples.
const char* const kLancamentosAnteriores =
    "SELECT FIRST 5 DATAE, BALCO, DEBIT, CREDI FROM CONDIA_TCE WHERE DATAE < ? ORDER BY DATAE, ID";
const char* const kLancamentosSemValor =
    "SELECT FIRST 5 DATAE, BALCO, DEBIT, CREDI FROM CONDIA_TCE "
    "WHERE DATAE <= ? AND (DEBIT IS NULL OR CREDI IS NULL) ORDER BY DATAE, ID";
// Undated entries have no date to sort by, so ID alone orders them.
const char* const kLancamentosSemData =
    "SELECT FIRST 5 DATAE, BALCO, DEBIT, CREDI FROM CONDIA_TCE WHERE DATAE IS NULL ORDER BY ID";

// Joins the characters of CODRE at positions 1 to 4, 6 to 7, 9 to 10 and 12 to 13, leaving out
// those at 5, 8 and 11. The result is at most ten characters, cast to VARCHAR(13).
const char* const kCodigoReceitaNumerico =
    "CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  "
    "SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))";

// A field typed either Date or timestamp gives its date, with any time dropped. A Null field gives
// an invalid QDate, which callers test with isValid().
QDate dataDoCampo(const ds::Field& campo)
{
    if (campo.isNull())
        return {};
    return campo.dataType() == ds::FieldType::Date ? campo.asDate() : campo.asDateTime().date();
}

// Frees the wait window when the run leaves, however it leaves.
class Aguarde {
public:
    explicit Aguarde(AcompanhamentoImpressao& a) : a_(a) {}
    ~Aguarde()
    {
        // Only a window that was shown is released, so a run refused before mostra() never calls
        // liberaAguarde.
        if (mostrado_)
            a_.liberaAguarde();
    }
    void mostra()
    {
        a_.mostraAguarde();
        // Set after the call, so if mostraAguarde raises, the destructor does not release a window
        // that was never shown.
        mostrado_ = true;
    }

private:
    AcompanhamentoImpressao& a_;
    bool mostrado_ = false;
};

}  // namespace

QString PreparaExibicao(const QuadroRegistrado& quadro)
{
    // Reopening cdsCliente before reading Mexer makes each show read the record anew.
    dm->cdsCliente.close();
    dm->cdsCliente.open();
    // The text is stored as it stands apart from the trimmed blanks. Only AnoDoExercicio, at print
    // time, decides whether it is a year.
    const QString ano = dm->cdsCliente.fieldByName(QStringLiteral("Mexer")).asString().trimmed();
    ParametrosPeriodo p = quadro.parametros();
    p.Exercicio = ano;
    quadro.defineParametros(p);

    const QString opcao = LeIni(QStringLiteral("QUORVEL"), QStringLiteral("QUADRO2"), QString());
    // An absent or empty QUADRO2 entry gives "O"; any other text is stored unchanged.
    TipoQuadro2 = opcao.isEmpty() ? QStringLiteral("O") : opcao;
    return ano;
}

std::optional<int> AnoDoExercicio(const QString& exercicio)
{
    static const QRegularExpression ano(QStringLiteral("^[1-9][0-9]{3}$"));
    // "2013" passes, but "0213", "213" and "20130" give nothing, and so does text with blanks,
    // since the pattern is anchored at both ends.
    if (!ano.match(exercicio).hasMatch())
        return std::nullopt;
    return exercicio.toInt();
}

QString VerificaDiario(const QDate& dataFinal, int ano)
{
    TQuery& q = dm->qrAtualiza;
    q.close();
    q.setSql(QString::fromUtf8(kUltimoLancamento));
    q.open({QDate(ano, 1, 1), QDate(ano, 12, 31)});
    const QDate ultima = dataDoCampo(q.fieldByName(QStringLiteral("DATA")));
    // The refusal always ends in a line break, so the explaining line (no entries, or the last
    // entry's date) follows it on its own line.
    const QString recusa = QString::fromUtf8(kMensagemPeriodoRecusado) + QLatin1Char('\r');
    if (!ultima.isValid())
        return recusa + QString::fromUtf8(kMensagemExercicioSemLancamentos).arg(ano);
    // year*12+month numbers the months in one run across years, so the test compares whole months,
    // not days. With the last entry on 10 March, an end date of 31 March passes and 1 April is
    // refused.
    const auto mes = [](const QDate& d) { return d.year() * 12 + d.month(); };
    if (mes(dataFinal) > mes(ultima))
        return recusa + QString::fromUtf8(kMensagemUltimoLancamento).arg(platform::formatDate(ultima));
    return QString();
}

std::optional<RecusaPeriodo> VerificaExercicio(const PeriodoImpressao& periodo, int ano)
{
    const QString inicial = platform::formatDate(periodo.inicial);
    const QString final = platform::formatDate(periodo.final);
    // One message serves both year refusals; only the date that it points the user to differs.
    const QString fora = QString::fromUtf8(kMensagemForaDoExercicio).arg(inicial, final).arg(ano);
    // The year tests run before the order test, so the order test only ever sees two dates inside
    // the year.
    if (periodo.inicial.year() != ano)
        return RecusaPeriodo{fora, DataRecusada::Inicial};
    if (periodo.final.year() != ano)
        return RecusaPeriodo{fora, DataRecusada::Final};
    if (periodo.inicial > periodo.final)
        return RecusaPeriodo{QString::fromUtf8(kMensagemInicioAposFim).arg(inicial, final), DataRecusada::Inicial};
    return std::nullopt;
}

namespace {

// The first entries that `sql` selects, one line each (date, account, amounts), and how many more
// of the `quantos` there are.
QStringList exemplosDoDiario(const char* sql, const std::vector<fbdriver::Value>& parametros, qint64 quantos)
{
    TQuery& q = dm->qrAtualiza;
    q.close();
    q.setSql(QString::fromUtf8(sql));
    q.open(parametros);
    ds::Dataset& linhas = q.data();
    const auto valor = [](const ds::Field& f, const char* nome) {
        return QString::fromUtf8(nome) + QLatin1Char(' ')
               + (f.isNull() ? QStringLiteral("vazio") : platform::formatFloat(QStringLiteral("#,##0.00"), f.asFloat()));
    };
    QStringList exemplos;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const ds::Field& conta = linhas.fieldByName(QStringLiteral("BALCO"));
        const QDate data = dataDoCampo(linhas.fieldByName(QStringLiteral("DATAE")));
        exemplos << QStringLiteral("%1, conta %2: %3, %4")
                        .arg(data.isValid() ? platform::formatDate(data) : QStringLiteral("(sem data)"),
                             conta.isNull() ? QStringLiteral("(vazia)") : conta.asString().trimmed(),
                             valor(linhas.fieldByName(QStringLiteral("DEBIT")), "débito"),
                             valor(linhas.fieldByName(QStringLiteral("CREDI")), "crédito"));
    }
    // Closed so that qrAtualiza is free for the next example query or the next check.
    q.close();
    // `quantos` comes from the counting pass. With 7 found and 5 listed, the last line reads "...
    // e mais 2.".
    if (quantos > exemplos.size())
        exemplos << QStringLiteral("... e mais %1.").arg(quantos - exemplos.size());
    return exemplos;
}

}  // namespace

void VerificaLancamentosDoDiario(int ano, const QDate& ate)
{
    const QDate inicio(ano, 1, 1);
    TQuery& q = dm->qrAtualiza;
    q.close();
    q.setSql(QString::fromUtf8(kContaLancamentosIndevidos));
    // The markers are bound in the order of the statement: the year's start for ANTERIORES, `ate`
    // as the upper bound, and the year's start again inside the WHERE.
    q.open({inicio, ate, inicio});
    const qint64 anteriores = q.fieldByName(QStringLiteral("ANTERIORES")).asLargeInt();
    const qint64 semValor = q.fieldByName(QStringLiteral("SEM_VALOR")).asLargeInt();
    const qint64 semData = q.fieldByName(QStringLiteral("SEM_DATA")).asLargeInt();
    q.close();
    if (anteriores == 0 && semValor == 0 && semData == 0)
        return;

    QStringList partes;
    // Each kind's example query runs only when its count is positive, so a clean kind costs no
    // extra read.
    if (anteriores > 0)
        partes << QString::fromUtf8(kMensagemLancamentosAnteriores).arg(anteriores).arg(ano) + QLatin1Char('\r')
                      + exemplosDoDiario(kLancamentosAnteriores, {inicio}, anteriores).join(QLatin1Char('\r'));
    if (semValor > 0)
        partes << QString::fromUtf8(kMensagemLancamentosSemValor).arg(semValor).arg(platform::formatDate(ate))
                      + QLatin1Char('\r') + exemplosDoDiario(kLancamentosSemValor, {ate}, semValor).join(QLatin1Char('\r'));
    if (semData > 0)
        partes << QString::fromUtf8(kMensagemLancamentosSemData).arg(semData) + QLatin1Char('\r')
                      + exemplosDoDiario(kLancamentosSemData, {}, semData).join(QLatin1Char('\r'));
    // All three kinds go into one error, separated by blank lines, so a single run names every
    // kind found.
    throw platform::AppError(partes.join(QStringLiteral("\r\r")));
}

void AtualizaCodigoReceita()
{
    // Rows that already hold the right code are left alone: same result, no new versions.
    const QString codigo = QString::fromUtf8(kCodigoReceitaNumerico);
    TQuery& q = dm->qrAtualiza;
    q.close();
    // The same expression is both the new value and the test. IS DISTINCT FROM also counts a Null
    // CODRENUMERO as different, so such rows are filled as well.
    q.setSql(QStringLiteral("UPDATE RECTAB SET RECTAB.CODRENUMERO = ") + codigo
             + QStringLiteral(" WHERE RECTAB.CODRENUMERO IS DISTINCT FROM ") + codigo);
    q.execSql();
}

DatasetsDoQuadro CriaDatasets(const QuadroRegistrado& quadro)
{
    DatasetsDoQuadro d;
    for (const QString& nome : quadro.datasets) {
        // `donos` owns each dataset and `ponteiros` holds the same objects in the same order. The
        // objects live on the heap, so the pointers stay valid while the vector grows and after
        // the struct is returned.
        d.donos.push_back(std::make_unique<ds::Dataset>(nome));
        d.ponteiros.push_back(d.donos.back().get());
    }
    if (quadro.preparaDatasets)
        quadro.preparaDatasets(d.ponteiros);
    return d;
}

ResultadoImpressao ExecutaImpressao(const QuadroRegistrado& quadro, std::span<ds::Dataset* const> datasets,
                                    const PeriodoImpressao& periodo, AcompanhamentoImpressao& acompanhamento)
{
    // `gera` takes the datasets by position, so a count that differs from the registry's list
    // stops the run before anything is read or written.
    if (datasets.size() != size_t(quadro.datasets.size()))
        throw platform::AppError(QStringLiteral("O quadro %1 espera %2 dataset(s).")
                                     .arg(quadro.id)
                                     .arg(quadro.datasets.size()));
    const QString exercicio = quadro.parametros().Exercicio;
    const std::optional<int> ano = AnoDoExercicio(exercicio);
    if (!ano) {
        // The message quotes what MEXER holds, or says that it is empty, so the user sees the
        // value to correct.
        const QString valor = exercicio.isEmpty() ? QStringLiteral("um valor vazio") : u'\'' + exercicio + u'\'';
        acompanhamento.recusaPeriodo(QString::fromUtf8(kMensagemExercicioInvalido).arg(valor), DataRecusada::Nenhuma);
        return ResultadoImpressao::PeriodoRecusado;
    }
    if (const auto recusa = VerificaExercicio(periodo, *ano)) {
        acompanhamento.recusaPeriodo(recusa->mensagem, recusa->data);
        return ResultadoImpressao::PeriodoRecusado;
    }
    // The guard is created before any window is shown, so leaving by a refusal or by a raise from
    // the checks or from `gera` releases a window that is up.
    Aguarde aguarde(acompanhamento);
    if (quadro.aguardeAntesDaVerificacao)
        aguarde.mostra();

    const QString recusa = VerificaDiario(periodo.final, *ano);
    if (!recusa.isEmpty()) {
        acompanhamento.recusaPeriodo(recusa, DataRecusada::Final);
        return ResultadoImpressao::PeriodoRecusado;
    }
    // Up to the last day any statement reads: table 5.1's balance of earlier years (and table 9,
    // which repeats it) reads the opening entries up to 31 January whatever the period.
    VerificaLancamentosDoDiario(*ano, std::max(periodo.final, QDate(*ano, 1, 31)));
    // Runs only after every check has passed, so a refused run changes nothing in RECTAB.
    if (quadro.atualizaCodigoReceita)
        AtualizaCodigoReceita();

    auto defineParametros = [&] {
        ParametrosPeriodo p = quadro.parametros();
        p.DataInicialSQL = DataSQL(periodo.inicial);
        p.DataFinalSQL = DataSQL(periodo.final);
        p.DivisorUnidade = periodo.divisor;
        quadro.defineParametros(p);
    };
    // The parameters are set exactly once: here, before the window and the emptying, or below,
    // after them, when parametrosAposAguarde is set.
    if (!quadro.parametrosAposAguarde)
        defineParametros();

    if (!quadro.aguardeAntesDaVerificacao)
        aguarde.mostra();
    for (ds::Dataset* cds : datasets) {
        // Only open datasets are emptied; a closed one is left as it is for the generator.
        if (cds->isActive())
            cds->emptyDataset();
    }
    if (quadro.parametrosAposAguarde)
        defineParametros();
    LeituraDoAno leitura;
    quadro.gera(datasets);
    return ResultadoImpressao::Gerado;
}
