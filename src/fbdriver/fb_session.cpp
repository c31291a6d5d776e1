/*
 * Drives the Firebird client library through its interfaces. ClientLibrary loads the library once
 * per name and turns status vectors into DbError. openSession builds the connect parameter block
 * and attaches to or creates a database, and Session begins transactions from a hand-built
 * parameter block. Transaction prepares Statements, whose Impl binds parameters and reads rows
 * through Codec. Every library call uses a Status whose failures surface as FbException, and each
 * public method translates that into DbError. The library's signal-driven shutdown is relayed to
 * one process-wide handler.
 */
#include "fbdriver/fb_session.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>

#include <chrono>
#include <mutex>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>

#include "fbdriver/lock_folder.h"
#include "fbdriver/termination_watch.h"
#include "platform/platform_names.h"

using namespace Firebird;

namespace fbdriver::fb {

namespace {

// A status of the library's master, disposed with its scope.
class Status : public ThrowStatusWrapper {
public:
    // Wraps a fresh status from the master; the ThrowStatusWrapper base makes every failing call
    // throw FbException.
    explicit Status(IMaster* master) : ThrowStatusWrapper(master->getStatus()) {}
    // Disposing here returns the status to the library whenever the scope ends, whether by return
    // or by throw.
    ~Status() { dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
};

// Firebird's messages are ASCII, with names and values in the connection's set or UTF-8.
QString decodeMessage(const QByteArray& bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    // UTF-8 is kept unless decoding produced replacement characters and the raw bytes lack the
    // sequence tested; in that case the bytes are read as Win1252.
    if (!utf8.contains(QChar::ReplacementCharacter) || bytes.contains("\xEF\xBF\xBD"))
        return utf8;
    return decodeText(bytes, TextEncoding::Win1252);
}

// The first entry of the error vector is a tag. When it marks a GDS code, the next entry is that
// code; otherwise 0 is returned.
qint64 firstCode(const IStatus* status)
{
    const intptr_t* v = const_cast<IStatus*>(status)->getErrors();
    return (v && v[0] == isc_arg_gds) ? qint64(v[1]) : 0;
}

// Releases a reference-counted interface unless a closing call already did.
template <typename T>
void releaseQuietly(T*& object)
{
    // Nulling the pointer makes a second call a no-op, so cleanup can call this even after a
    // closing call has already released the object.
    if (object) {
        object->release();
        object = nullptr;
    }
}

// Collapses whitespace and cuts the text at 200 characters plus "...", so error messages quote
// long statements briefly.
QString statementText(const QString& sql)
{
    QString text = sql.simplified();
    if (text.size() > 200)
        text = text.left(200) + QStringLiteral("...");
    return text;
}

}  // namespace

// ---------------------------------------------------------------- ClientLibrary

namespace {

// Process-wide because the library's callback has no object to reach; atomic because it is read on
// the library's own thread.
std::atomic<ClientShutdownHandler> shutdownHandler{nullptr};
// Set once a signal shutdown starts, so the termination watch does not ask for a second one.
std::atomic<bool> shutdownBegun{false};

// Runs on the library's shutdown thread; at exit the library calls it too, with another reason.
int onClientShutdown(const int reason, const int phase, void*)
{
    // Exit-time calls carry another reason, so they neither set the flag nor reach the handler.
    if (reason == fb_shutrsn_signal)
        shutdownBegun = true;
    const ClientShutdownHandler handler = shutdownHandler.load();
    if (handler && reason == fb_shutrsn_signal)
        handler(phase == fb_shut_preproviders ? ClientShutdown::Starting : ClientShutdown::ConnectionsGone);
    return 0;  // never refuses the shutdown
}

void listenForShutdown(void* handle)
{
    using Callback = int (*)(const int, const int, void*);
    using Register = ISC_STATUS (*)(ISC_STATUS*, Callback, const int, void*);
    // The symbol is looked up rather than linked, and its absence only means no notices arrive;
    // the status array of the registration is not checked.
    if (auto registerCallback = reinterpret_cast<Register>(dlsym(handle, "fb_shutdown_callback"))) {
        ISC_STATUS_ARRAY status = {};
        // Before the connections are cut, and at the last step, where the library asks its
        // callers to end the process (its own work is done by then).
        registerCallback(status, &onClientShutdown, fb_shut_preproviders | fb_shut_exit, nullptr);
    }
}

}  // namespace

// The library now and then takes a termination signal and begins no shutdown (seen a few times
// in a hundred under load): its shutdown thread stays asleep, and a second signal is not
// answered either. Its handler stays first in line; a watch chained after it asks the library
// for the shutdown it should have begun, so that its notice reaches the program as usual, even
// with a statement running on the window's thread.
void ClientLibrary::watchTerminationSignals()
{
    // Installs one watch per process, even when several connections or libraries call this.
    static std::once_flag armed;
    std::call_once(armed, [this] {
        using Shutdown = int (*)(unsigned int, const int);
        auto shutdown = reinterpret_cast<Shutdown>(dlsym(handle_, "fb_shutdown"));
        // Without an exported fb_shutdown, no watch is installed.
        if (!shutdown)
            return;
        // Kept for the life of the process: ending it would wait on its thread at exit.
        new TerminationWatch(
            [shutdown] {
                // Asks for a shutdown only while none has begun; fb_shutdown's result is ignored.
                if (!shutdownBegun)
                    shutdown(0, fb_shutrsn_signal);
            },
            std::chrono::seconds(3));
    });
}

void ClientLibrary::setShutdownHandler(ClientShutdownHandler handler)
{
    shutdownHandler = handler;
}

ClientLibrary& ClientLibrary::load(const QString& requested)
{
    // Guards the cache, so loads from several threads get one ClientLibrary per name.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<ClientLibrary>> loaded;

    // A blank request means the platform's default client name. The trimmed name is also the cache
    // key, so " x " and "x" share one entry.
    const QString name = requested.trimmed().isEmpty() ? QString::fromLatin1(platform::kClientLibrary)
                                                       : requested.trimmed();
    QMutexLocker lock(&mutex);
    if (auto it = loaded.find(name); it != loaded.end())
        return *it->second;

    // Clears any earlier dlerror text, so the message read after a failed dlopen belongs to this
    // call.
    dlerror();
    // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than in the
    // middle of a call; RTLD_LOCAL keeps its symbols out of later global lookups.
    void* handle = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw DbError(QStringLiteral("Biblioteca cliente do Firebird não encontrada: %1\n%2")
                          .arg(name, why ? QString::fromLocal8Bit(why) : QString()));
    }
    using GetMaster = IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) {
        // Unloads the library that proved unusable before reporting it.
        dlclose(handle);
        throw DbError(QStringLiteral("A biblioteca %1 não é um cliente do Firebird 3 ou mais recente "
                                     "(falta fb_get_master_interface).")
                          .arg(name));
    }
    std::unique_ptr<ClientLibrary> lib(new ClientLibrary);
    lib->name_ = name;
    lib->handle_ = handle;
    lib->master_ = getMaster();
    lib->util_ = lib->master_->getUtilInterface();
    lib->dispatcher_ = lib->master_->getDispatcher();
    // May be null; errorOf then reports SQL code 0.
    lib->sqlcode_ = reinterpret_cast<int (*)(const intptr_t*)>(dlsym(handle, "isc_sqlcode"));
    // Shutdown notices are registered once per loaded library, right after loading.
    listenForShutdown(handle);
    ClientLibrary& result = *lib;
    // The cache owns the object for the rest of the process, so the returned reference stays
    // valid.
    loaded.emplace(name, std::move(lib));
    return result;
}

