// The dump harness run as a process on a fixture year database.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "apoio_diario.h"
#include "support/raw_args.h"
#include "support/texto_pdf.h"

namespace {

struct Saida {
    int status = -1;
    QString out, err;
};

Saida dump(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(DUMP_TABLE_PATH), args);
    EXPECT_TRUE(p.waitForFinished(60000)) << "dump-table did not end";
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class DumpTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiarioQuadro1(base);
        base.db().closeAdmin();  // the harness's engine opens the file on its own
        ini = base.db().iniPath();
    }
    BaseDiario base;
    QString ini;
};

TEST_F(DumpTable, Table1AsCsv)
{
    const Saida s = dump({"--ini", ini, "--table", "1", "--end", "31/03/2013"});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    const QString D = "           ";
    const QStringList esperado{
        "## cdsQ1",
        "QUADRO,SEQ,RECEITA,TITULO,PREV_INICIAL,PREV_ATUAL,ACUMULADO",
        "1,1,,A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS,,,",
        "1,2,,    PROPRIOS,1500.00,1650.00,525.50",
        "1,3,,       IMPOSTOS,1000.00,1150.00,355.50",
        "1,4,11120200," + D + "11120200 - Imposto Predial e Territorial Urbano,1000.00,1150.00,280.00",
        "1,4,11130500," + D + "11130500 - ,0.00,0.00,75.50",
        "1,10,,       DÍVIDA ATIVA DE IMPOSTOS,500.00,500.00,120.00",
        "1,11,19311100," + D + "19311100 - Receita da Dívida Ativa do IPTU,500.00,500.00,120.00",
        "1,20,,       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS,0.00,0.00,50.00",
        "1,21,19113800," + D + "19113800 - Multas e Juros de Mora do IPTU,0.00,0.00,40.00",
        "1,21,19131100," + D + "19131100 - Multas da Dívida Ativa do IPTU,0.00,0.00,10.00",
        "1,30,,    TRANSFERÊNCIAS,18000.00,18500.00,5500.45",
        "1,31,,       FEDERAIS,10000.00,10000.00,3000.00",
        "1,32,17210102,\"" + D + "17210102 - Cota-Parte do FPM, \"\"mensal\"\"\",10000.00,10000.00,3000.00",
        "1,40,,       ESTADUAIS,8000.00,8500.00,2500.45",
        "1,41,17220101," + D + "17220101 - Cota-Parte do ICMS,8000.00,8500.00,2500.45",
        "1,50,,TOTAL DE RECEITAS,19500.00,20150.00,6025.95",
        "2,60,,B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB,,,",
        "2,61,,    REDUÇÕES DE TRANSFERÊNCIAS,3600.00,3600.00,-1100.09",
        "2,62,,       FEDERAIS,2000.00,2000.00,-600.00",
        "2,63,17210102,\"" + D + "17210102 - Cota-Parte do FPM, \"\"mensal\"\"\",2000.00,2000.00,-600.00",
        "2,70,,       ESTADUAIS,1600.00,1600.00,-500.09",
        "2,71,17220101," + D + "17220101 - Cota-Parte do ICMS,1600.00,1600.00,-500.09",
    };
    EXPECT_EQ(s.out, esperado.join("\r\n") + "\r\n");
}

TEST_F(DumpTable, UnitOfAThousand)
{
    const Saida s = dump({"--ini", ini, "--table", "1", "--end", "31/03/2013", "--unit", "1000",
                          "--start", "01/01/2013"});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("\r\n1,50,,TOTAL DE RECEITAS,19.50,20.15,6.03\r\n")) << s.out.toStdString();
}

