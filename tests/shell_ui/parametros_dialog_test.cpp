#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/message_service.h"
#include "shell/ui/parametros_dialog.h"
#include "support/as_user.h"

namespace {

void escreve(const QString& path, const QByteArray& conteudo)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

QString leQuadro2(const QString& pasta)
{
    return platform::IniFile(pasta + QStringLiteral("Zolv.ini"))
        .readString(QStringLiteral("QUORVEL"), QStringLiteral("QUADRO2"), QStringLiteral("<none>"));
}

class Parametros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        pasta_ = dir_.path() + QLatin1Char('/');
        platform::setProgramFolder(pasta_);
        appdata_ = qgetenv("APPDATA");
        qunsetenv("APPDATA");
        // Without APPDATA a user's copy goes under this folder: never into the home of whoever
        // runs the tests.
        configHome_ = qgetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }
    void TearDown() override
    {
        restaura("APPDATA", appdata_);
        restaura("XDG_CONFIG_HOME", configHome_);
    }
    static void restaura(const char* nome, const QByteArray& valor)
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    QTemporaryDir dir_, config_;
    QString pasta_;
    QByteArray appdata_, configHome_;
};

}  // namespace

TEST_F(Parametros, Design)
{
    TfrmParamentros d;
    EXPECT_EQ(frmParamentros, &d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Parâmetros"));
    EXPECT_EQ(d.size(), QSize(365, 185));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d.Panel1->text(), QStringLiteral("Parâmetro para o Quadro 2"));
    EXPECT_EQ(d.RadioGroup1->title(), QStringLiteral(" Valores da Previsão "));
    EXPECT_EQ(d.rbOrcamento->text(), QStringLiteral("por Orçamento"));
    EXPECT_EQ(d.rbCronograma->text(), QStringLiteral("por Cronograma de Arrecadação"));
    EXPECT_EQ(d.Button1->text(), QStringLiteral("Sair"));
    EXPECT_EQ(d.Button1->geometry(), QRect(272, 148, 75, 25));
}

// What is stored decides the item shown; "Sair" writes that item back as "O" or "C".
TEST_F(Parametros, RoundTripOfTheStoredValue)
{
    struct Caso {
        const char* arquivo;  // null: no settings file at all
        int item;
        const char* gravado;
    };
    const Caso casos[] = {
        {nullptr, 0, "O"},
        {"[ZOLV]\nano=2013\n", 0, "O"},            // file without the key
        {"[QUORVEL]\nQUADRO2=\n", 0, "O"},
        {"[QUORVEL]\nQUADRO2=O\n", 0, "O"},
        {"[QUORVEL]\nQUADRO2=C\n", 1, "C"},
        {"[quorvel]\nquadro2=o\n", 1, "C"},         // only an upper-case O means the budget
        {"[QUORVEL]\nQUADRO2=X\n", 1, "C"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo ? c.arquivo : "(no file)");
        QFile::remove(pasta_ + QStringLiteral("Zolv.ini"));
        if (c.arquivo)
            escreve(pasta_ + QStringLiteral("Zolv.ini"), c.arquivo);
        platform::MessageRecorder mensagens;
        TfrmParamentros d;
        d.show();
        EXPECT_EQ(d.itemIndex(), c.item);
        d.Button1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(leQuadro2(pasta_), QLatin1String(c.gravado));
        EXPECT_TRUE(mensagens.messages().empty());
    }
}

// The suite's file, in Windows-1252 with CRLF, keeps every byte but those of the key.
TEST_F(Parametros, ChangedChoiceIsSavedAndOtherSettingsKept)
{
    const QByteArray zolv("[ZOLV]\r\nano=2013\r\nMunicipio=S\xE3o Jos\xE9 da Concei\xE7\xE3o\r\nServidor=\r\n");
    escreve(pasta_ + QStringLiteral("ZOLV.INI"), zolv + "[QUORVEL]\r\nQUADRO2=O\r\n");
    {
        TfrmParamentros d;
        d.show();
        d.rbCronograma->click();
        d.Button1->click();
    }
    QFile gravado(pasta_ + QStringLiteral("ZOLV.INI"));
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), zolv + "[QUORVEL]\r\nQUADRO2=C\r\n");
    EXPECT_EQ(leQuadro2(pasta_), QStringLiteral("C"));
    EXPECT_EQ(platform::IniFile(pasta_ + QStringLiteral("Zolv.ini"))
                  .readString(QStringLiteral("ZOLV"), QStringLiteral("ano"), QString()),
              QStringLiteral("2013"));
    TfrmParamentros again;
    again.show();
    EXPECT_EQ(again.itemIndex(), 1);
}

TEST_F(Parametros, EscAndCloseDoNotLeaveWithoutSaving)
{
    TfrmParamentros d;
    d.show();
    d.reject();
    EXPECT_TRUE(d.isVisible());
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(leQuadro2(pasta_), QStringLiteral("<none>"));
}

