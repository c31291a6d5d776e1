#pragma once
// The interface between the program and the database driver library (libdbxfb.so), which
// the program loads at connect time. Header-only: the library and the program share
// nothing else.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <memory>
#include <variant>
#include <vector>

#include "platform/app_error.h"

namespace fbdriver {

// An exact scaled number: value = units / 10^scale (NUMERIC/DECIMAL columns).
struct Decimal {
    qint64 units = 0;
    int scale = 0;
    double toDouble() const;
    QString toString() const;  // "-12.50": point separator, exactly `scale` decimals
    bool operator==(const Decimal&) const = default;
};

// Null is std::monostate. Integers of every width come as qint64; texts as UTF-8 QString
// (converted from the connection's character set); BLOB SUB_TYPE TEXT as QString, other
// BLOBs as QByteArray.
using Value = std::variant<std::monostate, qint64, Decimal, double, QString, QDate, QTime,
                           QDateTime, QByteArray, bool>;

enum class ColumnType { Integer, Decimal, Double, String, Date, Time, Timestamp, Blob, Text, Boolean };

struct Column {
    QString name;      // the alias when the statement gives one
    ColumnType type = ColumnType::String;
    int size = 0;      // characters, for String
    int scale = 0;     // decimals, for Decimal
};

struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

// Every failure of the driver: Firebird's own message text, or the driver's.
class DbError : public platform::AppError {
public:
    explicit DbError(const QString& message, int sqlCode = 0, qint64 gdsCode = 0)
        : platform::AppError(message), sqlCode_(sqlCode), gdsCode_(gdsCode) {}
    int sqlCode() const { return sqlCode_; }
    qint64 gdsCode() const { return gdsCode_; }

private:
    int sqlCode_;
    qint64 gdsCode_;
};

struct ConnectParams {
    QString database;       // local path (embedded engine) or host:path (server)
    QString clientLibrary;  // bare name (looked up the platform's way) or a path
    QString user = "QRTZOLV8";
    QString password = "wepo";
    QString role;
    QString charset = "WIN1252";
    int dialect = 3;
    bool waitOnLocks = true;  // isolation: read committed
    // Seconds a statement waits for a row another user holds before it fails; 0 waits as
    // waitOnLocks says (without end, or not at all).
    int lockTimeout = 0;
    // Seconds the client library waits for a server to answer a connect; 0 leaves its own
    // default (the configuration's ConnectionTimeout).
    int connectTimeout = 0;
};

// A transaction that the caller opens and ends itself (Connection::startTransaction).
struct TransactionOptions {
    // ReadCommitted sees what others commit meanwhile; Snapshot sees the database as it stood
    // when the transaction started, every statement of it the same moment.
    enum class Isolation { ReadCommitted, Snapshot };
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;
};

// One open connection. Each call runs in its own implicit read-committed transaction,
// committed on success and rolled back on error, unless the caller has started one.
class Connection {
public:
    virtual ~Connection() = default;
    virtual ResultSet query(const QString& sql, const std::vector<Value>& params = {}) = 0;
    // Runs a statement that returns no rows; the result is the number of rows changed.
    virtual qint64 execute(const QString& sql, const std::vector<Value>& params = {}) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // From here to commit() or rollback(), every call runs in this one transaction, and a
    // failed statement leaves it open (the caller decides). One at a time: starting a second
    // throws. Closing the connection rolls back an open one.
    virtual void startTransaction(const TransactionOptions& options);
    virtual void commit();
    virtual void rollback();
    virtual bool inTransaction() const { return false; }
};

// The moments of a shutdown that the client library makes on its own.
enum class ClientShutdown {
    Starting,         // every connection is about to be cut
    ConnectionsGone,  // every connection is gone; statements fail from now on
};
using ClientShutdownHandler = void (*)(ClientShutdown);

class Driver {
public:
    virtual ~Driver() = default;
    // Throws DbError: client library missing, database missing, login refused...
    virtual std::unique_ptr<Connection> connect(const ConnectParams& params) = 0;

    // Firebird's client library takes SIGTERM and SIGINT for itself and answers them by cutting
    // every connection of the process. `handler` hears of it, on a thread of the library's own,
    // at both moments; it is told of nothing else (not of the library's own end at exit).
    // Only thread-safe work belongs in it.
    virtual void setClientShutdownHandler(ClientShutdownHandler handler) { (void)handler; }
};

}  // namespace fbdriver

// The library's one exported entry point; the returned driver lives as long as the library.
extern "C" fbdriver::Driver* dbxfbDriver();
inline constexpr const char* kDbxfbEntryPoint = "dbxfbDriver";

namespace fbdriver {

inline void Connection::startTransaction(const TransactionOptions&)
{
    throw DbError(QStringLiteral("Esta conexão não aceita transações explícitas."));
}
inline void Connection::commit()
{
    throw DbError(QStringLiteral("Nenhuma transação em andamento."));
}
inline void Connection::rollback()
{
    throw DbError(QStringLiteral("Nenhuma transação em andamento."));
}

inline double Decimal::toDouble() const {
    // Exactly as the text reads, so 0.10 becomes the double nearest 0.1.
    return toString().toDouble();
}

inline QString Decimal::toString() const {
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    QString digits = QString::number(magnitude);
    if (scale > 0) {
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

}  // namespace fbdriver