TEST_F(DumpTable, ExitStatusAndMessageOnEveryFailure)
{
    const struct {
        QStringList args;
        int status;
        QString mensagem;  // part of stderr
    } casos[] = {
        {{"--ini", ini, "--table", "10", "--end", "31/03/2013"}, 2, "10"},
        {{"--ini", ini, "--table", "1", "--end", "31/05/2013"}, 3,
         "A data final informada para calculo do relatório é maior que a ultima data encontrada nos \n"
         "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \n"
         "efetuar os lançamentos de rotina para o mesmo período!\n"
         "(último lançamento do exercício: 02/04/2013)\n"},
        // Outside the database's year, or the start after the end.
        {{"--ini", ini, "--table", "1", "--end", "31/03/2014"}, 3,
         "O período informado (01/01/2014 até 31/03/2014) está fora do exercício de 2013"},
        {{"--ini", ini, "--table", "3", "--end", "31/03/2013", "--start", "01/12/2012"}, 3,
         "O período informado (01/12/2012 até 31/03/2013) está fora do exercício de 2013"},
        {{"--ini", ini, "--table", "1", "--end", "01/01/2013", "--start", "31/03/2013"}, 3,
         "A data inicial informada (31/03/2013) é posterior à data final (01/01/2013)"},
        {{"--ini", ini, "--table", "1", "--end", "31/02/2013"}, 1, "31/02/2013"},
        {{"--ini", ini, "--table", "1", "--end", "31/03/2013", "--unit", "100"}, 1, "100"},
        {{"--ini", ini + ".nada", "--table", "1", "--end", "31/03/2013"}, 1, ".nada"},
        {{"--table", "1", "--end", "31/03/2013"}, 1, "--ini"},
        // An unknown option is named as such, also when it ends the line.
        {{"--ini", ini, "--table", "1", "--end", "31/03/2013", "--bogus"}, 1, "Opção desconhecida: --bogus"},
        {{"--help"}, 1, "Opção desconhecida: --help\nuso: dump-table"},
        // A file whose extension names none of the preview's formats, or has none.
        {{"--ini", ini, "--table", "1", "--end", "31/03/2013", "--export", "q1.doc"}, 1,
         "Formato desconhecido em --export: 'q1.doc' (extensões aceitas: pdf, png, jpg, html, xhtml, xlsx, wk1, wq1, "
         "rtf, txt, raf)."},
        {{"--ini", ini, "--table", "1", "--end", "31/03/2013", "--export", "q1"}, 1,
         "Formato desconhecido em --export: 'q1'"},
        {{"--ini", ini, "--table", "1", "--end", "31/03/2013", "--export"}, 1, "Falta o valor de --export.\nuso:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = dump(c.args);
        EXPECT_EQ(s.status, c.status);
        EXPECT_TRUE(s.err.contains(c.mensagem)) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty());
    }
}

}  // namespace