// Each user of a terminal server keeps an own choice in the per-user copy of the file, under
// APPDATA or, where it is not set, the per-user configuration folder.
TEST_F(Parametros, PerUserCopyTakesTheChoice)
{
    QTemporaryDir appdata;
    ASSERT_TRUE(appdata.isValid());
    const struct {
        const char* nome;
        QByteArray appdata;  // null: not set
        QString copia;
    } casos[] = {
        {"APPDATA", QFile::encodeName(appdata.path()), appdata.path() + QStringLiteral("/Velmorra/ZOLV_8/")},
        {"no APPDATA", QByteArray(), config_.path() + QStringLiteral("/Velmorra/ZOLV_8/")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        restaura("APPDATA", c.appdata);
        escreve(pasta_ + QStringLiteral("ZOLV.INI"), "[ZOLV]\nTERMINAL_SERVICES=S\n[QUORVEL]\nQUADRO2=C\n");

        TfrmParamentros d;
        d.show();
        EXPECT_EQ(d.itemIndex(), 1);  // read from the copy made of the program folder's file
        d.rbOrcamento->click();
        d.Button1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(leQuadro2(c.copia), QStringLiteral("O"));
        EXPECT_EQ(leQuadro2(pasta_), QStringLiteral("C"));
    }
}

namespace {

// Every entry below `pasta`, hidden ones too, with its bytes and mode.
QStringList conteudo(const QString& pasta)
{
    QStringList entradas;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        QFile f(fi.filePath());
        const QByteArray bytes = fi.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<pasta>");
        entradas << fi.filePath() + QLatin1Char(' ') + QString::number(fi.permissions(), 8) + QLatin1Char(' ')
                        + QString::fromLatin1(bytes.toHex());
    }
    entradas.sort();
    return entradas;
}

// "Sair" on the dialog opened as the main window opens it, choosing "por Cronograma de
// Arrecadação", where the settings file cannot be written: what went wrong, or nothing.
QString saiSemPoderGravar()
{
    QStringList problemas;
    platform::MessageRecorder mensagens;
    bool ficouAberta = false;
    QTimer::singleShot(0, [&] {
        frmParamentros->rbCronograma->click();
        frmParamentros->Button1->click();
        if (frmParamentros->isVisible()) {
            ficouAberta = true;
            frmParamentros->done(QDialog::Rejected);  // so that the test ends
        }
    });
    TfrmParamentros::executa();
    if (ficouAberta)
        problemas << QStringLiteral("the dialog stayed open");
    if (mensagens.messages().size() != 1)
        return problemas.join(QStringLiteral("; ")) + QStringLiteral("; messages: ") + mensagens.texts().join(QStringLiteral(" | "));
    const platform::Message& m = mensagens.messages()[0];
    if (m.icon != platform::MsgIcon::Critical)
        problemas << QStringLiteral("the message is not an error");
    if (!m.text.contains(QStringLiteral("Zolv.ini"), Qt::CaseInsensitive))
        problemas << QStringLiteral("the message names no file");
    if (!m.text.endsWith(QStringLiteral("\r\rA configuração para o Quadro 2 não foi gravada e continua como estava.")))
        problemas << QStringLiteral("the message does not say what is left");
    if (!problemas.isEmpty())
        problemas << m.text;
    return problemas.join(QStringLiteral("; "));
}

}  // namespace

// A settings file that cannot be written: the error names it and says that the setting stays as
// it was, the dialog closes all the same, and not a byte of the folder changes.
TEST_F(Parametros, UnwritableSettingsStillLetTheUserLeave)
{
    constexpr uid_t superusuario = 0, usuario = 4001;
    const QByteArray suite("[ZOLV]\r\nano=2013\r\nMunicipio=S\xE3o Jos\xE9\r\n[QUORVEL]\r\nQUADRO2=O\r\n");
    struct Caso {
        const char* nome;
        uid_t quem;
        std::function<void(const QString& raiz)> prepara;  // in the test's own folder
        const char* pastaDoPrograma;                        // the program folder, from that one
    };
    const auto somenteLeitura = [&](mode_t pasta, mode_t arquivo) {
        return [=](const QString& raiz) {
            ASSERT_TRUE(QDir().mkdir(raiz + "prog"));
            escreve(raiz + "prog/ZOLV.INI", suite);
            ASSERT_EQ(::chmod(QFile::encodeName(raiz + "prog/ZOLV.INI").constData(), arquivo), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(raiz + "prog").constData(), pasta), 0);
        };
    };
    const Caso casos[] = {
        // A folder below a plain file cannot hold files, for root as well.
        {"program folder below a plain file", superusuario,
         [](const QString& pasta) { escreve(pasta + "plain", "x"); }, "plain/"},
        // No one, the superuser included, writes a file where a folder stands.
        {"a folder in the settings file's place", superusuario,
         [](const QString& pasta) { ASSERT_TRUE(QDir().mkdir(pasta + "Zolv.ini")); }, ""},
        {"a read-only settings file", superusuario, somenteLeitura(0755, 0444), "prog/"},
        // A program installed for all users of the machine.
        {"a program folder the user may read only", usuario, somenteLeitura(0555, 0644), "prog/"},
        {"a settings file the user may write in a folder the user may not", usuario, somenteLeitura(0555, 0666), "prog/"},
    };
    bool usuarioPulado = false;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.quem != superusuario && ::geteuid() != 0) {
            usuarioPulado = true;
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString raiz = dir.path() + QLatin1Char('/');
        c.prepara(raiz);
        platform::setProgramFolder(raiz + QLatin1String(c.pastaDoPrograma));
        const QStringList antes = conteudo(raiz);

        QString problema;
        if (::geteuid() == 0) {
            EXPECT_EQ(asUser(c.quem, c.quem, {}, [] {
                          const QString p = saiSemPoderGravar();
                          if (!p.isEmpty())
                              throw platform::AppError(p);
                      }, &problema), 0) << problema.toStdString();
        } else {
            problema = saiSemPoderGravar();
            EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
        }
        EXPECT_EQ(conteudo(raiz), antes);
    }
    if (usuarioPulado)
        GTEST_SKIP() << "the cases of an ordinary user take the superuser, to switch users";
}
