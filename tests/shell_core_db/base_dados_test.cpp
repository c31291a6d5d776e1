// The data module on a year database of its own: connection, probe and its failures, the
// query channels, the entity record and its apply by key.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "shell/core/base_dados.h"
#include "shell/core/titulo_aplicacao.h"
#include "support/outro_usuario.h"
#include "support/temp_year_db.h"

using fbdriver::Value;

namespace {

// The exact text of the box shown when the year database cannot be reached. It is used to pick the
// probe boxes out of everything recorded.
const QString kProbeText = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
const QString kProbeCaption = QStringLiteral("Erro na Base de Dados");

// Counts the recorded probe boxes and checks that each one has its caption, no icon and only an OK
// button.
int probeMessages(const platform::MessageRecorder& recorder)
{
    int n = 0;
    for (const platform::Message& m : recorder.messages()) {
        if (m.text == kProbeText) {
            EXPECT_EQ(m.caption, kProbeCaption);
            EXPECT_EQ(m.icon, platform::MsgIcon::None);
            EXPECT_EQ(m.buttons, int(platform::MsgOk));
            ++n;
        }
    }
    return n;
}

// Runs one query on cdsClasse and returns the first field of the first row as text. The dataset is
// closed first so the new command replaces the old result.
QString readText(Tdm& m, const QString& sql)
{
    m.cdsClasse.close();
    m.cdsClasse.setCommandText(sql);
    m.cdsClasse.open();
    return m.cdsClasse.field(0).asString();
}

// The test's own embedded attachment would keep an unlinked file alive for the engine.
void removeDatabase(TempYearDb& db)
{
    db.closeAdmin();
    // ASSERT_TRUE here only leaves this helper, so a failed removal is reported and the test goes
    // on.
    ASSERT_TRUE(QFile::remove(db.dbPath()));
}

// Each test gets its own year database. messages records the message boxes shown while the test
// runs.
class DataModuleTest : public ::testing::Test {
protected:
    TempYearDb db;
    platform::MessageRecorder messages;
};

TEST_F(DataModuleTest, ConnectsAtCreationAndServesItsChannels)
{
    // Two credits under BALCO 621200000 with the same CODRE: 100.10 + 0.20 = 100.30 in a single
    // group.
    db.journal({{.datae = QDate(2013, 2, 1), .balco = QStringLiteral("621200000"), .codre = QStringLiteral("11120200"), .credi = 100.10},
                {.datae = QDate(2013, 3, 1), .balco = QStringLiteral("621200000"), .codre = QStringLiteral("11120200"), .credi = 0.20}});
    // Connects in the constructor, with no call to open first.
    Tdm m;
    EXPECT_TRUE(m.conectado());
    EXPECT_FALSE(m.fimSolicitado());
    EXPECT_TRUE(messages.messages().empty());

    // The generators' channel: exact sums, fields by name whatever their case.
    m.cdsClasse.close();
    // The cast to NUMERIC(14,2) keeps the sum exact, so it reads as the text "100.30".
    m.cdsClasse.setCommandText("SELECT P.CODRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\" "
                               "FROM CONDIA_TCE P WHERE (P.BALCO LIKE '6212%') GROUP BY P.CODRE");
    m.cdsClasse.open();
    m.cdsClasse.first();
    ASSERT_FALSE(m.cdsClasse.eof());
    // A lowercase name finds the CODRE field.
    EXPECT_EQ(m.cdsClasse.fieldByName("codre").asString(), QStringLiteral("11120200"));
    EXPECT_EQ(m.cdsClasse.fieldByName("ACUMULADO").asString(), QStringLiteral("100.30"));
    // Both rows share one CODRE, so there is only one group and the next row is the end.
    m.cdsClasse.next();
    EXPECT_TRUE(m.cdsClasse.eof());

    // The entity record.
    m.cdsCliente.open();
    EXPECT_EQ(m.cdsCliente.fieldByName("Mexer").asString(), QStringLiteral("2013"));
    EXPECT_EQ(m.cdsCliente.fieldByName("clnt1").asString(), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));

    // qrAtualiza: an UPDATE and a SELECT with bound values.
    m.qrAtualiza.close();
    m.qrAtualiza.setSql("update condia_tce set conta = '12345-6' where CONTA_XML is null and conta is null");
    // execSql returns the number of rows changed: both journal rows had no CONTA.
    EXPECT_EQ(m.qrAtualiza.execSql(), 2);
    m.qrAtualiza.close();
    m.qrAtualiza.setSql("SELECT COUNT(*) AS TOT FROM CONDIA_TCE WHERE CONTA = ? AND DATAE <= ?");
    // Only the February row falls on or before 28 February, so the count is 1.
    m.qrAtualiza.open({QStringLiteral("12345-6"), QDate(2013, 2, 28)});
    EXPECT_EQ(m.qrAtualiza.fieldByName("TOT").asInteger(), 1);
    m.qrAtualiza.close();
    m.qrAtualiza.setSql("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE");
    m.qrAtualiza.open();
    EXPECT_EQ(m.qrAtualiza.fieldByName("DATA").asDate(), QDate(2013, 3, 1));
}

