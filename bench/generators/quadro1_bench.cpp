// The generation of tables 1 to 4, the journal check that every print makes first, and the print
// runs of the composite tables, on sample year databases of about 20 thousand, 200 thousand and
// one million journal entries: wall time, and the share of it spent inside the statements (the
// provider's fill: the server's work and the transfer of the rows) against our own code.
//
// The databases are made once with make-sample-db (next to this program) and kept under
// build/bench-data/diario-N/; the first run with one million entries takes a few minutes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

#include "dataset/sql_provider.h"
#include "generators/ensino_q1.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q4.h"
#include "generators/execucao_quadro.h"
#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/platform_names.h"
#include "shell/core/base_dados.h"
#include "shell/core/leitura_ano.h"

#include <sys/resource.h>

namespace {

int falhas = 0;

// Ends the benchmark with the message on its line of the report (a bare carriage return of the
// program's messages would send the terminal back over the line), and the run with exit code 1,
// so that a benchmark that timed nothing cannot pass for a figure.
void falha(benchmark::State& state, const QString& mensagem)
{
    ++falhas;
    state.SkipWithError(QString(mensagem).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8().constData());
}

// The dialog's side of the print run: the refusal is kept for the report.
class AcompanhamentoBench : public AcompanhamentoImpressao {
public:
    void recusaPeriodo(const QString& mensagem, DataRecusada) override { recusa = mensagem; }
    QString recusa;
};

QString pastaDoPrograma()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2)
           + QLatin1Char('/');
}

// The program folder of a sample: its ZOLV.INI and a link to the driver.
QString amostra(qint64 lancamentos)
{
    const QString pasta = QStringLiteral(QV_BENCH_DATA) + QStringLiteral("diario-%1/").arg(lancamentos);
    const QString bin = pasta + QStringLiteral("bin/");
    if (!QFileInfo::exists(bin + QStringLiteral("ZOLV.INI"))) {
        std::fprintf(stderr, "making the sample database of %lld entries in %s\n", qlonglong(lancamentos),
                     qPrintable(pasta));
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(pastaDoPrograma() + QStringLiteral("make-sample-db"),
                {QStringLiteral("--size"), QString::number(lancamentos), QStringLiteral("--data"),
                 pasta + QStringLiteral("dados"), QStringLiteral("--ini"), bin, QStringLiteral("--force")});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            throw platform::AppError(QStringLiteral("make-sample-db failed for %1 entries").arg(lancamentos));
    }
    const QString driver = bin + QString::fromLatin1(platform::kDriverLibrary);
    if (!QFileInfo::exists(driver))
        QFile::link(pastaDoPrograma() + QString::fromLatin1(platform::kDriverLibrary), driver);
    return bin;
}

// The query channel's provider with a stopwatch around every statement.
class ProvedorCronometrado : public ds::DatasetProvider {
public:
    explicit ProvedorCronometrado(ds::DatasetProvider& sql) : sql_(sql) {}
    void fill(ds::Dataset& target, const QString& commandText) override
    {
        QElapsedTimer t;
        t.start();
        sql_.fill(target, commandText);
        nanos += t.nsecsElapsed();
        ++comandos;
    }
    qint64 nanos = 0;
    qint64 comandos = 0;

private:
    ds::DatasetProvider& sql_;
};

// One table's generation, its period parameters set first.
struct Tabela {
    void (*defineParametros)(const ParametrosPeriodo&);
    void (*gera)(ds::Dataset&);
};
const Tabela kQuadro1{&TEnsinoQ1::defineParametros, &TEnsinoQ1::GeraQuadro};
const Tabela kQuadro2{&TEnsinoQ2::defineParametros, [](ds::Dataset& cds) { TEnsinoQ2::GeraQuadro(cds, TipoQuadro2); }};
const Tabela kQuadro3{&TEnsinoQ3::defineParametros, &TEnsinoQ3::GeraQuadro};
const Tabela kQuadro4{&TEnsinoQ4::defineParametros, &TEnsinoQ4::GeraQuadro};

