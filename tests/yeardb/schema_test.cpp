// The suite's schema as the statements of the module need it.
#include <gtest/gtest.h>

#include "fbdriver/driver_loader.h"
#include "support/temp_year_db.h"
#include "yeardb/year_db.h"

using namespace fbdriver;

namespace {

// Reads the single value of a COUNT(*) query; std::get throws if the result holds another type, so
// a wrong column type fails the test instead of comparing a wrong value.
qint64 count(TempYearDb& db, const QString& sql)
{
    return std::get<qint64>(db.scalar(sql));
}

// True only when work throws DbError, whose text goes to message when one is given, so a test can
// check which rule refused the statement. A statement that succeeds gives false, and any other
// exception passes through to the test.
bool refused(const std::function<void()>& work, QString* message = nullptr)
{
    try {
        work();
    } catch (const DbError& e) {
        if (message)
            *message = e.message();
        return true;
    }
    return false;
}

// The splitter must ignore a semicolon inside a line comment, a block comment, a string with a
// doubled quote, or a quoted identifier. It drops comments, trims each statement and skips the
// empty one after the trailing blank. The last statement needs no semicolon.
TEST(SplitStatements, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    const QString script = QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE A (X VARCHAR(3) DEFAULT ';');\n"
        "/* block; comment */ INSERT INTO A VALUES ('it''s; fine');\n"
        "SELECT \"a;b\" FROM A;   \n  ;\n"
        "SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(yeardb::splitStatements(script),
              QStringList({"CREATE TABLE A (X VARCHAR(3) DEFAULT ';')", "INSERT INTO A VALUES ('it''s; fine')",
                           "SELECT \"a;b\" FROM A", "SELECT 1 FROM RDB$DATABASE"}));
}

// Each test gets its own TempYearDb, so rows inserted by one test never reach another.
class SchemaTest : public ::testing::Test {
protected:
    TempYearDb db;
};

TEST_F(SchemaTest, DatabaseSpeaksWin1252)
{
    EXPECT_EQ(std::get<QString>(db.scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")),
              QStringLiteral("WIN1252"));
}

TEST_F(SchemaTest, CodesMatchAsTheStatementsCompareThem)
{
    // The register holds the dotted code; the journal holds an 8-digit code and a 10-digit one,
    // and only the first should match it.
    db.rectab("1325.01.05.00", "Rendimentos");
    db.journal({{.balco = QStringLiteral("621200000"), .codre = QStringLiteral("13250105"), .credi = 7.5},
                {.balco = QStringLiteral("621200000"), .codre = QStringLiteral("1325010501"), .credi = 1}});
    // LIKE without a wildcard is an exact match, which CHAR padding would break.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONDIA_TCE P WHERE (P.CODRE LIKE '13250105')"), 1);
    // '13250105'||'00' gives '1325010500', the register's digits, while the 10-digit code would
    // become 12 digits, so exactly one row joins.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONDIA_TCE P JOIN RECTAB R ON R.CODRENUMERO = (P.CODRE||'00')"), 1);
    // The module's refresh of the digits-only code fits the column and finds the same rows.
    db.exec("UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  "
            "SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  "
            "SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");
    // The four SUBSTRINGs take positions 1-4, 6-7, 9-10 and 12-13 of '1325.01.05.00', skipping the
    // dots: '1325'+'01'+'05'+'00' = '1325010500'.
    EXPECT_EQ(std::get<QString>(db.scalar("SELECT CODRENUMERO FROM RECTAB")), QStringLiteral("1325010500"));
}

TEST_F(SchemaTest, AmountsDefaultToZeroAndDatesHaveNoTime)
{
    // DEBIT is left out and the date carries 18:30. The sum below needs DEBIT to default to zero,
    // and the date filter needs the time dropped, since 18:30 on the 31st would compare later than
    // that day.
    db.exec("INSERT INTO CONDIA_TCE (DATAE, MES, IE, BALCO, CREDI) VALUES (?, 3, 4, '6212', 10)",
            {QDateTime(QDate(2013, 3, 31), QTime(18, 30))});
    // Subtracting sums without COALESCE needs no Null amount.
    const Value net = db.scalar("SELECT SUM(P.DEBIT)-SUM(P.CREDI) FROM CONDIA_TCE P");
    // The omitted DEBIT became 0, so the sum gives 0 - 10 = -10.00; a Null DEBIT would have made
    // the whole difference Null.
    EXPECT_EQ(std::get<Decimal>(net).toString(), QStringLiteral("-10.00"));
    // An entry of the period's last day counts up to that day.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONDIA_TCE P WHERE (P.DATAE <= '31.03.2013')"), 1);
    // An explicit NULL is refused too, so amounts are never Null, whether they were defaulted or
    // not.
    EXPECT_TRUE(refused([&] { db.exec("INSERT INTO CONDIA_TCE (DATAE, MES, IE, DEBIT) VALUES ('2013-01-01', 1, 4, NULL)"); }));
}

TEST_F(SchemaTest, RefusesWhatTheStatementsCannotRead)
{
    // Each case pairs a statement with a fragment that must appear in the refusal: the name of a
    // check constraint, or "truncation" for a value longer than its column.
    struct Case {
        const char* sql;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"INSERT INTO CONDIA_TCE (DATAE, MES, IE, CDFUNCAO) VALUES ('2013-01-01', 1, 4, '1A')", "CK_CONDIA_TCE_CDFUNCAO"},
        {"INSERT INTO CONDIA_TCE (DATAE, MES, IE, CDSUBFUNCAO) VALUES ('2013-01-01', 1, 4, '36 ')", "CK_CONDIA_TCE_CDSUBFUNCAO"},
        {"INSERT INTO DESDIS (FICHA, FUNCAO) VALUES (1, 'XX')", "CK_DESDIS_FUNCAO"},
        {"INSERT INTO DESPES (PKEMP, CFPRO_ANT) VALUES (1, '1.361.0001')", "CK_DESPES_CFPRO_ANT"},
        {"INSERT INTO CONDIA_TCE (DATAE, MES, IE, CONTA) VALUES ('2013-01-01', 1, 4, '1234567890123')", "truncation"},
        {"INSERT INTO CONDIA_TCE (DATAE, MES, IE, CODRE) VALUES ('2013-01-01', 1, 4, '12345678901234')", "truncation"},
        {"INSERT INTO TABCATEC (CATEC) VALUES ('3.1.90.11.001')", "truncation"},
        {"INSERT INTO DESCON (CONTA, RECUR) VALUES ('1', '12345678901234567')", "truncation"},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the statement, since every case shares the same
        // two assertions.
        SCOPED_TRACE(c.sql);
        QString message;
        EXPECT_TRUE(refused([&] { db.exec(QString::fromLatin1(c.sql)); }, &message));
        EXPECT_TRUE(message.contains(QLatin1String(c.why))) << message.toStdString();
    }
    // The accepted forms.
    db.exec("INSERT INTO DESPES (PKEMP, CFPRO_ANT) VALUES (2, '12.361.0001.2001')");
    db.exec("INSERT INTO CONDIA_TCE (DATAE, MES, IE, CDFUNCAO, CDSUBFUNCAO) VALUES ('2013-01-01', 1, 4, '12', '361')");
}

