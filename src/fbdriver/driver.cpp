// The driver library's entry point: connections over the Firebird client library.
#include "fbdriver/fb_session.h"

namespace fbdriver {

namespace {

// Adapts a fb::Session to the Connection interface. aberta_ holds the caller's explicit
// transaction; when it is empty, each call gets a short transaction of its own.
class FbConnection final : public Connection {
public:
    explicit FbConnection(std::unique_ptr<fb::Session> session) : session_(std::move(session)) {}

    ResultSet query(const QString& sql, const std::vector<Value>& params) override
    {
        return inTransaction([&](fb::Transaction& tra) { return tra.query(sql, params); });
    }

    qint64 execute(const QString& sql, const std::vector<Value>& params) override
    {
        return inTransaction([&](fb::Transaction& tra) { return tra.execute(sql, params); });
    }

    bool isOpen() const override { return session_->isOpen(); }
    void close() override
    {
        // Destroying the open transaction handle rolls it back before the attachment is closed.
        aberta_.reset();  // rolled back
        session_->close();
    }

    void startTransaction(const TransactionOptions& options) override
    {
        // Only one explicit transaction is allowed per connection; a second start throws and
        // leaves the first untouched.
        if (aberta_)
            throw DbError(QStringLiteral("Já há uma transação em andamento nesta conexão."));
        aberta_ = session_->begin(options);
    }
    void commit() override { termina(true); }
    void rollback() override { termina(false); }
    bool inTransaction() const override { return aberta_ != nullptr; }

private:
    // Runs work in the explicit transaction when one is open, otherwise in a fresh one that is
    // committed only if work returns. On DbError the session is pinged, so a dropped link ends up
    // closed, and the error is rethrown unchanged.
    template <typename Work>
    auto inTransaction(Work work) -> decltype(work(std::declval<fb::Transaction&>()))
    {
        try {
            if (aberta_)
                return work(*aberta_);
            auto tra = session_->begin();  // rolled back when left without commit
            auto result = work(*tra);
            tra->commit();
            return result;
        } catch (const DbError&) {
            if (session_->isOpen())
                session_->ping();  // a lost connection shows as closed from now on
            throw;
        }
    }

    // The handle is moved out first, so inTransaction() is false afterwards even when commit or
    // rollback throws.
    void termina(bool confirma)
    {
        if (!aberta_)
            throw DbError(QStringLiteral("Nenhuma transação em andamento."));
        // The transaction is over whatever the server answers: a failed commit is rolled
        // back when the handle goes.
        std::unique_ptr<fb::Transaction> tra = std::move(aberta_);
        if (confirma)
            tra->commit();
        else
            tra->rollback();
    }

    std::unique_ptr<fb::Session> session_;
    std::unique_ptr<fb::Transaction> aberta_;
};

class FbDriver final : public Driver {
public:
    std::unique_ptr<Connection> connect(const ConnectParams& params) override
    {
        return std::make_unique<FbConnection>(fb::Session::attach(params));
    }
    void setClientShutdownHandler(ClientShutdownHandler handler) override
    {
        fb::ClientLibrary::setShutdownHandler(handler);
    }
};

}  // namespace

}  // namespace fbdriver

// Exported with default visibility so that dlsym can find it by kDbxfbEntryPoint.
extern "C" __attribute__((visibility("default"))) fbdriver::Driver* dbxfbDriver()
{
    // One driver per process, built on the first call.
    static fbdriver::FbDriver driver;
    return &driver;
}