QString ClientLibrary::messageOf(const IStatus* status) const
{
    // formatStatus gets one byte less than the buffer and the returned length is clamped to it, so
    // a long message is cut rather than overrun.
    char buffer[8192];
    const unsigned length = util_->formatStatus(buffer, sizeof buffer - 1, const_cast<IStatus*>(status));
    QByteArray text(buffer, int(qMin<unsigned>(length, sizeof buffer - 1)));
    // Drops the trailing line breaks and NULs that the formatter leaves.
    while (text.endsWith('\n') || text.endsWith('\0'))
        text.chop(1);
    return decodeMessage(text);
}

DbError ClientLibrary::errorOf(const IStatus* status, const QString& prefix) const
{
    QString message = messageOf(status);
    // A status without text still yields a message naming its first GDS code.
    if (message.isEmpty())
        message = QStringLiteral("Erro do Firebird sem texto (código %1).").arg(firstCode(status));
    // The prefix goes on its own line above the library's text.
    if (!prefix.isEmpty())
        message = prefix + QLatin1Char('\n') + message;
    const int sqlCode = sqlcode_ ? sqlcode_(const_cast<IStatus*>(status)->getErrors()) : 0;
    return DbError(message, sqlCode, firstCode(status));
}

// ---------------------------------------------------------------- messages in and out

namespace {

// Clears the lowest bit of the SQL type code, so types compare with the SQL_* constants whatever
// that bit holds.
constexpr unsigned kTypeMask = ~1u;

// Where and how one field of a message is stored. Offsets are bytes from the start of the message,
// and nullOffset points to the field's 16-bit null indicator.
struct FieldLayout {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<FieldLayout> layoutOf(ThrowStatusWrapper* st, IMessageMetadata* meta)
{
    // A null metadata, as for a statement without parameters, gives an empty layout.
    std::vector<FieldLayout> fields(meta ? meta->getCount(st) : 0);
    for (unsigned i = 0; i < fields.size(); ++i) {
        FieldLayout& f = fields[i];
        f.type = meta->getType(st, i) & kTypeMask;
        f.subType = meta->getSubType(st, i);
        f.length = meta->getLength(st, i);
        f.scale = meta->getScale(st, i);
        f.charset = meta->getCharSet(st, i);
        f.offset = meta->getOffset(st, i);
        f.nullOffset = meta->getNullOffset(st, i);
    }
    return fields;
}

TextEncoding encodingOfField(unsigned charsetId, TextEncoding connection)
{
    // Only the low byte of the charset id is compared; any id not listed decodes in the
    // connection's encoding.
    switch (charsetId & 0xFF) {
    case 3:
    case 4: return TextEncoding::Utf8;
    case 21: return TextEncoding::Latin1;
    case 53: return TextEncoding::Win1252;
    default: return connection;  // NONE and the rest: bytes as the connection writes them
    }
}

// Charset id for raw byte text, which is read as a QByteArray and typed as a Blob column.
constexpr unsigned kCharsetOctets = 1;

// Reads and writes the values of one attachment's messages.
class Codec {
public:
    // Keeps a reference to the session and the transaction for blob access, so it must not outlive
    // either of them.
    Codec(Session& session, ITransaction* tra) : session_(session), tra_(tra) {}