// An entity record whose year is not a year: every table is refused with the one message, exit
// status 3, before any figure (table 8 used to print zeros and its verdict for any period, table 5.1
// stopped with an error of its own).
TEST_F(DumpTable, AYearThatIsNotAYearRefusesThePrint)
{
    const struct {
        const char* mexer;  // nullptr: Null
        const char* quadro;
        const char* visto;
    } casos[] = {
        {"", "8", "um valor vazio"},
        {nullptr, "5.1", "um valor vazio"},
        {"abc", "9", "'abc'"},
        {"201", "1", "'201'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quadro);
        base.db().exec("UPDATE CADCLI SET MEXER = ?",
                       {c.mexer ? fbdriver::Value(QString::fromUtf8(c.mexer)) : fbdriver::Value()});
        base.db().closeAdmin();
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath("q.pdf");
        const Saida s = dump({"--ini", ini, "--table", c.quadro, "--start", "01/06/2012", "--end", "31/12/2012",
                              "--pdf", pdf});
        EXPECT_EQ(s.status, 3);
        // The PDF's graphics platform may say something of its own first.
        EXPECT_TRUE(("\n" + s.err).endsWith(
            QStringLiteral("\nO cadastro da entidade traz como exercício (campo MEXER) %1, que não é um ano: o "
                           "campo deve conter o exercício financeiro, com quatro algarismos (por exemplo 2013). "
                           "Nenhum quadro pode ser gerado até que ele seja corrigido.\n")
                .arg(QString::fromUtf8(c.visto))))
            << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

TEST_F(DumpTable, PdfOfTheReportAsThePreviewExportsIt)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("q1.pdf");
    const Saida s = dump({"--ini", ini, "--table", "1", "--end", "31/03/2013", "--start", "01/02/2013", "--unit",
                          "1000", "--pdf", pdf});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    const QString texto = textoPdf(pdf);
    // Part 1 and part 2 each start a page.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), 2) << texto.toStdString();
    EXPECT_TRUE(texto.contains("01/02/2013")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("31/03/2013"));
    EXPECT_TRUE(texto.contains("R$ 1000")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("TOTAL DE RECEITAS +19,50 +20,15 +6,03")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Planilha - Versão 05.08.2013)"));
}

// Several --export in one run, each in the format its extension names (in any case), written
// as the preview's export writes it: pictures and web pages one file per page, the archive
// titled by the table's caption as the preview is. --pdf writes a PDF whatever the name.
TEST_F(DumpTable, ExportsEveryFormatAskedInOneRun)
{
    QTemporaryDir pasta;
    auto arquivo = [&pasta](const char* nome) { return pasta.filePath(nome); };
    auto conteudo = [](const QString& nome) {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QStringList args{"--ini", ini, "--table", "1", "--end", "31/03/2013", "--unit", "1000", "--pdf", arquivo("q1")};
    for (const char* nome : {"q1.PDF", "q1.xlsx", "q1.png", "q1.html", "q1.txt", "q1.wk1", "q1.raf"})
        args << "--export" << arquivo(nome);
    const Saida s = dump(args);
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("\r\n1,50,,TOTAL DE RECEITAS,19.50,20.15,6.03\r\n")) << s.out.toStdString();

    for (const char* nome : {"q1", "q1.PDF"}) {
        const QString texto = textoPdf(arquivo(nome));
        EXPECT_EQ(texto.count(QLatin1Char('\f')), 2) << nome;
        EXPECT_TRUE(texto.contains(QRegularExpression("TOTAL DE RECEITAS +19,50 +20,15 +6,03"))) << nome;
    }
    // Two pages: two pictures, two linked web pages.
    for (const char* nome : {"q1.png", "q12.png"}) EXPECT_TRUE(conteudo(arquivo(nome)).startsWith("\x89PNG")) << nome;
    EXPECT_TRUE(conteudo(arquivo("q1.html")).contains("TOTAL&nbsp;DE&nbsp;RECEITAS"));
    EXPECT_TRUE(conteudo(arquivo("q1.html")).contains("<a href=\"q12.html\">&gt;&gt;</a>"));
    EXPECT_TRUE(conteudo(arquivo("q12.html")).contains("<a href=\"q1.html\">&lt;&lt;</a>"));
    const QString texto = QString::fromUtf8(conteudo(arquivo("q1.txt")));
    for (const char* t : {"TOTAL DE RECEITAS", "19,50", "R$ 1000", "31/03/2013"})
        EXPECT_TRUE(texto.contains(t)) << t;
    QProcess unzip;
    unzip.start("unzip", {"-p", arquivo("q1.xlsx"), "xl/sharedStrings.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).contains("TOTAL DE RECEITAS"));
    // The workbook names the table, as the preview window is titled, in its properties and tab.
    const std::pair<const char*, const char*> nomes[] = {
        {"docProps/core.xml", "<dc:description>QUADRO 1</dc:description>"},
        {"xl/workbook.xml", "<sheet name=\"QUADRO 1\""}};
    for (const auto& [parte, nome] : nomes) {
        unzip.start("unzip", {"-p", arquivo("q1.xlsx"), parte});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(xml.contains(nome)) << xml.toStdString();
    }
    EXPECT_TRUE(conteudo(arquivo("q1.wk1")).startsWith(QByteArray("\0\0\2\0\6\4", 6)));  // 1-2-3's BOF record
    QFile raf(arquivo("q1.raf"));
    ASSERT_TRUE(raf.open(QIODevice::ReadOnly));
    QDataStream arquivoRelatorio(&raf);
    quint32 magica = 0;
    quint16 versao = 0;
    QString titulo, legenda;
    arquivoRelatorio >> magica >> versao >> titulo >> legenda;
    EXPECT_EQ(titulo, "Report");
    EXPECT_EQ(legenda, "QUADRO 1");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 10);  // nothing else left
}

// A file that cannot be written ends the run with status 1 and names it.
TEST_F(DumpTable, AnExportThatFailsEndsWithItsMessage)
{
    const Saida s = dump({"--ini", ini, "--table", "1", "--end", "31/03/2013", "--export", "/pasta-inexistente/q1.xlsx"});
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.err.endsWith("\nNão foi possível gravar o arquivo \"/pasta-inexistente/q1.xlsx\": a pasta "
                               "\"/pasta-inexistente\" não existe\n"))
        << s.err.toStdString();
}

// A drop folder lets its users write but not read (0733): a set of pages there is refused, naming
// the folder, before any page is written, as the preview refuses it; one file is written. Run as
// a user, since the superuser opens any folder; a watch on the folder sees what is made in it.
TEST_F(DumpTable, ADropFolderRefusesASetBeforeAnyPageIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users takes the superuser";
    constexpr uid_t usuario = 4001;
    namespace fs = std::filesystem;
    const fs::path raiz = fs::path(QFile::encodeName(ini).constData()).parent_path().parent_path();
    for (const auto& e : fs::recursive_directory_iterator(raiz))
        fs::permissions(e.path(), fs::perms::others_read | fs::perms::others_write |
                                      (e.is_directory() ? fs::perms::others_exec : fs::perms::none),
                        fs::perm_options::add);
    fs::permissions(raiz, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    QTemporaryDir pasta, trava, execucao;
    for (const QTemporaryDir* d : {&trava, &execucao})
        ASSERT_EQ(::chown(QFile::encodeName(d->path()).constData(), usuario, usuario), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0755), 0);
    const QString entrega = pasta.filePath("entrega");
    ASSERT_EQ(::mkdir(QFile::encodeName(entrega).constData(), 0733), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(entrega).constData(), 0733), 0);
    const int vigia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(::inotify_add_watch(vigia, QFile::encodeName(entrega).constData(), IN_CREATE), 0);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", trava.path());
    env.insert("XDG_RUNTIME_DIR", execucao.path());
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(usuario) != 0 || ::setuid(usuario) != 0)
            ::_exit(99);
    });
    p.start(DUMP_TABLE_PATH, {"--ini", ini, "--table", "1", "--end", "31/03/2013", "--export", entrega + "/q1.pdf",
                              "--export", entrega + "/q1.png"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                    .endsWith("Não foi possível gravar o arquivo \"" + entrega + "/q1.png\": a pasta \"" + entrega +
                              "\" não pôde ser reservada para as páginas serem postas no lugar juntas: " +
                              QString::fromLocal8Bit(std::strerror(EACCES)) + "\n"));
    QStringList feitos;
    alignas(inotify_event) char eventos[16384];
    for (ssize_t n; (n = ::read(vigia, eventos, sizeof eventos)) > 0;) {
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(eventos + i);
            const QString nome = QFile::decodeName(e->name);
            if (!nome.contains(".pdf"))
                feitos << nome;
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    ::close(vigia);
    EXPECT_TRUE(feitos.isEmpty()) << "pages written into the drop folder: " << feitos.join(", ").toStdString();
    EXPECT_EQ(QDir(entrega).entryList(QDir::Files | QDir::Hidden), QStringList{"q1.pdf"});
}

// A name whose bytes are no text in the system's encoding (a Latin-1 "ç", byte E7, under UTF-8)
// would reach the program as another name, the byte replaced: it is refused, saying so, before
// anything is read or written, and nothing is written under any name. A folder of such a name
// that exists is not told missing.
TEST_F(DumpTable, ANameTheSystemCannotCarryIsRefused)
{
    QTemporaryDir pasta;
    ASSERT_EQ(::mkdir(QFile::encodeName(pasta.path()) + "/d\xE7", 0755), 0);
    const std::filesystem::path bruta(QFile::encodeName(pasta.path()).constData());
    const struct {
        const char* opcao;
        const char* nome;    // its bytes, below the test's folder
        const char* escrito;  // as the message shows it
    } casos[] = {
        {"--export", "/R\xE7.pdf", "/R\\xE7.pdf"},
        {"--pdf", "/Relatório \xE7\xE3o.pdf", "/Relatório \\xE7\\xE3o.pdf"},
        {"--export", "/d\xE7/R.png", "/d\\xE7/R.png"},
        {"--ini", "/d\xE7/ZOLV.INI", "/d\\xE7/ZOLV.INI"},
    };
    for (const auto& [opcao, nome, escrito] : casos) {
        SCOPED_TRACE(std::string(opcao) + " " + escrito);
        const QByteArray arquivo = QFile::encodeName(pasta.path()) + nome;
        QByteArrayList args{"--ini", QFile::encodeName(ini), "--table", "1", "--end", "31/03/2013"};
        if (QByteArray(opcao) == "--ini")
            args[1] = arquivo;
        else
            args << opcao << arquivo;
        QProcess p;
        startWithBytes(p, DUMP_TABLE_PATH, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  QString("O nome em %1 não é texto na codificação do sistema (UTF-8): '%2%3'; nenhum arquivo foi lido "
                          "nem gravado.\n")
                      .arg(opcao, pasta.path(), QString::fromUtf8(escrito))
                      .toStdString());
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
        std::vector<std::string> nomes;
        for (const auto& entrada : std::filesystem::directory_iterator(bruta))
            nomes.push_back(entrada.path().filename().string());
        EXPECT_EQ(nomes, std::vector<std::string>{"d\xE7"});
        EXPECT_TRUE(std::filesystem::is_empty(bruta / "d\xE7"));
    }
    std::filesystem::remove_all(bruta / "d\xE7");  // a name QTemporaryDir cannot carry either
}

// The CSV not written whole, to a full disk or a reader that has gone: status 1 and why.
TEST_F(DumpTable, OutputThatCannotBeWrittenEndsWithStatus1)
{
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "closed pipe" : "/dev/full");
        QProcess p;
        int fechado[2] = {-1, -1};  // a pipe whose reading end is closed before the run starts
        if (pipe) {
            ASSERT_EQ(::pipe(fechado), 0);
            ::close(fechado[0]);
            p.setChildProcessModifier([&fechado] { ::dup2(fechado[1], STDOUT_FILENO); });
        } else {
            p.setStandardOutputFile("/dev/full");
        }
        p.start(QStringLiteral(DUMP_TABLE_PATH), {"--ini", ini, "--table", "1", "--end", "31/03/2013"});
        if (pipe)
            ::close(fechado[1]);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
                  "Não foi possível escrever a saída: " + QString::fromLocal8Bit(std::strerror(pipe ? EPIPE : ENOSPC))
                      + "\n");
    }
}