TEST_F(SchemaTest, EveryRegisterJoinedByCodeHoldsOneRowPerCode)
{
    const QStringList inserts = {
        "INSERT INTO FONGRUPO (FONGRUPO) VALUES ('01')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO) VALUES ('220', '000')",
        "INSERT INTO RECTAB (CODRE) VALUES ('1112.02.00.00')",
        "INSERT INTO TABCATEC (CATEC) VALUES ('3.1.90.11.00')",
        "INSERT INTO TABSUBFUNCAO (SUBFUNCAO) VALUES ('361')",
        "INSERT INTO TABEMPRESA (EMPRESA) VALUES (1)",
        "INSERT INTO DESDIS (FICHA) VALUES (10)",
        "INSERT INTO DESPES (PKEMP) VALUES (10)",
        "INSERT INTO DESCON (CONTA) VALUES ('12345-6')",
        "INSERT INTO CADCLI (CODCLI, CGC) VALUES (1, 'x')",  // the database starts with CODCLI 1
    };
    for (const QString& sql : inserts) {
        SCOPED_TRACE(sql.toStdString());
        // The first run inserts the key, so the second run at the refused check hits the key.
        // CADCLI is only run once, because the database already holds CODCLI 1.
        if (!sql.contains(QLatin1String("CADCLI")))
            db.exec(sql);
        QString message;
        EXPECT_TRUE(refused([&] { db.exec(sql); }, &message));
        EXPECT_TRUE(message.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"))) << message.toStdString();
    }
    // Two revenue codes whose digits are the same would double the join: refused as well.
    db.rectab("1112.02.00.01", "A", "1112020001");
    EXPECT_TRUE(refused([&] { db.rectab("1112-02-00-01", "B", "1112020001"); }));
}

TEST_F(SchemaTest, TheModulesUserReadsEveryTableAndWritesOnlyItsThree)
{
    Driver& driver = loadDriver(db.programFolder());
    // Connects as the program does, with programParams, rather than through db, so the grants of
    // the module's user are what is tested.
    auto conn = driver.connect(programParams(db.dbPath()));
    const QStringList tables = {"CONDIA_TCE", "RECTAB", "CADCLI", "LOGO", "DESCON", "TABEMPRESA", "FONGRUPO",
                                "VINCODIGO", "DESDIS", "DESPES", "TABCATEC", "TABSUBFUNCAO"};
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_FALSE(refused([&] { conn->query(QStringLiteral("SELECT * FROM %1").arg(t)); }));
    }
    // WHERE 1 = 0 changes no row, so only the permission to update each column's table is checked.
    const QStringList allowed = {"UPDATE CONDIA_TCE SET CONTA = NULL WHERE 1 = 0", "UPDATE RECTAB SET CODRENUMERO = NULL WHERE 1 = 0",
                                 "UPDATE CADCLI SET TRAVADIARIO = NULL WHERE 1 = 0"};
    for (const QString& sql : allowed)
        EXPECT_FALSE(refused([&] { conn->execute(sql); })) << sql.toStdString();
    // CONDIA_TCE and RECTAB allow updates but not a delete or an insert; DESCON and LOGO are
    // read-only, even for a no-op update.
    const QStringList denied = {"UPDATE DESCON SET CONTA = CONTA", "DELETE FROM CONDIA_TCE",
                                "INSERT INTO RECTAB (CODRE) VALUES ('1')", "UPDATE LOGO SET MOSTRA = 'N'"};
    for (const QString& sql : denied) {
        QString message;
        EXPECT_TRUE(refused([&] { conn->execute(sql); }, &message)) << sql.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String("no permission"))) << message.toStdString();
    }
}

}  // namespace
