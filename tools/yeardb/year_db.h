#pragma once
// Year databases for the sample maker, the tests and the benchmarks: created with the
// embedded engine from the suite's schema (sql/schema.sql, built in), used as SYSDBA.
#include <QString>
#include <QStringList>
#include <memory>

#include "fbdriver/fb_session.h"

namespace yeardb {

using fbdriver::Value;

// The schema script as built into the program.
QString schemaSql();
// The statements of a script: split at ";" outside quotes and comments, blanks trimmed.
QStringList splitStatements(const QString& script);

// The INSERT of one journal row (CONDIA_TCE) with its 19 parameters, in this order: UG, DATAE,
// MES, IE, BALCO, CODRE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, CDFUNCAO, CDSUBFUNCAO,
// CDCATEC, FICHA_DES, PKEMP, CONTA, CONTA_XML, DVCONTA_XML.
QString journalInsertSql();

// The connection's settings for SYSDBA on a local file, through the platform's client library.
fbdriver::ConnectParams adminParams(const QString& path);

class YearDb {
public:
    // Creates the file (which must not exist) and runs the schema. Scratch databases
    // (tests, samples) skip forced writes, which makes them several times faster to fill.
    static std::unique_ptr<YearDb> create(const QString& path, bool forcedWrites = false);
    static std::unique_ptr<YearDb> open(const QString& path);

    // One statement in a transaction of its own.
    void exec(const QString& sql, const std::vector<Value>& params = {});
    fbdriver::ResultSet query(const QString& sql, const std::vector<Value>& params = {});
    // Every statement of a script, each committed.
    void runScript(const QString& script);

    // Many rows through one prepared statement in one transaction; nothing is kept
    // unless commit() is called.
    class Batch {
    public:
        void add(const std::vector<Value>& row);
        qint64 count() const { return count_; }
        void commit();

    private:
        friend class YearDb;
        std::unique_ptr<fbdriver::fb::Transaction> tra_;
        std::unique_ptr<fbdriver::fb::Statement> stmt_;
        qint64 count_ = 0;
    };
    std::unique_ptr<Batch> batch(const QString& sql);

    // Detaches; the embedded engine then lets other connections (or a server) open the file.
    void close();
    const QString& path() const { return path_; }
    fbdriver::fb::Session& session() { return *session_; }

private:
    YearDb(QString path, std::unique_ptr<fbdriver::fb::Session> session);
    QString path_;
    std::unique_ptr<fbdriver::fb::Session> session_;
};

}  // namespace yeardb
