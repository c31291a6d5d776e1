#include "shell/core/base_dados.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <initializer_list>

#include <atomic>
#include <dlfcn.h>

#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "shell/core/titulo_aplicacao.h"
#include "shell/core/trata_erros.h"

Tdm* dm = nullptr;
QString TipoQuadro2;
QString VersaoPlanilha;

namespace {

// The client library the settings name: empty means the suite's default, whose Windows name
// a settings file written there may still carry.
QString bibliotecaCliente(const QString& dll)
{
    const QString name = dll.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("fbclient.dll"), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(platform::kClientLibrary);
    return name;
}

fbdriver::ConnectParams parametros(const QString& database, const QString& dll, int esperaPorConexao)
{
    fbdriver::ConnectParams params;  // QRTZOLV8, wepo, WIN1252, dialect 3, read committed, wait
    params.database = database;
    params.clientLibrary = bibliotecaCliente(dll);
    params.connectTimeout = esperaPorConexao;
    return params;
}

fbdriver::Value valorDoCampo(const ds::Field& field)
{
    if (field.isNull())
        return {};
    switch (field.dataType()) {
    case ds::FieldType::Integer: return field.asLargeInt();
    case ds::FieldType::Float: return field.asFloat();
    case ds::FieldType::Date: return field.asDate();
    case ds::FieldType::DateTime: return field.asDateTime();
    case ds::FieldType::Blob: return field.asBytes();
    case ds::FieldType::Decimal:  // exact as text; the database converts to the column's scale
    case ds::FieldType::String: break;
    }
    return field.asString();
}

std::atomic<bool> encerradaPeloCliente{false};

// On the client library's own thread.
void aoEncerramentoDoCliente(fbdriver::ClientShutdown momento)
{
    encerradaPeloCliente = true;
    if (momento != fbdriver::ClientShutdown::ConnectionsGone)
        return;
    // Not a quit, which a window may refuse (a dialog with no close box): every event loop
    // ends, modal ones included, and none starts again.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// Whether Firebird's code of the error is one of `codigos`.
bool codigoEntre(const fbdriver::DbError& e, std::initializer_list<qint64> codigos)
{
    return std::find(codigos.begin(), codigos.end(), e.gdsCode()) != codigos.end();
}

// A row that another user's transaction holds: the wait ran out, the other transaction changed
// the row meanwhile, or a wait that could only end in a deadlock.
bool travadoPorOutro(const fbdriver::DbError& e)
{
    return codigoEntre(e, {335544510,    // isc_lock_timeout
                           335544345,    // isc_lock_conflict
                           335544336,    // isc_deadlock
                           335544451});  // isc_update_conflict
}

// The table a writing statement changes, as its text names it; empty for any other statement.
QString tabelaAlterada(const QString& sql)
{
    static const QRegularExpression alvo(
        QStringLiteral(R"(^\s*(?:UPDATE\s+OR\s+INSERT\s+INTO|UPDATE|DELETE\s+FROM|INSERT\s+INTO|MERGE\s+INTO)\s+)"
                       R"(("[^"]+"|[A-Z][A-Z0-9_$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alvo.match(sql);
    if (!m.hasMatch())
        return {};
    const QString nome = m.captured(1);
    return nome.startsWith(QLatin1Char('"')) ? nome.mid(1, nome.size() - 2) : nome.toUpper();
}

// The module's connection: a statement that waited in vain for another user's lock fails with
// a message that names the table and asks to try again, instead of the server's lock jargon.
class ConexaoDoModulo final : public fbdriver::Connection {
public:
    ConexaoDoModulo(std::unique_ptr<fbdriver::Connection> base, int esperaPorTrava)
        : base_(std::move(base)), esperaPorTrava_(esperaPorTrava) {}

    fbdriver::ResultSet query(const QString& sql, const std::vector<fbdriver::Value>& params) override
    {
        return traduz(sql, [&] { return base_->query(sql, params); });
    }
    qint64 execute(const QString& sql, const std::vector<fbdriver::Value>& params) override
    {
        return traduz(sql, [&] { return base_->execute(sql, params); });
    }
    bool isOpen() const override { return base_->isOpen(); }
    void close() override { base_->close(); }
    void startTransaction(const fbdriver::TransactionOptions& options) override { base_->startTransaction(options); }
    void commit() override { base_->commit(); }
    void rollback() override { base_->rollback(); }
    bool inTransaction() const override { return base_->inTransaction(); }

private:
    template <typename Work>
    auto traduz(const QString& sql, Work work) -> decltype(work())
    {
        try {
            return work();
        } catch (const fbdriver::DbError& e) {
            if (!travadoPorOutro(e))
                throw;
            const QString tabela = tabelaAlterada(sql);
            const QString oQue = tabela.isEmpty()
                                     ? QStringLiteral("Um registro de que esta operação precisa está bloqueado")
                                     : QStringLiteral("A tabela %1 está bloqueada").arg(tabela);
            throw fbdriver::DbError(
                QStringLiteral("%1 por outro usuário (a espera pela liberação passou de %2 segundos). "
                               "A operação foi interrompida; tente novamente em alguns instantes.")
                    .arg(oQue)
                    .arg(esperaPorTrava_),
                e.sqlCode(), e.gdsCode());
        }
    }

    std::unique_ptr<fbdriver::Connection> base_;
    int esperaPorTrava_;
};

// A column name as the statement must quote it to mean exactly that column.
QString nomeSql(const QString& coluna)
{
    return QLatin1Char('"') + QString(coluna).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

bool ConexaoEncerradaPeloCliente()
{
    return encerradaPeloCliente.load();
}

fbdriver::Driver& DriverDoPrograma()
{
    static QMutex mutex;
    static std::map<QString, fbdriver::Driver*> carregados;
    const QString path = platform::programFolder() + QLatin1String(platform::kDriverLibrary);
    QMutexLocker lock(&mutex);
    if (auto it = carregados.find(path); it != carregados.end())
        return *it->second;
    dlerror();
    // Kept loaded for the life of the process: its connections and error types live there.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw platform::AppError(QStringLiteral("Não foi possível carregar a biblioteca de conexão %1\n%2")
                                     .arg(path, why ? QString::fromLocal8Bit(why) : QString()));
    }
    auto entry = reinterpret_cast<fbdriver::Driver* (*)()>(dlsym(handle, kDbxfbEntryPoint));
    if (!entry)
        throw platform::AppError(QStringLiteral("A biblioteca de conexão %1 não tem o ponto de entrada %2.")
                                     .arg(path, QLatin1String(kDbxfbEntryPoint)));
    fbdriver::Driver* driver = entry();
    driver->setClientShutdownHandler(&aoEncerramentoDoCliente);
    carregados.emplace(path, driver);
    return *driver;
}

namespace {

enum class EstadoSonda { Aberta, Falhou, SemResposta };

struct Sonda {
    EstadoSonda estado;
    QString motivo;  // the failed attach's message: the database as the settings name it, and why
};

// A server that gave no answer: the network did not reach it, the connection broke, or it was
// rejected, which is all the client library says of a server that let the whole wait for its
// first answer pass (and of a port where no Firebird server listens).
bool servidorSemResposta(const fbdriver::DbError& e)
{
    return codigoEntre(e, {335544721,    // isc_network_error
                           335544421,    // isc_connect_reject
                           335544726,    // isc_net_read_err
                           335544727,    // isc_net_write_err
                           335544648});  // isc_conn_lost
}

// The probe, telling a server that did not answer from any other failure: connecting again
// would only wait as long once more. A failure of another kind (a missing file, a refused
// login) keeps its own message from the connection that follows, however long it took.
Sonda SondaBaseDados(const QString& fileName, const QString& code, int esperaPorConexao)
{
    const QString dll = LeIni(QStringLiteral("ZOLV"), QStringLiteral("DLL"), QString());
    QString codigo = code;
    if (const qsizetype d = codigo.indexOf(QLatin1Char('D')); d >= 0)
        codigo[d] = QLatin1Char('B');
    const QString database = RetornaCaminho(codigo) + fileName;
    try {
        std::unique_ptr<fbdriver::Connection> teste = DriverDoPrograma().connect(parametros(database, dll, esperaPorConexao));
        teste->close();
        return {EstadoSonda::Aberta, {}};
    } catch (const fbdriver::DbError& e) {
        return {servidorSemResposta(e) ? EstadoSonda::SemResposta : EstadoSonda::Falhou, e.message()};
    } catch (const std::exception& e) {
        return {EstadoSonda::Falhou, QString::fromLocal8Bit(e.what())};
    }
}

const QString kServidorSemResposta =
    QStringLiteral("O servidor da base de dados não respondeu; o sistema será finalizado.");

}  // namespace

bool TestaBaseDados(const QString& fileName, const QString& code, int esperaPorConexao)
{
    return SondaBaseDados(fileName, code, esperaPorConexao).estado == EstadoSonda::Aberta;
}

// ------------------------------------------------------------------ TQuery

// The connection as the provider sees it, with the parameters of the statement bound.
class TQuery::Bound final : public fbdriver::Connection {
public:
    explicit Bound(SqlProvider::ConnectionSource& source) : source_(source) {}
    std::vector<fbdriver::Value> params;

    fbdriver::ResultSet query(const QString& sql, const std::vector<fbdriver::Value>&) override
    {
        return source_().query(sql, params);
    }
    qint64 execute(const QString& sql, const std::vector<fbdriver::Value>&) override
    {
        return source_().execute(sql, params);
    }
    bool isOpen() const override { return true; }
    void close() override {}

private:
    SqlProvider::ConnectionSource& source_;
};

TQuery::TQuery(SqlProvider::ConnectionSource source)
    : source_(std::move(source)), bound_(std::make_unique<Bound>(source_)),
      provider_(std::make_unique<SqlProvider>([this]() -> fbdriver::Connection& { return *bound_; })),
      data_(QStringLiteral("qrAtualiza"))
{
    data_.setProvider(provider_.get());
}

void TQuery::close()
{
    data_.close();
}

void TQuery::setSql(const QString& sql)
{
    data_.close();
    sql_ = sql;
    data_.setCommandText(sql);
}

void TQuery::open(const std::vector<fbdriver::Value>& params)
{
    data_.close();
    bound_->params = params;
    data_.setCommandText(sql_);
    data_.open();
}

qint64 TQuery::execSql(const std::vector<fbdriver::Value>& params)
{
    data_.close();
    return source_().execute(sql_, params);
}

ds::Field& TQuery::fieldByName(const QString& name)
{
    return data_.fieldByName(name);
}

// ------------------------------------------------------------------ Tdm

// The entity record's provider keeps the values as fetched, so that an apply sends only what
// changed since, by key.
class Tdm::ClienteProvider final : public ds::DatasetProvider {
public:
    ClienteProvider(SqlProvider& sql, std::function<QStringList()> leChave)
        : sql_(sql), leChave_(std::move(leChave)) {}

    void fill(ds::Dataset& target, const QString& commandText) override
    {
        sql_.fill(target, commandText);
        originais_.clear();
        chave_ = leChave_();
        for (const QString& coluna : chave_) {
            if (!target.findField(coluna)) {
                chave_.clear();  // the key is not among the fields read: no row can be told apart
                return;
            }
        }
        if (chave_.isEmpty())
            return;
        for (target.first(); !target.eof(); target.next())
            guarda(target);
        target.first();
    }

    // The columns of the key as the database declares them; empty when it declares none.
    const QStringList& chave() const { return chave_; }

    // The current row as last fetched or applied; null when it is not known.
    const std::vector<QVariant>* original(const ds::Dataset& d) const
    {
        const auto it = originais_.find(valorDaChave(d));
        return it == originais_.end() ? nullptr : &it->second;
    }

    void guarda(const ds::Dataset& d)
    {
        std::vector<QVariant>& v = originais_[valorDaChave(d)];
        v.clear();
        for (int i = 0; i < d.fieldCount(); ++i)
            v.push_back(d.field(i).value());
    }

private:
    QString valorDaChave(const ds::Dataset& d) const
    {
        QStringList partes;
        for (const QString& coluna : chave_)
            partes << d.fieldByName(coluna).asString();
        return partes.join(QChar(0x1f));
    }

    SqlProvider& sql_;
    std::function<QStringList()> leChave_;
    QStringList chave_;
    std::map<QString, std::vector<QVariant>> originais_;
};

Tdm::Tdm(int esperaPorTrava, int esperaPorConexao)
    : qrAtualiza([this]() -> fbdriver::Connection& { return conexao(); }),
      provider_(std::make_unique<SqlProvider>(
          [this]() -> fbdriver::Connection& { return leitura_ ? *leitura_ : conexao(); })),
      clienteProvider_(std::make_unique<ClienteProvider>(*provider_, [this] { return chaveCliente(); })),
      esperaPorTrava_(esperaPorTrava),
      esperaPorConexao_(esperaPorConexao)
{
    cdsClasse.setProvider(provider_.get());
    cdsCliente.setProvider(clienteProvider_.get());
    cdsCliente.setCommandText(QStringLiteral("select * from CADCLI"));
    cdsLogo.setProvider(provider_.get());
    cdsLogo.setCommandText(QStringLiteral("select * from LOGO"));
    cdsDESCON.setProvider(provider_.get());
    try {
        conecta();
    } catch (const platform::AppError& e) {
        // The module lives on with its connection closed; the error is shown as the
        // framework's error box shows any, under the application title. A server that did not
        // answer the probe has had its one message.
        if (!servidorSemResposta_)
            platform::MessageService::show(e.message(), shell::TituloAplicacao(), platform::MsgIcon::Critical);
    }
}

Tdm::~Tdm()
{
    if (dm == this)
        dm = nullptr;
    cdsClasse.close();
    cdsCliente.close();
    cdsLogo.close();
    cdsDESCON.close();
    qrAtualiza.close();
    if (conexao_)
        conexao_->close();
}

bool Tdm::conectado() const
{
    return conexao_ && conexao_->isOpen();
}

fbdriver::ConnectParams Tdm::ConexaoBeforeConnect()
{
    const QString ano = LeIni(QStringLiteral("ZOLV"), QStringLiteral("ano"), QStringLiteral("2005"));
    const QString dll = LeIni(QStringLiteral("ZOLV"), QStringLiteral("DLL"), QString());
    const QString arquivo = QStringLiteral("ZOLV") + ano + QStringLiteral(".FDB");
    const Sonda sonda = SondaBaseDados(arquivo, QStringLiteral("D"), esperaPorConexao_);
    if (sonda.estado != EstadoSonda::Aberta) {
        QString texto = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
        // No connection follows to say which database and why: whoever supports the installation
        // must tell a mistyped host from a stopped server by this message alone.
        if (sonda.estado == EstadoSonda::SemResposta)
            texto += QStringLiteral("\r\r") + sonda.motivo;
        platform::MessageService::show(texto, QStringLiteral("Erro na Base de Dados"), platform::MsgIcon::None,
                                       platform::MsgOk);
        solicitaFim();
    }
    if (sonda.estado == EstadoSonda::SemResposta) {
        servidorSemResposta_ = true;
        throw platform::AppError(kServidorSemResposta);
    }
    return parametros(RetornaCaminho(QStringLiteral("B")) + arquivo, dll, esperaPorConexao_);
}

void Tdm::conecta()
{
    if (conectado())
        return;
    if (ConexaoEncerradaPeloCliente())
        throw platform::AppError(QStringLiteral("A conexão com a base de dados foi encerrada; o sistema será finalizado."));
    if (servidorSemResposta_)
        throw platform::AppError(kServidorSemResposta);
    conexao_.reset();
    fbdriver::ConnectParams params = ConexaoBeforeConnect();
    params.lockTimeout = esperaPorTrava_;
    conexao_ = std::make_unique<ConexaoDoModulo>(DriverDoPrograma().connect(params), esperaPorTrava_);
}

fbdriver::Connection& Tdm::conexao()
{
    if (!conectado()) {
        if (transacaoAberta_)
            throw fbdriver::DbError(QStringLiteral(
                "A conexão com a base de dados foi perdida no meio da operação: nada do que ela fez foi gravado."));
        conecta();
    }
    return *conexao_;
}

void Tdm::iniciaTransacao()
{
    if (transacaoAberta_)
        throw platform::AppError(QStringLiteral("Já há uma operação em andamento na base de dados."));
    conexao().startTransaction({});
    transacaoAberta_ = true;
}

void Tdm::confirmaTransacao()
{
    if (!transacaoAberta_)
        throw platform::AppError(QStringLiteral("Nenhuma operação em andamento na base de dados."));
    transacaoAberta_ = false;
    if (!conectado())
        throw fbdriver::DbError(QStringLiteral(
            "A conexão com a base de dados foi perdida no meio da operação: nada do que ela fez foi gravado."));
    conexao_->commit();
}

void Tdm::desfazTransacao()
{
    if (!transacaoAberta_)
        return;
    transacaoAberta_ = false;
    try {
        if (conectado() && conexao_->inTransaction())
            conexao_->rollback();
    } catch (const platform::AppError&) {
        // The server undoes a transaction whose connection is gone.
    }
}

QStringList Tdm::chaveCliente()
{
    const fbdriver::ResultSet r = conexao().query(QStringLiteral(
        "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
        "WHERE C.RDB$RELATION_NAME = 'CADCLI' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY S.RDB$FIELD_POSITION"));
    QStringList colunas;
    for (const auto& linha : r.rows) {
        if (const auto* nome = std::get_if<QString>(&linha.at(0)))
            colunas << *nome;
    }
    return colunas;
}

void Tdm::solicitaFim()
{
    fimSolicitado_ = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Tdm::aplicaCliente()
{
    erroAplicacao_.clear();
    if (!cdsCliente.isActive() || cdsCliente.isEmpty())
        return;
    if (cdsCliente.state() == ds::DatasetState::Edit || cdsCliente.state() == ds::DatasetState::Insert)
        cdsCliente.post();
    const QStringList& chave = clienteProvider_->chave();
    if (chave.isEmpty()) {
        erroAplicacao_ = QStringLiteral("A tabela CADCLI não tem chave primária declarada: o registro da entidade "
                                        "não pode ser gravado sem risco de alterar outras linhas.");
        return;
    }
    try {
        const std::vector<QVariant>* original = clienteProvider_->original(cdsCliente);
        QStringList sets;
        QStringList onde;
        std::vector<fbdriver::Value> valores;
        std::vector<fbdriver::Value> valoresChave;
        for (int i = 0; i < cdsCliente.fieldCount(); ++i) {
            const ds::Field& f = cdsCliente.field(i);
            if (chave.contains(f.fieldName(), Qt::CaseInsensitive)) {
                onde << nomeSql(f.fieldName()) + QStringLiteral(" = ?");
                valoresChave.push_back(valorDoCampo(f));
                continue;
            }
            if (original && size_t(i) < original->size() && (*original)[size_t(i)] == f.value())
                continue;
            sets << nomeSql(f.fieldName()) + QStringLiteral(" = ?");
            valores.push_back(valorDoCampo(f));
        }
        if (sets.isEmpty())
            return;
        valores.insert(valores.end(), valoresChave.begin(), valoresChave.end());
        const qint64 alteradas = conexao().execute(QStringLiteral("UPDATE CADCLI SET ") + sets.join(QStringLiteral(", ")) +
                                                       QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND ")),
                                                   valores);
        if (alteradas == 0) {
            erroAplicacao_ = QStringLiteral("O registro da entidade não está mais na tabela CADCLI.");
            return;
        }
        clienteProvider_->guarda(cdsCliente);
    } catch (const platform::AppError& e) {
        erroAplicacao_ = e.message();
    }
}