TEST_F(DataModuleTest, LogoAndBankRegisterComeWhole)
{
    // 150 KiB of varied bytes (i * 7 wraps around in char), so a cut-off or reordered picture
    // would not compare equal.
    QByteArray picture(150 * 1024, 'x');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);
    db.logo(picture);
    db.descon({.conta = QStringLiteral("20000-1"), .recur = QStringLiteral("FUNDEB")});
    // The first account is given no DV_CONTA_XML, so it reads as an empty string below.
    db.descon({.conta = QStringLiteral("10000-9"), .contaXml = QStringLiteral("10000"), .dvContaXml = QStringLiteral("9")});
    Tdm m;
    m.cdsLogo.open();
    EXPECT_EQ(m.cdsLogo.fieldByName("LOGO").asBytes(), picture);
    EXPECT_EQ(m.cdsLogo.fieldByName("MOSTRA").asString(), QStringLiteral("S"));

    m.cdsDESCON.close();
    m.cdsDESCON.setCommandText("select * from descon order by conta");
    m.cdsDESCON.open();
    QStringList contas;
    for (m.cdsDESCON.first(); !m.cdsDESCON.eof(); m.cdsDESCON.next())
        contas << m.cdsDESCON.fieldByName("CONTA").asString() + "/" + m.cdsDESCON.fieldByName("DV_CONTA_XML").asString();
    // Ordered by CONTA, 10000-9 comes first with DV 9, and 20000-1 has an empty DV.
    EXPECT_EQ(contas, QStringList({"10000-9/9", "20000-1/"}));
}