TEST_F(DumpTable, NoPdfIsWrittenWhenTheArgumentsAreBad)
{
    QTemporaryDir pasta;
    const Saida s = dump({"--ini", ini, "--table", "1", "--end", "31/13/2013", "--pdf", pasta.filePath("x.pdf")});
    EXPECT_EQ(s.status, 1);
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath("x.pdf")));
}

// Entries left without an amount, for table 1 (whose statements would return Null) and for
// table 3 (whose statements would read the group as zero): the print stops with the entries
// named, exit status 1, and prints nothing, neither the table nor its report.
TEST(DumpTableSemValor, AnAmountTheJournalLeavesEmptyStopsThePrint)
{
    const struct {
        const char* quadro;
        std::function<void(BaseDiario&)> prepara;
        const char* lancamento;  // how the message names the first entry
    } casos[] = {
        {"1",
         [](BaseDiario& b) {
             DiarioQuadro1(b);
             b.db().exec("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE CODRE = '17220101' AND BALCO LIKE '5211%'");
         },
         "15/01/2013, conta 521110000: débito vazio, crédito 0,00"},
        {"3",
         [](BaseDiario& b) {
             DiarioQuadro1(b);
             for (const char* balco : {"622130400", "622130300"})
                 b.db().journal({.datae = QDate(2013, 2, 1), .balco = balco, .credi = 60000.00, .fongrupo = "01",
                                 .vingrupo = "220", .vincodigo = "000", .cdfuncao = "12", .cdsubfuncao = "361"});
             b.db().exec("UPDATE CONDIA_TCE SET DEBIT = NULL WHERE BALCO LIKE '62213%'");
         },
         "01/02/2013, conta 622130400: débito vazio, crédito 60.000,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quadro);
        BaseDiario base;
        AceitaValorNulo(base.db());
        c.prepara(base);
        base.db().closeAdmin();
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath("q.pdf");
        const Saida s = dump({"--ini", base.db().iniPath(), "--table", c.quadro, "--end", "31/03/2013", "--pdf", pdf});
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.err.contains("O Diário AUDESP contém 2 lançamento(s) sem valor de débito ou de crédito até "
                                     "31/03/2013; nenhum valor foi impresso. Corrija os lançamentos e gere o quadro "
                                     "novamente:\n"))
            << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.lancamento) + "\n")) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// The entity record names 2014 while the journal is 2013's, with one entry of 2014 so that a