    ColumnType columnType(const FieldLayout& f) const
    {
        switch (f.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Scaled integers become Decimal: a SQL_LONG with scale -2 reads as a Decimal with 2
            // decimals. Subtypes 1 and 2 count as Decimal even at scale 0.
            return (f.scale < 0 || f.subType == 1 || f.subType == 2) ? ColumnType::Decimal : ColumnType::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return ColumnType::Double;
        case SQL_TYPE_DATE: return ColumnType::Date;
        case SQL_TYPE_TIME: return ColumnType::Time;
        case SQL_TIMESTAMP: return ColumnType::Timestamp;
        case SQL_BLOB: return f.subType == 1 ? ColumnType::Text : ColumnType::Blob;
        case SQL_BOOLEAN: return ColumnType::Boolean;
        case SQL_TEXT:
        // Text in the octets charset is binary and is reported as Blob.
        case SQL_VARYING: return (f.charset & 0xFF) == kCharsetOctets ? ColumnType::Blob : ColumnType::String;
        default: return ColumnType::String;
        }
    }

    Value read(ThrowStatusWrapper* st, const FieldLayout& f, const unsigned char* msg)
    {
        // A non-zero null indicator means NULL, and the value bytes are then not read.
        if (*reinterpret_cast<const short*>(msg + f.nullOffset))
            return std::monostate{};
        const unsigned char* p = msg + f.offset;
        switch (f.type) {
        case SQL_SHORT: return integer(*reinterpret_cast<const qint16*>(p), f);
        case SQL_LONG: return integer(*reinterpret_cast<const qint32*>(p), f);
        case SQL_INT64: return integer(*reinterpret_cast<const qint64*>(p), f);
        case SQL_FLOAT: return double(*reinterpret_cast<const float*>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return *reinterpret_cast<const double*>(p);
        case SQL_BOOLEAN: return *p != 0;
        case SQL_TYPE_DATE: return date(*reinterpret_cast<const ISC_DATE*>(p));
        case SQL_TYPE_TIME: return time(*reinterpret_cast<const ISC_TIME*>(p));
        case SQL_TIMESTAMP: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            return QDateTime(date(ts->timestamp_date), time(ts->timestamp_time));
        }
        case SQL_TEXT: return text(reinterpret_cast<const char*>(p), f.length, f.charset);
        case SQL_VARYING: {
            // VARYING starts with a 2-byte length, which is clamped to the declared length so the
            // read stays inside the field.
            const auto length = *reinterpret_cast<const quint16*>(p);
            return text(reinterpret_cast<const char*>(p) + 2, qMin<unsigned>(length, f.length), f.charset);
        }
        case SQL_BLOB: {
            // The message holds only the blob id; the content is read through the transaction.
            QByteArray bytes = readBlob(st, *reinterpret_cast<const ISC_QUAD*>(p));
            if (f.subType == 1)
                return decodeText(bytes, encodingOfField(f.charset, session_.encoding()));
            return bytes;
        }
        case SQL_NULL: return std::monostate{};
        default:
            // Any other type code throws, so the whole fetch fails rather than returning a wrong
            // value.
            throw DbError(QStringLiteral("Tipo de coluna do Firebird não suportado pelo driver: %1.").arg(f.type));
        }
    }