TEST_F(DataModuleTest, ApplySendsOnlyTheChangedFieldsByKey)
{
    db.cadcli("PREFEITURA", "11.111.111/0001-11", "2013", "RUA A", QDate(2013, 6, 30));
    // A second entity with CODCLI 2. The rows are later read ordered by CODCLI, so index chave - 1
    // matches codes 1 and 2.
    db.exec("INSERT INTO CADCLI (CODCLI, CLNT1, CGC, MEXER, TRAVADIARIO) VALUES (2, 'OUTRA', '2', '2013', '2013-06-30')");
    Tdm m;
    m.cdsCliente.open();
    // The statement has no order: whichever row comes first is the current one.
    const int chave = m.cdsCliente.fieldByName("CODCLI").asInteger();
    ASSERT_TRUE(chave == 1 || chave == 2);
    // The code of the other row: 3 - 1 = 2 or 3 - 2 = 1.
    const int outra = 3 - chave;
    // The date is kept as text so it can be restored later through setAsString.
    const QString saved = m.cdsCliente.fieldByName("TRAVADIARIO").asString();

    // Another user renames the entity meanwhile; clearing the lock must not undo that.
    db.exec(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'NOVO NOME' WHERE CODCLI = %1").arg(chave));
    m.cdsCliente.edit();
    m.cdsCliente.fieldByName("TRAVADIARIO").clear();
    m.cdsCliente.post();
    // Only TRAVADIARIO changed in the record, so the apply leaves the new CLNT1 written by the
    // other user alone.
    m.aplicaCliente();
    EXPECT_TRUE(m.erroAplicacao().isEmpty()) << m.erroAplicacao().toStdString();
    const fbdriver::ResultSet r = db.query("SELECT CODCLI, CLNT1, TRAVADIARIO FROM CADCLI ORDER BY CODCLI");
    EXPECT_EQ(std::get<QString>(r.rows.at(chave - 1)[1]), QStringLiteral("NOVO NOME"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r.rows.at(chave - 1)[2]));
    EXPECT_EQ(std::get<QDate>(r.rows.at(outra - 1)[2]), QDate(2013, 6, 30));  // the other row keeps its lock

    // Restoring from the saved text writes the date back.
    m.cdsCliente.edit();
    // The saved text turns back into the date 2013-06-30.
    m.cdsCliente.fieldByName("TRAVADIARIO").setAsString(saved);
    m.cdsCliente.post();
    m.aplicaCliente();
    const QString onde = QStringLiteral(" FROM CADCLI WHERE CODCLI = %1").arg(chave);
    EXPECT_EQ(std::get<QDate>(db.scalar("SELECT TRAVADIARIO" + onde)), QDate(2013, 6, 30));
    EXPECT_EQ(std::get<QString>(db.scalar("SELECT CLNT1" + onde)), QStringLiteral("NOVO NOME"));
}

TEST_F(DataModuleTest, ARefusedApplyIsToleratedAndLeavesTheRowAsItWas)
{
    Tdm m;
    m.cdsCliente.open();
    m.cdsCliente.edit();
    // Clearing a required field makes the database refuse the apply.
    m.cdsCliente.fieldByName("CGC").clear();  // required by the database
    m.cdsCliente.fieldByName("ENDERE").setAsString("RUA B");
    m.cdsCliente.post();
    // The refusal is not thrown. It is kept in erroAplicacao.
    EXPECT_NO_THROW(m.aplicaCliente());
    EXPECT_TRUE(m.erroAplicacao().contains(QStringLiteral("CGC"))) << m.erroAplicacao().toStdString();
    // Both changes are dropped together: CGC keeps its old value and ENDERE stays null.
    EXPECT_EQ(std::get<QString>(db.scalar("SELECT CGC FROM CADCLI")), QStringLiteral("00.000.000/0001-00"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(db.scalar("SELECT ENDERE FROM CADCLI")));
    EXPECT_TRUE(m.conectado());
}

TEST_F(DataModuleTest, WithoutADeclaredKeyTheEntityIsNotWrittenAndTheApplySaysWhy)
{
    // Without the primary key, the module finds no key for CADCLI.
    db.exec("ALTER TABLE CADCLI DROP CONSTRAINT PK_CADCLI");
    Tdm m;
    EXPECT_TRUE(m.chaveCliente().isEmpty());
    m.cdsCliente.open();
    m.cdsCliente.edit();
    m.cdsCliente.fieldByName("ENDERE").setAsString("RUA B");
    m.cdsCliente.post();
    m.aplicaCliente();
    // The apply sends nothing and says that a primary key is missing.
    EXPECT_TRUE(m.erroAplicacao().contains(QStringLiteral("chave primária"))) << m.erroAplicacao().toStdString();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(db.scalar("SELECT ENDERE FROM CADCLI")));
}

TEST_F(DataModuleTest, AWaitForAnotherUsersRowEndsWithTheTableNamed)
{
    db.rectab("1112.02.00.00", "IPTU");
    // A second attachment holds the RECTAB row in an open transaction.
    auto outro = outroUsuario(db);
    outro->startTransaction({});
    outro->execute("UPDATE RECTAB SET NOMRE = NOMRE");
    // The constructor argument shows in the message as the seconds waited: "1 segundos".
    Tdm m(1);
    const struct {
        QString sql;
        QString esperado;
    } casos[] = {
        {"update rectab set nomre = 'X'", "A tabela RECTAB está bloqueada por outro usuário"},
        {"  UPDATE \"RECTAB\" SET NOMRE = 'X'", "A tabela RECTAB está bloqueada por outro usuário"},
        {"SELECT NOMRE FROM RECTAB WITH LOCK", "Um registro de que esta operação precisa está bloqueado por outro usuário"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        m.qrAtualiza.close();
        m.qrAtualiza.setSql(c.sql);
        try {
            // SELECTs go through open and the others through execSql, as the module's channel
            // needs.
            if (c.sql.startsWith("SELECT"))
                m.qrAtualiza.open();
            else
                m.qrAtualiza.execSql();
            ADD_FAILURE() << "no wait for the held row";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().startsWith(c.esperado)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("1 segundos")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("tente novamente")) << e.message().toStdString();
        }
    }
    // Once the other user rolls back, the connection is still up and the row keeps IPTU.
    outro->rollback();
    EXPECT_TRUE(m.conectado());
    EXPECT_EQ(std::get<QString>(db.scalar("SELECT NOMRE FROM RECTAB")), QStringLiteral("IPTU"));
}

struct ProbeFailure {
    const char* name;
    std::function<void(TempYearDb&)> breakIt;
    // Each case gives a name, a way to break the setup and a text expected in the critical box.
    QString expected;  // part of the connection's error shown after the probe's message
};

// Lets gtest print just the name of a case instead of the bytes of the struct.
void PrintTo(const ProbeFailure& p, std::ostream* os)
{
    *os << p.name;
}

class ProbeFailureTest : public DataModuleTest, public ::testing::WithParamInterface<ProbeFailure> {};

TEST_P(ProbeFailureTest, ShowsTheProbeMessageRequestsTheEndAndStillTriesToConnect)
{
    // The setup is broken before the module is built, so the probe runs in its constructor.
    GetParam().breakIt(db);
    // Sets the application title that the critical box uses as its caption.
    shell::DefineTituloAplicacao();
    Tdm m;
    EXPECT_FALSE(m.conectado());
    EXPECT_TRUE(m.fimSolicitado());
    EXPECT_FALSE(TestaBaseDados(QStringLiteral("ZOLV2013.FDB"), QStringLiteral("D")));
    // Exactly two boxes: the probe message first, then the critical box with the connection's
    // error.
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(probeMessages(messages), 1);
    const platform::Message& error = messages.messages()[1];
    EXPECT_EQ(error.icon, platform::MsgIcon::Critical);
    EXPECT_EQ(error.caption, QString::fromUtf8(shell::kTituloAplicacao));  // as every error box
    EXPECT_TRUE(error.text.contains(GetParam().expected)) << error.text.toStdString();

    // Every later use of the connection probes again, shows the message and fails.
    EXPECT_THROW(m.cdsCliente.open(), platform::AppError);
    EXPECT_EQ(probeMessages(messages), 2);
    EXPECT_FALSE(m.cdsCliente.isActive());
}

// Each case's name becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProbeFailureTest,
    ::testing::Values(
        ProbeFailure{"MissingDatabase", [](TempYearDb& db) { removeDatabase(db); }, "ZOLV2013.FDB"},
        ProbeFailure{"ClientLibraryNamedInDll",
                     [](TempYearDb& db) { db.setIni("ZOLV", "DLL", "gds32.dll"); }, "gds32.dll"},
        ProbeFailure{"MissingDriverLibrary",
                     [](TempYearDb& db) { QFile::remove(db.programFolder() + platform::kDriverLibrary); },
                     QStringLiteral("libdbxfb.so")},
        // Without "ano" the file is ZOLV2005.FDB, in a folder "ARQ" with no year.
        ProbeFailure{"NoYearInTheSettings",
                     [](TempYearDb& db) {
                         // The settings file is rewritten with only the base folder, so there is
                         // no year.
                         QFile ini(db.iniPath());
                         ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
                         ini.write("[ZOLV]\nCaminho_Base_Dados=" + db.dataFolder().chopped(8).toUtf8() + "\n");
                     },
                     "/dados/ARQ/ZOLV2005.FDB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataModuleTest, ALaterAttemptConnectsOnceTheDatabaseIsThere)
{
    // There is no 2014 database here, so the first attempt fails.
    db.setIni("ZOLV", "ano", "2014");
    Tdm m;
    EXPECT_FALSE(m.conectado());
    // The year is set back before the next use, which reads the settings again and connects.
    db.setIni("ZOLV", "ano", "2013");  // settings are read at every attempt
    m.cdsCliente.open();
    EXPECT_TRUE(m.conectado());
    EXPECT_EQ(m.cdsCliente.fieldByName("MEXER").asString(), QStringLiteral("2013"));
    // Only the constructor's failure showed a probe box. The later connection showed none.
    EXPECT_EQ(probeMessages(messages), 1);
}

TEST_F(DataModuleTest, TheClientLibraryComesFromTheSettings)
{
    struct Case {
        QString dll;
        bool connects;
    };
    // The test expects an empty DLL setting and these client library names to connect. gds32.dll
    // and a path that does not exist fail.
    const std::vector<Case> cases = {
        {"", true}, {"fbclient.dll", true}, {"FBCLIENT.DLL", true}, {"libfbclient.so.2", true},
        {"gds32.dll", false}, {"/nao/existe/libfbclient.so.2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dll.toStdString());
        db.setIni("ZOLV", "DLL", c.dll);
        EXPECT_EQ(TestaBaseDados(QStringLiteral("ZOLV2013.FDB"), QStringLiteral("D")), c.connects);
        // "DA" is read as "BA": the year before, which does not exist here.
        EXPECT_FALSE(TestaBaseDados(QStringLiteral("ZOLV2012.FDB"), QStringLiteral("DA")));
    }
}

TEST_F(DataModuleTest, AFailedProbePostsAQuitToTheEventLoop)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // The application gives the event loop that the failed probe posts its quit to.
    QCoreApplication app(argc, argv);
    removeDatabase(db);
    Tdm m;
    // Exits with 7 after five seconds as a fallback. A result of 0 shows the posted quit ran
    // first.
    QTimer::singleShot(5000, &app, [&] { app.exit(7); });  // no quit posted: the loop would run on
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(m.fimSolicitado());
}

TEST_F(DataModuleTest, ALostConnectionIsMadeAgainByTheNextUse)
{
    Tdm m;
    const QString id = readText(m, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    // Deleting the row from MON$ATTACHMENTS ends the module's own attachment on the server.
    db.exec("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {qint64(id.toLongLong())});
    // The first use after the loss fails and marks the module as disconnected.
    EXPECT_THROW(readText(m, "SELECT MEXER FROM CADCLI"), platform::AppError);
    EXPECT_FALSE(m.conectado());
    // The next use connects again and gets a new attachment id.
    EXPECT_EQ(readText(m, "SELECT MEXER FROM CADCLI"), QStringLiteral("2013"));
    EXPECT_NE(readText(m, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), id);
    // Connecting again this way shows no probe box.
    EXPECT_EQ(probeMessages(messages), 0);
}

}  // namespace