// January print passes the last-entry check: every entry of 2013 lies before the year and would
// enter its figures (table 1 would print all of 2013 under a 2014 caption). The print stops with
// status 1 before anything is written, table 1's refresh of the revenue codes included.
TEST(DumpTableExercicioAnterior, EntriesBeforeTheYearStopThePrint)
{
    for (const char* quadro : {"1", "9"}) {
        SCOPED_TRACE(quadro);
        BaseDiario base;
        DiarioQuadro1(base);
        base.lanca(QDate(2014, 1, 10), "621200000", "11120200", 0, 10.00);
        base.db().cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2014");
        base.db().exec("UPDATE RECTAB SET CODRENUMERO = 'x' WHERE CODRE = '1112.02.00.00'");
        const qint64 lancamentos2013 =
            std::get<qint64>(base.db().scalar("SELECT COUNT(*) FROM CONDIA_TCE WHERE DATAE < '2014-01-01'"));
        base.db().closeAdmin();

        const Saida s = dump({"--ini", base.db().iniPath(), "--table", quadro, "--end", "31/01/2014"});
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("O Diário AUDESP contém %1 lançamento(s) de exercício anterior ao "
                                                    "de 2014 (datado(s) antes de 01/01/2014)")
                                         .arg(lancamentos2013)))
            << s.err.toStdString();
        EXPECT_TRUE(s.err.contains("\n15/01/2013, conta 521110101: débito 1.000,00, crédito 0,00\n")) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_EQ(std::get<QString>(base.db().scalar("SELECT CODRENUMERO FROM RECTAB WHERE CODRE = '1112.02.00.00'")),
                  QStringLiteral("x"));
    }
}

