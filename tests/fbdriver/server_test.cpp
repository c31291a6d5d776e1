// The driver against a real Firebird server on the loopback, started for these tests by
// fbserver.sh (the ctest fixture "fbserver"), as the program reaches a database server.
#include <gtest/gtest.h>

#include "driver_loader.h"
#include "fb_server.h"
#include "support/temp_year_db.h"

using namespace fbdriver;

namespace {

// Each test gets its own TempYearDb and a driver loaded from that database's program folder; a
// server that fbServer reports missing skips the test before either is used.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        srv = fbServer();
        if (!srv.skip.isEmpty())
            GTEST_SKIP() << srv.skip.toStdString();
        // loadDriver hands back a reference, kept here as a pointer so the tests can call through
        // it.
        driver = &loadDriver(db.programFolder());
    }

    // The server opens the file only once the test's own embedded connection has let it go.
    ConnectParams params()
    {
        db.closeAdmin();
        // With the fixture's server on port 3051, for instance, this gives "localhost/3051:"
        // followed by the database's path.
        return programParams(srv.host + QLatin1Char(':') + db.dbPath());
    }

    FbServer srv;
    TempYearDb db;
    Driver* driver = nullptr;
};

TEST_F(ServerTest, QueriesAndUpdatesThroughLocalhost)
{
    // Only the two 621200000 rows match LIKE '6212%', so the count is 2 and their credits add up
    // to 0.10 + 0.20 = 0.30.
    db.journal({{.balco = QStringLiteral("621200000"), .credi = 0.10},
                {.balco = QStringLiteral("621200000"), .credi = 0.20},
                {.balco = QStringLiteral("521110000"), .debit = 5}});
    auto conn = driver->connect(params());
    const ResultSet r = conn->query(
        "SELECT COUNT(*) AS TOT, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"ACUMULADO\" "
        "FROM CONDIA_TCE P WHERE (P.BALCO LIKE '6212%')");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns[1].name, QStringLiteral("ACUMULADO"));
    EXPECT_EQ(std::get<qint64>(r.rows[0][0]), 2);
    EXPECT_EQ(std::get<Decimal>(r.rows[0][1]).toString(), QStringLiteral("0.30"));

    EXPECT_EQ(conn->execute("UPDATE CADCLI SET CLNT1 = ? WHERE CODCLI = ?", {QStringLiteral("ÇÃÉÍÓÚçãõ"), qint64(1)}), 1);
    // All three journaled rows are expected to have no CONTA yet, so all three are updated.
    EXPECT_EQ(conn->execute("UPDATE CONDIA_TCE SET CONTA = '1-1' WHERE CONTA IS NULL"), 3);
    conn->close();

    // A second connection sees the committed changes, the text in Windows-1252.
    auto again = driver->connect(params());
    const ResultSet c = again->query("SELECT CLNT1, CAST(CLNT1 AS VARCHAR(80) CHARACTER SET OCTETS), "
                                     "(SELECT COUNT(*) FROM CONDIA_TCE WHERE CONTA = '1-1') FROM CADCLI");
    EXPECT_EQ(std::get<QString>(c.rows.at(0)[0]), QStringLiteral("ÇÃÉÍÓÚçãõ"));
    // The OCTETS cast returns the stored bytes unconverted: one byte for each of the nine
    // characters.
    EXPECT_EQ(std::get<QByteArray>(c.rows.at(0)[1]), QByteArray("\xC7\xC3\xC9\xCD\xD3\xDA\xE7\xE3\xF5"));
    EXPECT_EQ(std::get<qint64>(c.rows.at(0)[2]), 3);
}

TEST_F(ServerTest, RefusedLoginAndMissingDatabaseGiveClearMessages)
{
    struct Case {
        QString database;
        QString password;
        QStringList expected;
    };
    // Calling params() here also closes the admin connection, so every case below reaches the
    // server with the file free.
    const ConnectParams base = params();
    // The same host and data folder, but a file name that the test never creates.
    const QString missing = srv.host + QStringLiteral(":") + db.dataFolder() + QStringLiteral("NAOEXISTE.FDB");
    const std::vector<Case> cases = {
        {base.database, QStringLiteral("errada"),
         {"Acesso recusado à base de dados", "QRTZOLV8", "Your user name and password are not defined"}},
        {missing, base.password, {"Não foi possível abrir a base de dados", "NAOEXISTE.FDB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        ConnectParams p = base;
        p.database = c.database;
        p.password = c.password;
        QString message;
        // If connect succeeds, message stays empty and each contains check fails.
        try {
            driver->connect(p);
        } catch (const DbError& e) {
            message = e.message();
        }
        for (const QString& part : c.expected)
            EXPECT_TRUE(message.contains(part)) << message.toStdString();
    }
}

}  // namespace
