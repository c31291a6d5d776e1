// dump-table --ini FILE --table T --end DD/MM/YYYY [--unit 1|1000] [--start DD/MM/YYYY] [--pdf FILE]
//            [--export FILE]...
//
// Runs one table's print run as its dialog would, without windows, and prints each dataset
// that the dialog prints: a line "## NAME", then the dataset as CSV. Each --export writes the
// table's report as the preview's export does, in the format that FILE's extension names (pdf,
// png, jpg, html, xhtml, xlsx, wk1, wq1, rtf, txt, raf, in any case; pictures and web pages one
// file per page); --pdf FILE writes a PDF whatever the name. An existing file is replaced without
// a question, whole or not at all; a name whose bytes are no text in the system's encoding is
// refused.
// Exit status: 0 done, 1 error (bad arguments, an extension that names no format, a file that
// cannot be written, the CSV not written whole to the output, journal entries of an earlier year
// or without an amount), 2 unknown table, 3 print refused
// (an entity-record year that is not a year, a period outside the year, a start after the end,
// or an end past the month of the year's last journal entry).
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "csv_dataset.h"
#include "generators/execucao_quadro.h"
#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "report/export.h"
#include "shell/core/base_dados.h"
#include "tables/exporta_quadro.h"

namespace {

// False, with errno set, when the text did not reach `saida` whole.
bool escreve(FILE* saida, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), saida) == size_t(bytes.size())
           && std::fflush(saida) == 0;
}

void erro(const QString& mensagem)
{
    QString texto = mensagem;
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    escreve(stderr, texto + QLatin1Char('\n'));
}

const char* const kUso = "uso: dump-table --ini ARQUIVO --table T --end DD/MM/AAAA [--unit 1|1000] "
                        "[--start DD/MM/AAAA] [--pdf ARQUIVO] [--export ARQUIVO]...";

struct Exportacao {
    report::ExportFormat formato;
    QString arquivo;
};

struct Argumentos {
    QString ini;
    QString quadro;
    QDate inicial;
    QDate final;
    qint32 divisor = 1;
    std::vector<Exportacao> exportacoes;
};

// The format that the file's extension names, as the preview's format choice offers them.
report::ExportFormat formatoDoArquivo(const QString& arquivo)
{
    if (const report::FormatInfo* f = report::formatOfExtension(QFileInfo(arquivo).suffix()))
        return f->format;
    QStringList extensoes;
    for (const report::FormatInfo& f : report::exportFormats())
        extensoes << f.extension;
    throw platform::AppError(QStringLiteral("Formato desconhecido em --export: '%1' (extensões aceitas: %2).")
                                 .arg(arquivo, extensoes.join(QStringLiteral(", "))));
}

QDate data(const QString& texto, const QString& opcao)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto m = formato.match(texto);
    const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                 : QDate();
    if (!d.isValid())
        throw platform::AppError(QStringLiteral("Data inválida em %1: '%2' (use DD/MM/AAAA).").arg(opcao, texto));
    return d;
}

Argumentos leArgumentos(const QStringList& args)
{
    Argumentos a;
    QString fim, inicio, unidade = QStringLiteral("1");
    for (int i = 1; i < args.size(); ++i) {
        const QString& opcao = args[i];
        static const QStringList conhecidas{QStringLiteral("--ini"),   QStringLiteral("--table"),
                                            QStringLiteral("--end"),   QStringLiteral("--start"),
                                            QStringLiteral("--unit"),  QStringLiteral("--pdf"),
                                            QStringLiteral("--export")};
        if (!conhecidas.contains(opcao))
            throw platform::AppError(QStringLiteral("Opção desconhecida: %1\n").arg(opcao) + QLatin1String(kUso));
        if (i + 1 >= args.size())
            throw platform::AppError(QStringLiteral("Falta o valor de %1.\n").arg(opcao) + QLatin1String(kUso));
        const QString valor = args[++i];
        if (opcao == QLatin1String("--ini"))
            a.ini = valor;
        else if (opcao == QLatin1String("--table"))
            a.quadro = valor;
        else if (opcao == QLatin1String("--end"))
            fim = valor;
        else if (opcao == QLatin1String("--start"))
            inicio = valor;
        else if (opcao == QLatin1String("--unit"))
            unidade = valor;
        else if (opcao == QLatin1String("--pdf"))
            a.exportacoes.push_back({report::ExportFormat::Pdf, valor});
        else
            a.exportacoes.push_back({formatoDoArquivo(valor), valor});
    }
    if (a.ini.isEmpty() || a.quadro.isEmpty() || fim.isEmpty())
        throw platform::AppError(QLatin1String(kUso));
    a.final = data(fim, QStringLiteral("--end"));
    a.inicial = inicio.isEmpty() ? QDate(a.final.year(), 1, 1) : data(inicio, QStringLiteral("--start"));
    if (unidade == QLatin1String("1"))
        a.divisor = 1;
    else if (unidade == QLatin1String("1000"))
        a.divisor = 1000;
    else
        throw platform::AppError(QStringLiteral("Unidade inválida: '%1' (use 1 ou 1000).").arg(unidade));
    return a;
}