void Quadro(benchmark::State& state, const Tabela& tabela)
{
    const qint64 lancamentos = state.range(0);
    try {
        platform::setProgramFolder(amostra(lancamentos));
        Tdm modulo;
        dm = &modulo;
        SqlProvider sql([]() -> fbdriver::Connection& { return dm->conexao(); });
        ProvedorCronometrado cronometro(sql);
        dm->cdsClasse.setProvider(&cronometro);
        tabela.defineParametros({QStringLiteral("2013"), QStringLiteral("'01.01.2013'"),
                                 QStringLiteral("'31.12.2013'"), 1});

        qint64 total = 0, dentroSql = 0;
        for (auto _ : state) {
            ds::Dataset cds;
            cronometro.nanos = 0;
            cronometro.comandos = 0;
            QElapsedTimer t;
            t.start();
            tabela.gera(cds);
            total += t.nsecsElapsed();
            dentroSql += cronometro.nanos;
            state.counters["statements"] = double(cronometro.comandos);
            state.counters["rows"] = double(cds.recordCount());
        }
        state.counters["sql_share_pct"] = total ? 100.0 * double(dentroSql) / double(total) : 0;
        state.counters["own_code_ms"] = double(total - dentroSql) / 1e6 / double(state.iterations());
        dm->cdsClasse.setProvider(nullptr);
        dm = nullptr;
    } catch (const platform::AppError& e) {
        dm = nullptr;
        falha(state, e.message());
    }
}

// A whole print run of a table as its dialog makes it (composite tables run the tables they
// build on): wall time, time inside the statements that reached the database, statements the
// run asked for and those that ran, and the process's peak memory so far (run one table per
// process, --benchmark_filter, for a figure of its own).
void Impressao(benchmark::State& state, const char* id)
{
    const qint64 lancamentos = state.range(0);
    const QuadroRegistrado* quadro = ProcuraQuadro(QString::fromLatin1(id));
    if (!quadro) {
        falha(state, QStringLiteral("table not built"));
        return;
    }
    try {
        platform::setProgramFolder(amostra(lancamentos));
        Tdm modulo;
        dm = &modulo;
        qint64 total = 0, dentroSql = 0;
        for (auto _ : state) {
            const DatasetsDoQuadro criados = CriaDatasets(*quadro);
            const std::vector<ds::Dataset*>& datasets = criados.ponteiros;
            PreparaExibicao(*quadro);
            AcompanhamentoBench acompanhamento;
            QElapsedTimer t;
            t.start();
            if (ExecutaImpressao(*quadro, datasets, {QDate(2013, 1, 1), QDate(2013, 12, 31), 1}, acompanhamento)
                == ResultadoImpressao::PeriodoRecusado) {
                falha(state, acompanhamento.recusa);
                break;
            }
            total += t.nsecsElapsed();
            const EstatisticaLeitura e = LeituraDoAno::ultima();
            dentroSql += e.nsNoBanco;
            state.counters["statements"] = e.pedidas;
            state.counters["distinct"] = e.distintas;
        }
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        state.counters["sql_share_pct"] = total ? 100.0 * double(dentroSql) / double(total) : 0;
        state.counters["peak_MiB"] = double(uso.ru_maxrss) / 1024.0;
        dm = nullptr;
    } catch (const platform::AppError& e) {
        dm = nullptr;
        falha(state, e.message());
    }
}

// The journal check that every print makes before any statement: one pass over the year's
// entries up to 31 December, on a journal that passes it.
void VerificacaoDoDiario(benchmark::State& state)
{
    const qint64 lancamentos = state.range(0);
    try {
        platform::setProgramFolder(amostra(lancamentos));
        Tdm modulo;
        dm = &modulo;
        for (auto _ : state)
            VerificaLancamentosDoDiario(2013, QDate(2013, 12, 31));
        dm = nullptr;
    } catch (const platform::AppError& e) {
        dm = nullptr;
        falha(state, e.message());
    }
}

}  // namespace

#define QUADRO_BENCH(nome, tabela)                                                                          \
    BENCHMARK_CAPTURE(Quadro, nome, tabela)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond) \
        ->UseRealTime()->Iterations(5)
QUADRO_BENCH(Quadro1, kQuadro1);
QUADRO_BENCH(Quadro2, kQuadro2);
QUADRO_BENCH(Quadro3, kQuadro3);
QUADRO_BENCH(Quadro4, kQuadro4);

BENCHMARK(VerificacaoDoDiario)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(5);

#define IMPRESSAO_BENCH(nome, id)                                                                           \
    BENCHMARK_CAPTURE(Impressao, nome, id)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond) \
        ->UseRealTime()->Iterations(3)
IMPRESSAO_BENCH(Quadro3, "3");
IMPRESSAO_BENCH(Quadro5, "5");
IMPRESSAO_BENCH(Quadro51, "5.1");
IMPRESSAO_BENCH(Quadro6, "6");
IMPRESSAO_BENCH(Quadro7, "7");
IMPRESSAO_BENCH(Quadro8, "8");
IMPRESSAO_BENCH(Quadro9, "9");

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (falhas)
        std::fprintf(stderr, "%d benchmark(s) ended with an error: no figure for them\n", falhas);
    return falhas ? 1 : 0;
}
