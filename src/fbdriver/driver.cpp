// The driver library's entry point: connections over the Firebird client library.
#include "fbdriver/fb_session.h"

namespace fbdriver {

namespace {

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
    void close() override { session_->close(); }

private:
    template <typename Work>
    auto inTransaction(Work work) -> decltype(work(std::declval<fb::Transaction&>()))
    {
        try {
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

    std::unique_ptr<fb::Session> session_;
};

class FbDriver final : public Driver {
public:
    std::unique_ptr<Connection> connect(const ConnectParams& params) override
    {
        return std::make_unique<FbConnection>(fb::Session::attach(params));
    }
};

}  // namespace

}  // namespace fbdriver

extern "C" __attribute__((visibility("default"))) fbdriver::Driver* dbxfbDriver()
{
    static fbdriver::FbDriver driver;
    return &driver;
}
