/*
 * Tests the code that describes program modules: `sufixoUnidade` turns unit flags into a suffix,
 * and `bibliotecasNecessarias` is checked against readelf's NEEDED entries and on cut, damaged,
 * non-ELF and missing files. `descreveModulo` is checked on the program file, and
 * `modulosCarregados` on the running process after a copied driver is loaded with dlopen. The
 * `TForm1` window builds one tree root per module, each with a "Contains" child listing units and
 * a "Requires" child listing needed libraries. The window registers itself in the global `Form1`,
 * which the tests check. For the client library to appear, the global `dm` is created and
 * connected before the window is built.
 */
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/platform_names.h"
#include "shell/core/base_dados.h"
#include "shell/ui/modulos_programa.h"
#include "shell/ui/package_info.h"
#include "support/temp_year_db.h"

namespace {

// Folder of the running test binary, ending in a slash; the tests expect the program file and the
// driver library beside it.
QString pastaBin()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// What binutils reads from the same file: an independent witness of the needed entries.
std::optional<QStringList> necessariasPeloReadelf(const QString& arquivo)
{
    // Returns nullopt when readelf is not on PATH or runs past 20 seconds, so the caller can skip
    // instead of failing.
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        return std::nullopt;
    QProcess p;
    // LC_ALL=C keeps readelf's labels in English so the pattern below matches; setEnvironment
    // replaces the whole environment, not just this variable.
    p.setEnvironment({QStringLiteral("LC_ALL=C")});
    // -d prints the dynamic section and -W keeps long lines unwrapped, so each NEEDED entry sits
    // on one line.
    p.start(readelf, {QStringLiteral("-d"), QStringLiteral("-W"), arquivo});
    if (!p.waitForFinished(20000))
        return std::nullopt;
    QStringList r;
    // Captures the bracketed name of each NEEDED line, e.g. a line ending "Shared library:
    // [libc.so.6]" yields libc.so.6, keeping readelf's order.
    static const QRegularExpression linha(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[(.*)\])"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto m = linha.match(l);
        if (m.hasMatch())
            r << m.captured(1);
    }
    return r;
}

// First module whose bare file name equals nome, or null; the pointer points into ms and is valid
// only while ms lives.
const ModuloPrograma* acha(const std::vector<ModuloPrograma>& ms, const QString& nome)
{
    for (const ModuloPrograma& m : ms)
        if (QFileInfo(m.arquivo).fileName() == nome)
            return &m;
    return nullptr;
}

}  // namespace

TEST(PackageInfo, UnitFlagsSuffix)
{
    // Flag 0 still yields a lone space; each set flag adds its label inside " ( ... )", and with
    // all three set they appear as main, package, weak.
    const std::pair<int, const char*> casos[] = {
        {0, " "},
        {UnidadePrincipal, " ( Main Unit )"},
        {UnidadePacote, " ( Package Unit )"},
        {UnidadeFraca, " ( Weak Unit )"},
        {UnidadePrincipal | UnidadePacote | UnidadeFraca, " ( Main Unit Package Unit Weak Unit )"},
    };
    for (const auto& [flags, sufixo] : casos)
        EXPECT_EQ(sufixoUnidade(flags), QLatin1String(sufixo)) << flags;
}

TEST(PackageInfo, NeededEntriesAgreeWithBinutils)
{
    // Three ELF files are each compared with readelf: this test binary, the program and the driver
    // library.
    const QStringList arquivos = {QCoreApplication::applicationFilePath(),
                                  pastaBin() + QLatin1String(platform::kProgramFile),
                                  pastaBin() + QLatin1String(platform::kDriverLibrary)};
    for (const QString& a : arquivos) {
        SCOPED_TRACE(a.toStdString());
        ASSERT_TRUE(QFileInfo::exists(a));
        const auto esperado = necessariasPeloReadelf(a);
        // GTEST_SKIP ends the whole test at the first file, so no file is compared when readelf is
        // absent.
        if (!esperado)
            GTEST_SKIP() << "readelf is not installed";
        // An empty readelf list would make the equality below prove nothing.
        ASSERT_FALSE(esperado->isEmpty());
        // QStringList equality is ordered, so the reader must keep the file's NEEDED order, not
        // just the same names.
        EXPECT_EQ(bibliotecasNecessarias(a), *esperado);
    }
}

