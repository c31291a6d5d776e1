#pragma once
// The print run of a table dialog without its windows: everything between the dialog's own
// checks and its report. The dialogs and the dump harness both run tables through here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// What one table contributes to the print run.
struct QuadroRegistrado {
    QString id;            // "1" ... "9", "5.1"
    QStringList datasets;  // the dialog's datasets, in the order `gera` takes them: "cdsQ1"
    // The fields that the generator gives each of those datasets (PreparaDataset), known
    // without running it: what the reports read.
    std::vector<Layout> layouts;
    // Sets or reads the period parameters of the table's generator unit.
    std::function<void(const ParametrosPeriodo&)> defineParametros;
    std::function<ParametrosPeriodo()> parametros;
    // Declares the fields that the dialog gives its datasets before any run (tables 7 and 8).
    std::function<void(std::span<ds::Dataset* const>)> preparaDatasets;
    // The generator operations in the dialog's order, then the dialog's extra steps.
    std::function<void(std::span<ds::Dataset* const>)> gera;
    // Table 1's dialog shows the wait window before the journal check and refreshes the
    // digits-only revenue code of RECTAB after it.
    bool aguardeAntesDaVerificacao = false;
    bool atualizaCodigoReceita = false;
    // Table 5's dialog sets the period parameters only once the wait window is up and its
    // datasets are emptied.
    bool parametrosAposAguarde = false;
};

// A table's datasets as its dialog holds them: named as the registry names them, with the
// fields declared that the dialog gives them before any run. `ponteiros` is what `gera` takes.
struct DatasetsDoQuadro {
    std::vector<std::unique_ptr<ds::Dataset>> donos;
    std::vector<ds::Dataset*> ponteiros;
};
DatasetsDoQuadro CriaDatasets(const QuadroRegistrado& quadro);

// The ten tables in the order of the table list; nullptr for an unknown one.
const QuadroRegistrado* ProcuraQuadro(const QString& id);
QStringList QuadrosRegistrados();

// Which date of the period a refusal is about; none when it is about the entity record's year,
// which no date mends.
enum class DataRecusada { Inicial, Final, Nenhuma };

// The dialog's window side of the print run. The run calls these at the dialog's moments;
// liberaAguarde follows every mostraAguarde, also when the run raises.
class AcompanhamentoImpressao {
public:
    virtual ~AcompanhamentoImpressao() = default;
    virtual void mostraAguarde() {}
    virtual void liberaAguarde() {}
    // The period is refused: show the message (the wait window may be up).
    virtual void recusaPeriodo(const QString& mensagem, DataRecusada data) {}
};

struct PeriodoImpressao {
    QDate inicial;
    QDate final;
    qint32 divisor = 1;  // 1 for "R$1", 1000 for "R$1000"
};

struct RecusaPeriodo {
    QString mensagem;
    DataRecusada data = DataRecusada::Final;
};

enum class ResultadoImpressao { Gerado, PeriodoRecusado };

// The show handler's reading: the year from the entity record (`Mexer`, without the blanks
// that may pad it), stored in the table's generator unit, and the QUADRO2 option into
// TipoQuadro2 ("O" when empty). Returns the year.
QString PreparaExibicao(const QuadroRegistrado& quadro);

// The year that the entity record's text names: four digits, the first not 0; nothing for any
// other text (empty, "abc", "013").
std::optional<int> AnoDoExercicio(const QString& exercicio);

// The period against the financial year `ano`: both dates inside it, the start not after the end.
std::optional<RecusaPeriodo> VerificaExercicio(const PeriodoImpressao& periodo, int ano);

// The journal check: the refusal message, or an empty text when the period passes. The end date
// may not lie in a month after the last entry dated inside the year `ano`, and a year without
// entries refuses every period; entries of other years play no part.
QString VerificaDiario(const QDate& dataFinal, int ano);

// Raises an error naming them when the journal holds entries that the statements, reading up to
// `ate`, would take wrongly: entries dated before the year `ano` (every statement bounds the dates
// from above only, so they would enter every figure), entries without a debit or a credit (a
// group would read as zero), and entries without a date (no statement would read them).
void VerificaLancamentosDoDiario(int ano, const QDate& ate);

// Refreshes RECTAB.CODRENUMERO, the digits of CODRE on which tables 1 and 2 join.
void AtualizaCodigoReceita();

// The print run proper: period and journal checks, table 1's refresh, period parameters,
// emptying the datasets that are open, the generator operations. `datasets` follows
// quadro.datasets.
ResultadoImpressao ExecutaImpressao(const QuadroRegistrado& quadro, std::span<ds::Dataset* const> datasets,
                                    const PeriodoImpressao& periodo, AcompanhamentoImpressao& acompanhamento);

// The texts of the print run.
extern const char* const kMensagemPeriodoRecusado;
extern const char* const kMensagemUltimoLancamento;         // %1 the date of the year's last entry
extern const char* const kMensagemExercicioSemLancamentos;  // %1 the year
extern const char* const kMensagemExercicioInvalido;        // %1 what the entity record holds
extern const char* const kMensagemForaDoExercicio;          // %1, %2 the dates; %3 the year
extern const char* const kMensagemInicioAposFim;            // %1, %2 the dates
extern const char* const kMensagemLancamentosSemValor;      // %1 how many; %2 the last day read
extern const char* const kMensagemLancamentosAnteriores;    // %1 how many; %2 the year
extern const char* const kMensagemLancamentosSemData;       // %1 how many