    // The type in which `value` travels to a parameter whose own type is `target`.
    FieldLayout inputType(const Value& value, const FieldLayout& target, int index) const
    {
        // Starts from the parameter's declared layout and overrides it to match the value, so the
        // engine converts from what the program actually sends.
        FieldLayout f = target;
        f.scale = 0;
        f.subType = 0;
        // Text or bytes sent to a blob parameter keep the blob type; the message then carries a
        // blob id, which write() creates through writeBlob.
        if (target.type == SQL_BLOB && (std::holds_alternative<QString>(value) ||
                                        std::holds_alternative<QByteArray>(value))) {
            f.subType = target.subType;
            f.charset = target.charset;
            f.length = sizeof(ISC_QUAD);
            return f;
        }
        switch (value.index()) {
        case 0:  // Null: the parameter's own type
            // Null keeps the declared type entirely, including its scale and subtype.
            return target;
        case 1: f.type = SQL_INT64; f.length = 8; break;
        // Decimal{1250, 2} travels as INT64 1250 with scale -2.
        case 2: f.type = SQL_INT64; f.length = 8; f.scale = -std::get<Decimal>(value).scale; break;
        case 3: f.type = SQL_DOUBLE; f.length = 8; break;
        case 4: {
            f.type = SQL_VARYING;
            f.charset = charsetIdFor(session_.encoding());
            QByteArray bytes = encode(std::get<QString>(value), index);
            // At least one byte, and never less than a text column's declared width: "abc" for a
            // 40-byte VARCHAR declares 40, so later values of up to 40 bytes reuse the same
            // layout.
            f.length = std::max({1u, unsigned(bytes.size()), textLength(target)});
            break;
        }
        case 5: f.type = SQL_TYPE_DATE; f.length = 4; break;
        case 6: f.type = SQL_TYPE_TIME; f.length = 4; break;
        case 7: f.type = SQL_TIMESTAMP; f.length = 8; break;
        case 8:
            f.type = SQL_VARYING;
            f.charset = 0;  // NONE: the bytes go in as they are
            f.length = std::max({1u, unsigned(std::get<QByteArray>(value).size()), textLength(target)});
            break;
        case 9: f.type = SQL_BOOLEAN; f.length = 1; break;
        }
        // A VARYING value longer than 32765 bytes is rejected here, with the parameter named by
        // its 1-based position.
        if (f.length > 32765 && f.type == SQL_VARYING)
            throw DbError(QStringLiteral("O parâmetro %1 é longo demais para a instrução (%2 bytes).")
                              .arg(index + 1)
                              .arg(f.length));
        return f;
    }

    void write(ThrowStatusWrapper* st, const FieldLayout& f, const Value& value, unsigned char* msg, int index)
    {
        // The indicator is cleared first and set to -1 only for NULL.
        short* null = reinterpret_cast<short*>(msg + f.nullOffset);
        *null = 0;
        unsigned char* p = msg + f.offset;
        // Zeroes the field, including the VARYING length prefix, so a shorter value leaves no
        // bytes of the previous call.
        std::memset(p, 0, f.type == SQL_VARYING ? f.length + 2 : f.length);
        switch (value.index()) {
        case 0: *null = -1; return;
        case 1: std::memcpy(p, &std::get<qint64>(value), 8); return;
        // Only the units are written; inputType has already put the scale into the layout.
        case 2: std::memcpy(p, &std::get<Decimal>(value).units, 8); return;
        case 3: std::memcpy(p, &std::get<double>(value), 8); return;
        case 4: {
            const QByteArray bytes = encode(std::get<QString>(value), index);
            // f comes from inputType, so its type is SQL_BLOB here only when the parameter itself
            // is a blob.
            if (f.type == SQL_BLOB)
                return writeBlob(st, bytes, p);
            putVarying(p, bytes);
            return;
        }
        case 5: {
            const ISC_DATE d = encodeDate(std::get<QDate>(value), index);
            std::memcpy(p, &d, 4);
            return;
        }
        case 6: {
            const ISC_TIME t = encodeTime(std::get<QTime>(value));
            std::memcpy(p, &t, 4);
            return;
        }
        case 7: {
            const QDateTime& dt = std::get<QDateTime>(value);
            ISC_TIMESTAMP ts{encodeDate(dt.date(), index), encodeTime(dt.time())};
            std::memcpy(p, &ts, 8);
            return;
        }
        case 8: {
            const QByteArray& bytes = std::get<QByteArray>(value);
            if (f.type == SQL_BLOB)
                return writeBlob(st, bytes, p);
            putVarying(p, bytes);
            return;
        }
        case 9: *p = std::get<bool>(value) ? 1 : 0; return;
        }
    }

private:
    // A text parameter keeps at least its column's width, so that rows of a bulk insert
    // share one message layout.
    static unsigned textLength(const FieldLayout& target)
    {
        return (target.type == SQL_VARYING || target.type == SQL_TEXT) ? target.length : 0u;
    }

    Value integer(qint64 v, const FieldLayout& f) const
    {
        // Reuses columnType so that reading and column typing agree on which integers are Decimal:
        // SQL_LONG 1250 with scale -2 gives Decimal{1250, 2}.
        if (columnType(f) == ColumnType::Decimal)
            return Decimal{v, -f.scale};
        return v;
    }

    QDate date(ISC_DATE d) const
    {
        // Day 0 of Firebird's calendar is 17 November 1858 (Julian day 2400001).
        return QDate::fromJulianDay(qint64(d) + 2400001);
    }

    // t = 123456789 gives 12345678 ms, that is 03:25:45.678; the modulo keeps the result within
    // one day.
    QTime time(ISC_TIME t) const
    {
        // Units of 1/10000 s; the program works to the millisecond.
        return QTime::fromMSecsSinceStartOfDay(int((t / 10) % 86400000));
    }

    ISC_DATE encodeDate(const QDate& d, int index) const
    {
        // An invalid date is refused, naming the parameter by its 1-based position.
        if (!d.isValid())
            throw DbError(QStringLiteral("O parâmetro %1 não é uma data válida.").arg(index + 1));
        return ISC_DATE(d.toJulianDay() - 2400001);
    }