// The settings file's folder stands for the program folder, as the program finds its file.
// The driver comes from the harness's own folder: when the settings file's folder does not
// hold it, a temporary folder with a copy of the file and a link to the driver stands in.
QString defineConfiguracao(const QString& ini, QTemporaryDir& temporaria)
{
    const QFileInfo arquivo(ini);
    if (!arquivo.isFile())
        throw platform::AppError(QStringLiteral("Arquivo de configuração não encontrado: %1").arg(ini));
    if (arquivo.fileName().compare(QLatin1String("ZOLV.INI"), Qt::CaseInsensitive) != 0)
        throw platform::AppError(QStringLiteral("O arquivo de configuração deve se chamar ZOLV.INI: %1").arg(ini));

    const QString driver = QString::fromLatin1(platform::kDriverLibrary);
    const QDir pasta = arquivo.absoluteDir();
    const QString proprio = QCoreApplication::applicationDirPath() + QLatin1Char('/') + driver;
    const QFileInfo existente(pasta.filePath(driver));
    if (existente.exists() && existente.canonicalFilePath() == QFileInfo(proprio).canonicalFilePath())
        return pasta.absolutePath() + QLatin1Char('/');

    if (!temporaria.isValid())
        throw platform::AppError(QStringLiteral("Não é possível criar uma pasta temporária."));
    const QDir destino(temporaria.path());
    if (!QFile::copy(arquivo.absoluteFilePath(), destino.filePath(arquivo.fileName()))
        || !QFile::link(proprio, destino.filePath(driver)))
        throw platform::AppError(QStringLiteral("Não é possível preparar a pasta temporária %1.").arg(temporaria.path()));
    return destino.absolutePath() + QLatin1Char('/');
}

class AcompanhamentoTexto : public AcompanhamentoImpressao {
public:
    void recusaPeriodo(const QString& mensagem, DataRecusada) override { erro(mensagem); }
};

int executa(const QStringList& args)
{
    const Argumentos a = leArgumentos(args);
    const QuadroRegistrado* quadro = ProcuraQuadro(a.quadro);
    if (!quadro) {
        erro(QStringLiteral("Quadro desconhecido: %1 (disponíveis: %2)")
                 .arg(a.quadro, QuadrosRegistrados().join(QStringLiteral(", "))));
        return 2;
    }
    QTemporaryDir temporaria;
    platform::setProgramFolder(defineConfiguracao(a.ini, temporaria));

    std::unique_ptr<Tdm> modulo(new Tdm);
    dm = modulo.get();
    struct Libera {
        ~Libera() { dm = nullptr; }
    } libera;
    // A failed probe has said why on stderr: the start ends there, as the program's does.
    if (dm->fimSolicitado())
        return 1;

    const DatasetsDoQuadro criados = CriaDatasets(*quadro);
    const std::vector<ds::Dataset*>& datasets = criados.ponteiros;

    PreparaExibicao(*quadro);
    AcompanhamentoTexto acompanhamento;
    const PeriodoImpressao periodo{a.inicial, a.final, a.divisor};
    if (ExecutaImpressao(*quadro, datasets, periodo, acompanhamento) == ResultadoImpressao::PeriodoRecusado)
        return 3;

    QString saida;
    for (ds::Dataset* cds : datasets)
        saida += QStringLiteral("## ") + cds->name() + QLatin1String("\r\n") + CsvDataset(*cds);
    // The CSV is the tool's result: a write cut short (a full disk, a closed pipe) fails the run.
    if (!escreve(stdout, saida))
        throw platform::AppError(QStringLiteral("Não foi possível escrever a saída: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno))));

    if (!a.exportacoes.empty()) {
        if (VersaoPlanilha.isEmpty())
            VersaoPlanilha = kVersaoPlanilhaPadrao;
        dm->cdsCliente.close();
        dm->cdsCliente.open();
        const tables::ContextoRelatorio contexto{dm->cdsCliente, dm->cdsLogo, a.inicial, a.final, a.divisor,
                                                 VersaoPlanilha};
        for (const Exportacao& e : a.exportacoes)
            tables::ExportaQuadro(a.quadro, datasets, contexto, e.formato, e.arquivo);
    }
    return 0;
}

}  // namespace

bool pedeRelatorio(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--pdf" || QByteArray(argv[i]) == "--export")
            return true;
    return false;
}

int main(int argc, char** argv)
{
    if (const QString recusa = platform::uncarriedName(argc, argv, {"--ini", "--pdf", "--export"}); !recusa.isEmpty()) {
        erro(recusa);
        return 1;
    }
    // Reports are drawn with fonts, which need a GUI application; no window is ever shown.
    std::unique_ptr<QCoreApplication> aplicacao;
    if (pedeRelatorio(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        aplicacao = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        aplicacao = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *aplicacao;
#ifdef SIGPIPE
    // A reader that goes away is a failed write, told and ended with status 1, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Messages of the program (a failed database probe, for one) go to stderr.
    platform::MessageService::setHandler([](const platform::Message& m) {
        erro(m.text);
        return int(platform::MsgOk);
    });
    try {
        return executa(app.arguments());
    } catch (const platform::AppError& e) {
        erro(e.message());
    } catch (const std::exception& e) {
        erro(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
