/*
 * Wraps one year database file behind a single session. splitStatements cuts a script into
 * statements, and runScript runs them one by one; create uses that to load the schema into a new
 * file. exec and query each open, use and commit a transaction of their own. A Batch instead keeps
 * one transaction and one prepared statement from batch() through its add calls until commit.
 */
#include "yeardb/year_db.h"

#include <QFileInfo>

namespace yeardb {

using fbdriver::DbError;

// Walks the script with a small state machine so that ";" ends a statement only in Code. For
// example, "a';'b; -- x;\nc" gives "a';'b" and "c".
QStringList splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    enum { Code, Quote, DoubleQuote, LineComment, BlockComment } state = Code;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        switch (state) {
        case Code:
            // Neither dash is kept; the second one is passed over while in LineComment.
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = LineComment;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                ++i;
                continue;
            }
            if (c == QLatin1Char(';')) {
                // Empty pieces, as between ";;", are dropped.
                if (!current.trimmed().isEmpty())
                    statements << current.trimmed();
                current.clear();
                continue;
            }
            if (c == QLatin1Char('\''))
                state = Quote;
            else if (c == QLatin1Char('"'))
                state = DoubleQuote;
            break;
        case Quote:
            if (c == QLatin1Char('\''))
                state = Code;  // a doubled quote re-enters Quote at once
            break;
        case DoubleQuote:
            if (c == QLatin1Char('"'))
                state = Code;
            break;
        case LineComment:
            if (c == QLatin1Char('\n')) {
                state = Code;
                // The newline is kept so the text on either side of the comment stays apart.
                current += c;
            }
            continue;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Code;
                // Skips the closing "/".
                ++i;
            }
            continue;
        }
        current += c;
    }
    // A last statement without a trailing ";" is still returned.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString journalInsertSql()
{
    return QStringLiteral(
        "INSERT INTO CONDIA_TCE (UG, DATAE, MES, IE, BALCO, CODRE, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
        "VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP, CONTA, CONTA_XML, DVCONTA_XML) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

fbdriver::ConnectParams adminParams(const QString& path)
{
    fbdriver::ConnectParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");  // the embedded engine checks no password
    return params;
}

YearDb::YearDb(QString path, std::unique_ptr<fbdriver::fb::Session> session)
    : path_(std::move(path)), session_(std::move(session))
{
}

std::unique_ptr<YearDb> YearDb::create(const QString& path, bool forcedWrites)
{
    // Fails before any session is made, so an existing file is never attached or changed.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("A base de dados já existe: %1").arg(path));
    fbdriver::fb::CreateOptions options;
    options.forcedWrites = forcedWrites;
    std::unique_ptr<YearDb> db(new YearDb(path, fbdriver::fb::Session::create(adminParams(path), options)));
    // The schema runs only once the session exists, each statement committed separately.
    db->runScript(schemaSql());
    return db;
}

std::unique_ptr<YearDb> YearDb::open(const QString& path)
{
    return std::unique_ptr<YearDb>(new YearDb(path, fbdriver::fb::Session::attach(adminParams(path))));
}

void YearDb::exec(const QString& sql, const std::vector<Value>& params)
{
    auto tra = session_->begin();
    tra->execute(sql, params);
    tra->commit();
}

fbdriver::ResultSet YearDb::query(const QString& sql, const std::vector<Value>& params)
{
    auto tra = session_->begin();
    fbdriver::ResultSet result = tra->query(sql, params);
    tra->commit();
    return result;
}

void YearDb::runScript(const QString& script)
{
    for (const QString& statement : splitStatements(script)) {
        try {
            exec(statement);
        } catch (const DbError& e) {
            // Rethrows with the failing statement appended, keeping the original SQL and GDS
            // codes.
            throw DbError(e.message() + QStringLiteral("\nna instrução:\n") + statement, e.sqlCode(), e.gdsCode());
        }
    }
}

std::unique_ptr<YearDb::Batch> YearDb::batch(const QString& sql)
{
    // Fields are set directly through the friend declaration; the transaction stays open until
    // Batch::commit.
    auto batch = std::make_unique<Batch>();
    batch->tra_ = session_->begin();
    batch->stmt_ = batch->tra_->prepare(sql);
    return batch;
}

void YearDb::Batch::add(const std::vector<Value>& row)
{
    // Each row is executed at once inside the batch's transaction; count_ grows only if execute
    // returns.
    stmt_->execute(row);
    ++count_;
}

void YearDb::Batch::commit()
{
    // The prepared statement is released before the transaction commits.
    stmt_.reset();
    tra_->commit();
}

void YearDb::close()
{
    session_->close();
}

}  // namespace yeardb