    ISC_TIME encodeTime(const QTime& t) const
    {
        // Milliseconds times ten gives the engine's units; an invalid time is sent as midnight.
        return t.isValid() ? ISC_TIME(t.msecsSinceStartOfDay()) * 10 : 0;
    }

    Value text(const char* data, unsigned length, unsigned charset) const
    {
        // Octets text is returned as raw bytes, not decoded.
        if ((charset & 0xFF) == kCharsetOctets)
            return QByteArray(data, int(length));
        return decodeText(data, length, encodingOfField(charset, session_.encoding()));
    }

    QByteArray encode(const QString& text, int index) const
    {
        QByteArray bytes;
        QString bad;
        // The text is encoded in the connection's character set; a character it cannot hold fails
        // the call and is quoted in the message.
        if (!encodeText(text, session_.encoding(), bytes, &bad))
            throw DbError(QStringLiteral("O parâmetro %1 tem um caractere que o conjunto de caracteres da "
                                         "conexão não representa: \"%2\".")
                              .arg(index + 1)
                              .arg(bad));
        return bytes;
    }

    static void putVarying(unsigned char* p, const QByteArray& bytes)
    {
        // The length fits in 16 bits because inputType refuses VARYING values over 32765 bytes.
        const quint16 length = quint16(bytes.size());
        std::memcpy(p, &length, 2);
        std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
    }