// Cut or damaged files give what can be read, never a crash or a name from outside the file.
TEST(PackageInfo, DamagedFilesAreReadSafely)
{
    QFile origem(pastaBin() + QLatin1String(platform::kDriverLibrary));
    ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
    const QByteArray inteiro = origem.readAll();
    // The full file's list is the set that every truncated read must stay within.
    const QStringList completas = bibliotecasNecessarias(origem.fileName());
    ASSERT_FALSE(completas.isEmpty());

    QTemporaryDir dir;
    const QString alvo = dir.path() + QStringLiteral("/lib.so");
    // ASSERT_TRUE inside the lambda returns only from the lambda, so a failed open records a
    // failure but the loop still goes on reading.
    auto grava = [&](const QByteArray& b) {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    // Cuts around the ELF header: 52 bytes is the 32-bit header and 64 the 64-bit one, with 63 and
    // 65 one byte either side; the fractions and size-1 cut inside later tables.
    const qsizetype tamanhos[] = {0, 4, 16, 52, 63, 64, 65, 200, 4096, inteiro.size() / 3,
                                  inteiro.size() / 2, inteiro.size() - 1};
    for (qsizetype n : tamanhos) {
        SCOPED_TRACE(n);
        grava(inteiro.left(n));
        // A truncated file may give fewer names or none, but each name given must come from the
        // full file.
        for (const QString& nome : bibliotecasNecessarias(alvo))
            EXPECT_TRUE(completas.contains(nome)) << nome.toStdString();
    }
    // Header fields pointing far outside the file.
    QByteArray estragado = inteiro;
    // In a 64-bit ELF header, bytes 0x20 to 0x3f hold the program and section header offsets and
    // the table sizes and counts; all ones sends them past any file end.
    for (int i = 0x20; i < 0x40; ++i)
        estragado[i] = char(0xff);
    grava(estragado);
    EXPECT_TRUE(bibliotecasNecessarias(alvo).isEmpty());

    // Plain text and a path that does not exist both give an empty list rather than an error.
    grava(QByteArray("not an ELF file at all, just text"));
    EXPECT_TRUE(bibliotecasNecessarias(alvo).isEmpty());
    EXPECT_TRUE(bibliotecasNecessarias(dir.path() + QStringLiteral("/missing.so")).isEmpty());
}

TEST(PackageInfo, ProgramFileWithItsMainUnitAndLibraries)
{
    const ModuloPrograma m = descreveModulo(pastaBin() + QLatin1String(platform::kProgramFile));
    ASSERT_FALSE(m.contem.isEmpty());
    // The main unit comes first, named after the program with the " ( Main Unit )" suffix; the
    // other units end in the lone space that flag 0 gives.
    EXPECT_EQ(m.contem.first(), QStringLiteral("Quorvel2013 ( Main Unit )"));
    EXPECT_EQ(m.contem.filter(QStringLiteral("Main Unit")).size(), 1);
    EXPECT_TRUE(m.contem.contains(QStringLiteral("shell/ui/package_info ")));
    EXPECT_TRUE(m.contem.contains(QStringLiteral("shell/ui/consulta_contas ")));
    // Units are split by module: the driver's fbdriver/ units are listed under the driver library,
    // not under the program.
    EXPECT_TRUE(m.contem.filter(QStringLiteral("fbdriver/")).isEmpty())
        << "the driver's units belong to the driver library";
    EXPECT_TRUE(m.requer.contains(QStringLiteral("libQt6Widgets.so.6")));
    EXPECT_TRUE(m.requer.contains(QStringLiteral("libQt6Core.so.6")));
}

TEST(PackageInfo, LoadedModulesOfThisProcessIncludingTheDriver)
{
    // A copy of its own, so that the module is loaded here from a known place.
    QTemporaryDir dir;
    // The copy lives at a path of its own, so the entry found below by exact path can only be this
    // load.
    const QString driver = dir.path() + QLatin1Char('/') + QLatin1String(platform::kDriverLibrary);
    ASSERT_TRUE(QFile::copy(pastaBin() + QLatin1String(platform::kDriverLibrary), driver));
    // RTLD_NOW resolves all symbols at once and RTLD_LOCAL keeps them out of the global scope;
    // dlclose at the end releases the handle.
    void* handle = dlopen(QFile::encodeName(driver).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();

    const std::vector<ModuloPrograma> ms = modulosCarregados();
    ASSERT_FALSE(ms.empty());
    // The executable comes first, as its canonical path with symlinks resolved; every other entry
    // must also be absolute.
    EXPECT_EQ(ms.front().arquivo, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    for (const ModuloPrograma& m : ms)
        EXPECT_TRUE(QFileInfo(m.arquivo).isAbsolute()) << m.arquivo.toStdString();

    const ModuloPrograma* qt = acha(ms, QStringLiteral("libQt6Widgets.so.6"));
    ASSERT_NE(qt, nullptr);
    EXPECT_TRUE(qt->contem.isEmpty());  // not ours: no units recorded
    EXPECT_TRUE(qt->requer.contains(QStringLiteral("libQt6Core.so.6")));

    // Matched by full path rather than file name, so the temporary copy is found and not the one
    // in the bin folder.
    const auto dbx = std::find_if(ms.begin(), ms.end(),
                                  [&](const ModuloPrograma& m) { return m.arquivo == driver; });
    ASSERT_NE(dbx, ms.end());
    EXPECT_FALSE(dbx->contem.isEmpty());
    for (const QString& u : dbx->contem)
        EXPECT_TRUE(u.startsWith(QStringLiteral("fbdriver/"))) << u.toStdString();
    EXPECT_TRUE(dbx->requer.contains(QStringLiteral("libQt6Core.so.6")));
    dlclose(handle);
}

// Once the data module has connected, the window shows the driver with its units and the
// Firebird client library it loaded, each with what it requires.
TEST(PackageInfo, WindowListsTheDriverAndClientOnceConnected)
{
    // A temporary database for year 2013; dm is the global data module that the window's set-up
    // reads.
    TempYearDb db(2013);
    dm = new Tdm();
    // The test connects before building the window, so the client library is already loaded when
    // TForm1 lists modules.
    dm->conexao();
    TForm1 f;
    // The tree is already built, so deleting dm here leaves it as it is; dm is nulled so that no
    // later test sees a dangling pointer.
    delete dm;
    dm = nullptr;

    auto filhos = [](QTreeWidgetItem* item) {
        QStringList r;
        for (int k = 0; k < item->childCount(); ++k)
            r << item->child(k)->text(0);
        return r;
    };
    QTreeWidgetItem* programa = f.TreeView1->topLevelItem(0);
    ASSERT_NE(programa, nullptr);
    EXPECT_EQ(programa->text(0), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    // child(1) is the Requires node and child(0) the Contains node, as TreeHasOneRootPerModule
    // fixes.
    EXPECT_TRUE(filhos(programa->child(1)).contains(QStringLiteral("libQt6Widgets.so.6")));

    QTreeWidgetItem* driver = nullptr;
    QTreeWidgetItem* cliente = nullptr;
    for (int i = 0; i < f.TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* raiz = f.TreeView1->topLevelItem(i);
        const QString nome = QFileInfo(raiz->text(0)).fileName();
        // The client's file name may carry a version after .so, so only its prefix is compared.
        if (nome == QLatin1String(platform::kDriverLibrary))
            driver = raiz;
        else if (nome.startsWith(QStringLiteral("libfbclient.so")))
            cliente = raiz;
    }
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(cliente, nullptr);
    const QStringList unidades = filhos(driver->child(0));
    EXPECT_FALSE(unidades.isEmpty());
    for (const QString& u : unidades)
        EXPECT_TRUE(u.startsWith(QStringLiteral("fbdriver/")) && u.endsWith(QLatin1Char(' ')))
            << u.toStdString();
    EXPECT_TRUE(filhos(driver->child(1)).contains(QStringLiteral("libQt6Core.so.6")));
    // The client library records no units, so Contains is empty, while Requires lists what it
    // needs.
    EXPECT_TRUE(filhos(cliente->child(0)).isEmpty());
    EXPECT_FALSE(filhos(cliente->child(1)).isEmpty());
}

TEST(PackageInfo, TreeHasOneRootPerModule)
{
    // Two handmade modules, one with units and one without, so the tree must mirror exactly the
    // list it is given.
    const std::vector<ModuloPrograma> ms = {
        {QStringLiteral("/opt/zolv/Quorvel2013"),
         {QStringLiteral("Quorvel2013 ( Main Unit )"), QStringLiteral("shell/ui/consulta_contas ")},
         {QStringLiteral("libQt6Widgets.so.6"), QStringLiteral("libc.so.6")}},
        {QStringLiteral("/usr/lib/libfoo.so.1"), {}, {QStringLiteral("libc.so.6")}},
    };
    TForm1 f(ms);
    EXPECT_EQ(Form1, &f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Package Information"));
    QTreeWidget* t = f.TreeView1;
    ASSERT_EQ(t->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* raiz = t->topLevelItem(i);
        EXPECT_EQ(raiz->text(0), ms[size_t(i)].arquivo);
        // Even a module with no units gets both nodes, and nothing else.
        ASSERT_EQ(raiz->childCount(), 2) << "no description nodes for modules without one";
        EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("Contains"));
        EXPECT_EQ(raiz->child(1)->text(0), QStringLiteral("Requires"));
        QStringList contem, requer;
        for (int k = 0; k < raiz->child(0)->childCount(); ++k)
            contem << raiz->child(0)->child(k)->text(0);
        for (int k = 0; k < raiz->child(1)->childCount(); ++k)
            requer << raiz->child(1)->child(k)->text(0);
        EXPECT_EQ(contem, ms[size_t(i)].contem);
        EXPECT_EQ(requer, ms[size_t(i)].requer);
    }
}

TEST(PackageInfo, EscCloses)
{
    // An empty module list still builds the window; Escape on the focused tree must hide it.
    TForm1 f(std::vector<ModuloPrograma>{});
    f.show();
    f.TreeView1->setFocus();
    QTest::keyClick(f.TreeView1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// After a failed start-up check the window must not wait for the user.
TEST(PackageInfo, ClosesAtOnceWhenTheEndWasRequested)
{
    // fechadoPorNos tells whether the 5-second guard had to close the dialog itself.
    // executa(true), with the end requested, must return before that and leave Form1 null.
    bool fechadoPorNos = false;
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (Form1) {
            fechadoPorNos = true;
            Form1->reject();
        }
    });
    guarda.start(5000);
    TForm1::executa(true);
    EXPECT_FALSE(fechadoPorNos);
    EXPECT_EQ(Form1, nullptr);
}