// An undated forecast, which no statement reads: table 1 would print its IPTU line without it,
// and table 9 its summary. The print stops with status 1 before anything is written, table 1's
// refresh of the revenue codes included, and prints nothing.
TEST(DumpTableSemData, AnEntryWithoutADateStopsThePrint)
{
    for (const char* quadro : {"1", "9"}) {
        SCOPED_TRACE(quadro);
        BaseDiario base;
        DiarioQuadro1(base);
        AceitaDataNula(base.db());
        LancaSemData(base.db(), {.balco = "521110101", .codre = "11120200", .debit = 141700.00});
        base.db().exec("UPDATE RECTAB SET CODRENUMERO = 'x' WHERE CODRE = '1112.02.00.00'");
        base.db().closeAdmin();
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath("q.pdf");

        const Saida s = dump({"--ini", base.db().iniPath(), "--table", quadro, "--end", "31/03/2013", "--pdf", pdf});
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.err.contains("O Diário AUDESP contém 1 lançamento(s) sem data (campo DATAE vazio), que não "
                                   "entrariam em nenhum quadro; nenhum valor foi impresso. Corrija os lançamentos e "
                                   "gere o quadro novamente:\n(sem data), conta 521110101: débito 141.700,00, "
                                   "crédito 0,00\n"))
            << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(std::get<QString>(base.db().scalar("SELECT CODRENUMERO FROM RECTAB WHERE CODRE = '1112.02.00.00'")),
                  QStringLiteral("x"));
    }
}