    QByteArray readBlob(ThrowStatusWrapper* st, ISC_QUAD id)
    {
        // The blob is opened in the statement's transaction.
        IBlob* blob = session_.attachment()->openBlob(st, tra_, &id, 0, nullptr);
        QByteArray bytes;
        try {
            char buffer[65535];
            for (;;) {
                unsigned got = 0;
                const int rc = blob->getSegment(st, sizeof buffer, buffer, &got);
                // Both OK and SEGMENT deliver bytes; any other result ends the loop.
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    bytes.append(buffer, int(got));
                else
                    break;
            }
            // close releases the blob on success; on failure the catch releases it before
            // rethrowing.
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
        return bytes;
    }

    void writeBlob(ThrowStatusWrapper* st, const QByteArray& bytes, unsigned char* p)
    {
        ISC_QUAD id{};
        IBlob* blob = session_.attachment()->createBlob(st, tra_, &id, 0, nullptr);
        try {
            for (qsizetype done = 0; done < bytes.size();) {
                // Sends chunks of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
                const unsigned chunk = unsigned(qMin<qsizetype>(32768, bytes.size() - done));
                blob->putSegment(st, chunk, bytes.constData() + done);
                done += chunk;
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
        // The parameter message carries the new blob's id.
        std::memcpy(p, &id, sizeof id);
    }

    Session& session_;
    ITransaction* tra_;
};

}  // namespace

// ---------------------------------------------------------------- Session

namespace {

// Picks the first line of the message from the first GDS code: an unreachable or unusable
// database, a refused login, or a generic failure.
QString connectPrefix(qint64 code, const ConnectParams& params)
{
    switch (code) {
    case isc_io_error:
    case isc_unavailable:
    case isc_bad_db_format:
    case isc_network_error:
    case isc_shutdown:
        return QStringLiteral("Não foi possível abrir a base de dados \"%1\".").arg(params.database);
    case isc_login:
    case isc_login_error:
        return QStringLiteral("Acesso recusado à base de dados \"%1\" para o usuário %2.")
            .arg(params.database, params.user);
    default:
        return QStringLiteral("Não foi possível conectar à base de dados \"%1\".").arg(params.database);
    }
}

std::unique_ptr<Session> openSession(const ConnectParams& params, const CreateOptions* create)
{
    // Runs before the library loads; whether the database is embedded is judged from its path.
    prepareLockFolder(isEmbedded(params.database));
    ClientLibrary& client = ClientLibrary::load(params.clientLibrary);
    Status status(client.master());
    ThrowStatusWrapper* st = &status;
    IXpbBuilder* dpb = nullptr;
    try {
        dpb = client.util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        // Marks the strings as UTF-8, which matches the toUtf8 calls for the path and the names
        // below.
        dpb->insertTag(st, isc_dpb_utf8_filename);
        dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
        dpb->insertString(st, isc_dpb_password, params.password.toUtf8().constData());
        dpb->insertString(st, isc_dpb_lc_ctype, params.charset.toLatin1().constData());
        if (!params.role.isEmpty())
            dpb->insertString(st, isc_dpb_sql_role_name, params.role.toUtf8().constData());
        if (params.connectTimeout > 0)
            dpb->insertInt(st, isc_dpb_connect_timeout, params.connectTimeout);
        // The creation parameters go into the same block, and only when creating.
        if (create) {
            dpb->insertInt(st, isc_dpb_sql_dialect, params.dialect);
            dpb->insertString(st, isc_dpb_set_db_charset, params.charset.toLatin1().constData());
            dpb->insertInt(st, isc_dpb_page_size, create->pageSize);
            dpb->insertInt(st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
        }
        const QByteArray path = params.database.toUtf8();
        IAttachment* att =
            create ? client.dispatcher()->createDatabase(st, path.constData(), dpb->getBufferLength(st), dpb->getBuffer(st))
                   : client.dispatcher()->attachDatabase(st, path.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
        // The block is disposed right after use; on failure the catch disposes it instead.
        dpb->dispose();
        // Installed only after a successful attach or create.
        client.watchTerminationSignals();
        return std::unique_ptr<Session>(new Session(client, att, params));
    } catch (const FbException& e) {
        if (dpb)
            dpb->dispose();
        // The prefix depends on whether a create or an attach failed, and for an attach on the
        // first GDS code.
        const qint64 code = firstCode(e.getStatus());
        const QString prefix = create ? QStringLiteral("Não foi possível criar a base de dados \"%1\".").arg(params.database)
                                      : connectPrefix(code, params);
        throw client.errorOf(e.getStatus(), prefix);
    }
}

}  // namespace

std::unique_ptr<Session> Session::attach(const ConnectParams& params)
{
    return openSession(params, nullptr);
}

std::unique_ptr<Session> Session::create(const ConnectParams& params, const CreateOptions& options)
{
    return openSession(params, &options);
}

// Takes from params what transactions and text conversion need later; from here on the session
// owns the attachment.
Session::Session(ClientLibrary& client, IAttachment* attachment, const ConnectParams& params)
    : client_(&client), attachment_(attachment), encoding_(encodingForCharset(params.charset)),
      dialect_(params.dialect), waitOnLocks_(params.waitOnLocks), lockTimeout_(params.lockTimeout)
{
}

Session::~Session()
{
    close();
}

void Session::close()
{
    if (!attachment_)
        return;
    Status status(client_->master());
    ThrowStatusWrapper* st = &status;
    try {
        attachment_->detach(st);  // releases the interface on success
    } catch (const FbException&) {
        attachment_->release();  // a lost connection: nothing left to detach
    }
    // Cleared in both cases, so later calls see a closed session and a repeated close() returns at
    // once.
    attachment_ = nullptr;
}

bool Session::ping()
{
    if (!attachment_)
        return false;
    Status status(client_->master());
    ThrowStatusWrapper* st = &status;
    try {
        attachment_->ping(st);
        return true;
    } catch (const FbException&) {
        // A failed ping closes the session, so the lost connection is noticed once and not used
        // again.
        close();
        return false;
    }
}

// Every use of the attachment passes through here, so work on a closed session throws DbError
// rather than touching a null pointer.
IAttachment* Session::attachment() const
{
    if (!attachment_)
        throw DbError(QStringLiteral("A conexão com a base de dados está fechada."));
    return attachment_;
}

std::unique_ptr<Transaction> Session::begin(const TransactionOptions& options)
{
    // Fails before the parameter block is built when the session is closed.
    IAttachment* att = attachment();
    // Version, access, isolation (up to two bytes) and the way to wait on locks (up to seven):
    // eleven bytes at most, in a buffer of that size rather than a growing one.
    std::array<unsigned char, 11> tpb{};
    std::size_t length = 0;
    // Appends bytes; at() throws std::out_of_range if more than eleven were ever written.
    const auto add = [&tpb, &length](std::initializer_list<unsigned char> bytes) {
        for (const unsigned char b : bytes)
            tpb.at(length++) = b;
    };
    add({isc_tpb_version3, static_cast<unsigned char>(options.readOnly ? isc_tpb_read : isc_tpb_write)});
    if (options.isolation == TransactionOptions::Isolation::Snapshot)
        add({isc_tpb_concurrency});
    else
        add({isc_tpb_read_committed, isc_tpb_rec_version});
    if (lockTimeout_ > 0) {
        // Wait, but only so long: the value is four bytes, least significant first.
        const auto t = static_cast<quint32>(lockTimeout_);
        // A lockTimeout of 300 gives the bytes 44, 1, 0, 0 after the length 4.
        add({isc_tpb_wait, isc_tpb_lock_timeout, 4, static_cast<unsigned char>(t), static_cast<unsigned char>(t >> 8),
             static_cast<unsigned char>(t >> 16), static_cast<unsigned char>(t >> 24)});
    } else {
        // Without a timeout, waitOnLocks chooses between waiting without end and failing at once.
        add({static_cast<unsigned char>(waitOnLocks_ ? isc_tpb_wait : isc_tpb_nowait)});
    }
    Status status(client_->master());
    ThrowStatusWrapper* st = &status;
    try {
        ITransaction* tra = att->startTransaction(st, unsigned(length), tpb.data());
        return std::unique_ptr<Transaction>(new Transaction(*this, tra));
    } catch (const FbException& e) {
        // Library failures become DbError carrying the library's message and codes.
        throw client_->errorOf(e.getStatus());
    }
}

// ---------------------------------------------------------------- Statement

struct Statement::Impl {
    Session* session = nullptr;
    ITransaction* tra = nullptr;
    IStatement* stmt = nullptr;
    QString sql;
    // The statement type as the engine reports it.
    unsigned type = 0;
    // True when rows are fetched through a cursor; run() chooses openCursor or execute by it.
    bool hasCursor = false;

    IMessageMetadata* inTarget = nullptr;  // the parameters as the statement declares them
    // Layouts of the declared parameters; their count fixes how many values bind() accepts.
    std::vector<FieldLayout> targets;
    IMessageMetadata* outMeta = nullptr;
    // Layouts of the output message, read for every returned row.
    std::vector<FieldLayout> outFields;
    std::vector<Column> columns;

    // The input message of the last call, reused while the values keep their types.
    IMessageMetadata* inMeta = nullptr;
    std::vector<FieldLayout> inFields;
    std::vector<unsigned char> inBuffer;

    ~Impl()
    {
        // free releases the statement on success and nulls stmt; if it throws, stmt is kept so
        // releaseQuietly below releases it.
        if (stmt) {
            Status status(session->client().master());
            ThrowStatusWrapper* st = &status;
            try {
                stmt->free(st);
                stmt = nullptr;
            } catch (const FbException&) {
            }
        }
        releaseQuietly(stmt);
        releaseQuietly(inTarget);
        releaseQuietly(outMeta);
        releaseQuietly(inMeta);
    }

    DbError error(const IStatus* status) const
    {
        return session->client().errorOf(status);
    }

    void prepare(ThrowStatusWrapper* st)
    {
        // The engine reads the statement text in the connection's character set.
        QByteArray encoded;
        QString bad;
        if (!encodeText(sql, session->encoding(), encoded, &bad))
            throw DbError(QStringLiteral("A instrução tem um caractere que o conjunto de caracteres da conexão "
                                         "não representa: \"%1\".")
                              .arg(bad));
        // The statement is prepared in the transaction given to Transaction::prepare, with its
        // metadata fetched in the same call.
        stmt = session->attachment()->prepare(st, tra, unsigned(encoded.size()), encoded.constData(),
                                              unsigned(session->dialect()), IStatement::PREPARE_PREFETCH_METADATA);
        type = stmt->getType(st);
        hasCursor = (stmt->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
        inTarget = stmt->getInputMetadata(st);
        targets = layoutOf(st, inTarget);
        outMeta = stmt->getOutputMetadata(st);
        outFields = layoutOf(st, outMeta);
        Codec codec(*session, tra);
        columns.resize(outFields.size());
        for (unsigned i = 0; i < outFields.size(); ++i) {
            const FieldLayout& f = outFields[i];
            Column& c = columns[i];
            const char* alias = outMeta->getAlias(st, i);
            // Aliases arrive in the connection's encoding.
            c.name = decodeText(alias, qsizetype(std::strlen(alias)), session->encoding());
            c.type = codec.columnType(f);
            if (c.type == ColumnType::String)
                c.size = int(f.length / bytesPerChar(f.charset & 0xFF));
            if (c.type == ColumnType::Decimal)
                c.scale = -f.scale;
        }
    }

    void bind(ThrowStatusWrapper* st, const std::vector<Value>& params)
    {
        // A count mismatch fails before anything is encoded, quoting the shortened statement.
        if (params.size() != targets.size())
            throw DbError(QStringLiteral("A instrução espera %1 parâmetro(s) e recebeu %2: %3")
                              .arg(targets.size())
                              .arg(params.size())
                              .arg(statementText(sql)));
        // With no parameters, run() passes no input message.
        if (targets.empty())
            return;
        Codec codec(*session, tra);
        std::vector<FieldLayout> wanted(params.size());
        for (unsigned i = 0; i < params.size(); ++i)
            wanted[i] = codec.inputType(params[i], targets[i], int(i));
        // The input metadata is rebuilt only when there is none yet or when a value's travel
        // layout differs from the last call; otherwise the same buffer is rewritten.
        if (!inMeta || !sameTypes(wanted)) {
            releaseQuietly(inMeta);
            // The builder starts from the declared parameters, and each field is overridden with
            // the value's travel layout.
            IMetadataBuilder* builder = inTarget->getBuilder(st);
            try {
                for (unsigned i = 0; i < wanted.size(); ++i) {
                    builder->setType(st, i, wanted[i].type);
                    builder->setSubType(st, i, wanted[i].subType);
                    builder->setLength(st, i, wanted[i].length);
                    builder->setScale(st, i, wanted[i].scale);
                    builder->setCharSet(st, i, wanted[i].charset);
                }
                inMeta = builder->getMetadata(st);
                builder->release();
            } catch (...) {
                builder->release();
                throw;
            }
            // Offsets are read back from the new metadata, because the library decides the message
            // layout.
            inFields = layoutOf(st, inMeta);
            // The buffer is zero-filled at the new length, and write() then fills each field.
            inBuffer.assign(inMeta->getMessageLength(st), 0);
        }
        // Values are written once the layout is settled; blob parameters are created during this
        // loop, in the statement's transaction.
        for (unsigned i = 0; i < params.size(); ++i)
            codec.write(st, inFields[i], params[i], inBuffer.data(), int(i));
    }

    // Compares each wanted field with the last message's field; both lists have the same count
    // because both come from targets.
    bool sameTypes(const std::vector<FieldLayout>& wanted) const
    {
        for (size_t i = 0; i < wanted.size(); ++i) {
            const FieldLayout& a = wanted[i];
            const FieldLayout& b = inFields[i];
            if (a.type != b.type || a.length != b.length || a.scale != b.scale || a.charset != b.charset ||
                a.subType != b.subType)
                return false;
        }
        return true;
    }

    ResultSet run(ThrowStatusWrapper* st, const std::vector<Value>& params, qint64* changed)
    {
        bind(st, params);
        IMessageMetadata* in = targets.empty() ? nullptr : inMeta;
        void* inBuf = targets.empty() ? nullptr : inBuffer.data();
        ResultSet result;
        result.columns = columns;
        // One output buffer is reused for every row, and decodeRow copies its values out before
        // the next fetch.
        std::vector<unsigned char> out(outMeta ? outMeta->getMessageLength(st) : 0);
        Codec codec(*session, tra);
        auto decodeRow = [&] {
            std::vector<Value> row(outFields.size());
            for (unsigned i = 0; i < outFields.size(); ++i)
                row[i] = codec.read(st, outFields[i], out.data());
            result.rows.push_back(std::move(row));
        };
        if (hasCursor) {
            IResultSet* cursor = stmt->openCursor(st, tra, in, inBuf, outMeta, 0);
            try {
                // Fetches until fetchNext returns anything other than OK, which ends the rows.
                while (cursor->fetchNext(st, out.data()) == IStatus::RESULT_OK)
                    decodeRow();
                cursor->close(st);
            } catch (...) {
                cursor->release();
                throw;
            }
            // For a cursor, the count of changed rows is the number of rows fetched.
            if (changed)
                *changed = qint64(result.rows.size());
        } else {
            // A statement without a cursor may still return one row of output, which is decoded as
            // a single-row result.
            stmt->execute(st, tra, in, inBuf, outFields.empty() ? nullptr : outMeta,
                          outFields.empty() ? nullptr : out.data());
            if (!outFields.empty())
                decodeRow();
            if (changed)
                *changed = qint64(stmt->getAffectedRecords(st));
        }
        return result;
    }
};

Statement::Statement(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

Statement::~Statement() = default;

// Failures of binding, running or fetching come out as DbError.
ResultSet Statement::query(const std::vector<Value>& params)
{
    Status status(d_->session->client().master());
    ThrowStatusWrapper* st = &status;
    try {
        return d_->run(st, params, nullptr);
    } catch (const FbException& e) {
        throw d_->error(e.getStatus());
    }
}

qint64 Statement::execute(const std::vector<Value>& params)
{
    Status status(d_->session->client().master());
    ThrowStatusWrapper* st = &status;
    qint64 changed = 0;
    try {
        d_->run(st, params, &changed);
    } catch (const FbException& e) {
        throw d_->error(e.getStatus());
    }
    return changed;
}

// ---------------------------------------------------------------- Transaction

Transaction::~Transaction()
{
    // A transaction still open at destruction is rolled back, and any error from that rollback is
    // dropped.
    if (handle_) {
        try {
            rollback();
        } catch (const DbError&) {
        }
    }
}

void Transaction::commit()
{
    auto* tra = static_cast<ITransaction*>(handle_);
    if (!tra)
        throw DbError(QStringLiteral("A transação já foi encerrada."));
    Status status(session_->client().master());
    ThrowStatusWrapper* st = &status;
    try {
        tra->commit(st);  // releases the interface on success
        // Cleared only after a successful commit, so after a failed one the destructor still rolls
        // back.
        handle_ = nullptr;
    } catch (const FbException& e) {
        throw session_->client().errorOf(e.getStatus());
    }
}

void Transaction::rollback()
{
    auto* tra = static_cast<ITransaction*>(handle_);
    if (!tra)
        return;
    // Cleared before the call, so the destructor does not retry a failed rollback; the catch
    // releases the interface the failed call left behind.
    handle_ = nullptr;
    Status status(session_->client().master());
    ThrowStatusWrapper* st = &status;
    try {
        tra->rollback(st);
    } catch (const FbException& e) {
        tra->release();
        throw session_->client().errorOf(e.getStatus());
    }
}

std::unique_ptr<Statement> Transaction::prepare(const QString& sql)
{
    if (!handle_)
        throw DbError(QStringLiteral("A transação já foi encerrada."));
    // The statement shares this transaction's handle and this session.
    auto impl = std::make_unique<Statement::Impl>();
    impl->session = session_;
    impl->tra = static_cast<ITransaction*>(handle_);
    impl->sql = sql;
    Status status(session_->client().master());
    ThrowStatusWrapper* st = &status;
    try {
        impl->prepare(st);
    } catch (const FbException& e) {
        throw session_->client().errorOf(e.getStatus());
    }
    return std::unique_ptr<Statement>(new Statement(std::move(impl)));
}

ResultSet Transaction::query(const QString& sql, const std::vector<Value>& params)
{
    // A fresh statement is prepared for each call and freed when the temporary unique_ptr goes.
    return prepare(sql)->query(params);
}

qint64 Transaction::execute(const QString& sql, const std::vector<Value>& params)
{
    return prepare(sql)->execute(params);
}

}  // namespace fbdriver::fb
