// The data module against a real Firebird server (ctest fixture "fbserver"): the settings of
// a server installation, the probe, a query and an update through localhost.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "fbdriver/fb_server.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "support/temp_year_db.h"

namespace {

TEST(DataModuleOnAServer, ProbesQueriesAndUpdatesThroughLocalhost)
{
    const FbServer server = fbServer();
    if (!server.skip.isEmpty())
        GTEST_SKIP() << server.skip.toStdString();
    TempYearDb db;
    db.journal({{.balco = QStringLiteral("621200000"), .credi = 12.34}, {.balco = QStringLiteral("621200000"), .credi = 0.66}});
    db.closeAdmin();  // the server opens the file from now on
    const QString base = db.dataFolder().chopped(8);  // without "ARQ2013/"
    db.setIni("ZOLV", "Servidor", server.host);
    db.setIni("ZOLV", "SO_Servidor", "LINUX");
    db.setIni("ZOLV", "Caminho_Base_Dados", base);
    db.setIni("ZOLV", "Diretorio_Servidor", base);

    platform::MessageRecorder messages;
    EXPECT_TRUE(TestaBaseDados(QStringLiteral("ZOLV2013.FDB"), QStringLiteral("D")));
    Tdm m;
    ASSERT_TRUE(m.conectado());
    EXPECT_TRUE(messages.messages().empty());

    m.cdsClasse.close();
    m.cdsClasse.setCommandText("SELECT CURRENT_USER AS QUEM, MON$REMOTE_PROTOCOL AS PROTOCOLO, "
                               "(SELECT CAST(SUM(CREDI) AS NUMERIC(14,2)) FROM CONDIA_TCE) AS TOTAL "
                               "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    m.cdsClasse.open();
    EXPECT_EQ(m.cdsClasse.fieldByName("QUEM").asString().trimmed(), QStringLiteral("QRTZOLV8"));
    EXPECT_TRUE(m.cdsClasse.fieldByName("PROTOCOLO").asString().startsWith(QStringLiteral("TCP")));
    EXPECT_EQ(m.cdsClasse.fieldByName("TOTAL").asString(), QStringLiteral("13.00"));

    m.qrAtualiza.close();
    m.qrAtualiza.setSql("update condia_tce set conta = ? where conta is null");
    EXPECT_EQ(m.qrAtualiza.execSql({QStringLiteral("12345-6")}), 2);
    m.cdsCliente.open();
    m.cdsCliente.edit();
    m.cdsCliente.fieldByName("TRAVADIARIO").setAsDate(QDate(2013, 9, 30));
    m.cdsCliente.post();
    m.aplicaCliente();
    EXPECT_TRUE(m.erroAplicacao().isEmpty()) << m.erroAplicacao().toStdString();

    m.qrAtualiza.close();
    m.qrAtualiza.setSql("SELECT COUNT(*) AS TOT, (SELECT TRAVADIARIO FROM CADCLI) AS TRAVA FROM CONDIA_TCE WHERE CONTA = '12345-6'");
    m.qrAtualiza.open();
    EXPECT_EQ(m.qrAtualiza.fieldByName("TOT").asInteger(), 2);
    EXPECT_EQ(m.qrAtualiza.fieldByName("TRAVA").asDate(), QDate(2013, 9, 30));
}

// A Firebird server of the test's own, from the fixture's script: the shared one must keep
// answering the other tests. It is let go on and ended when the object goes.
class ServidorProprio {
public:
    ServidorProprio() : estado_(pasta_.path() + QStringLiteral("/servidor"))
    {
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("start"), estado_});
        if (QFile skip(estado_ + QStringLiteral("/skip")); skip.open(QIODevice::ReadOnly)) {
            motivo_ = QStringLiteral("no Firebird server: ") + QString::fromUtf8(skip.readAll()).trimmed();
            return;
        }
        QFile pid(estado_ + QStringLiteral("/pid"));
        QFile porta(estado_ + QStringLiteral("/port"));
        if (!pid.open(QIODevice::ReadOnly) || !porta.open(QIODevice::ReadOnly)) {
            motivo_ = QStringLiteral("the server's script left no pid or port in ") + estado_;
            return;
        }
        pid_ = pid.readAll().trimmed().toInt();
        host_ = QStringLiteral("localhost/") + QString::fromLatin1(porta.readAll()).trimmed();
    }
    ~ServidorProprio()
    {
        if (pid_ > 0)
            kill(pid_, SIGCONT);
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), estado_});
    }
    const QString& motivo() const { return motivo_; }  // why there is none, when there is none
    const QString& host() const { return host_; }
    // It keeps its port open but answers nothing. Should the test die meanwhile, a watcher of
    // its own lets the server go on and ends it later.
    void congela()
    {
        QProcess vigia;
        vigia.setProgram(QStringLiteral("bash"));
        vigia.setArguments({QStringLiteral("-c"),
                            QStringLiteral("sleep 60; kill -CONT %1 2>/dev/null; exec bash \"$0\" stop \"$1\"").arg(pid_),
                            script(), estado_});
        vigia.setStandardInputFile(QProcess::nullDevice());
        vigia.setStandardOutputFile(QProcess::nullDevice());
        vigia.setStandardErrorFile(QProcess::nullDevice());
        vigia.startDetached();
        kill(pid_, SIGSTOP);
    }

private:
    static QString script() { return QStringLiteral(QV_FBSERVER_SCRIPT); }

    QTemporaryDir pasta_;
    QString estado_;
    QString motivo_;
    QString host_;
    pid_t pid_ = 0;
};

const QString kBaseAusente = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");

// The probe's message when no server answered: its text, then the database the settings name,
// in the words of the failed attach ("conectar à": the wait ran out; "abrir a": nothing listens).
QString sondaSemResposta(const QString& servidor, const QString& base, const QString& acao = "conectar à")
{
    return kBaseAusente + "\r\rNão foi possível " + acao + " base de dados \"" + servidor + ":" + base
           + "ARQ2013/ZOLV2013.FDB\".\n";
}

// A year database that the test's own server serves, and that server frozen: its process stops
// answering (frozen, not gone) and its port still takes the connection, so only a bounded wait
// for its answer ends the probe.
class ServidorCongelado : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!servidor.motivo().isEmpty())
            GTEST_SKIP() << servidor.motivo().toStdString();
        db.closeAdmin();
        base = db.dataFolder().chopped(8);
        db.setIni("ZOLV", "Servidor", servidor.host());
        db.setIni("ZOLV", "SO_Servidor", "LINUX");
        db.setIni("ZOLV", "Caminho_Base_Dados", base);
        db.setIni("ZOLV", "Diretorio_Servidor", base);
        servidor.congela();
    }
    ServidorProprio servidor;
    TempYearDb db;
    QString base;  // the folder that holds ARQ2013
};

// The probe's wait ran out: the connection is not tried after it, nor again later, and the
// probe's message is the only one.
TEST_F(ServidorCongelado, TheDataModuleGivesUpAfterTheProbeWithOneMessage)
{
    platform::MessageRecorder messages;
    Tdm m(kEsperaPorTravaSegundos, 1);
    EXPECT_FALSE(m.conectado());
    EXPECT_TRUE(m.fimSolicitado());
    ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join(" | ").toStdString();
    const QString texto = messages.messages()[0].text;
    const QString sonda = sondaSemResposta(servidor.host(), base);
    EXPECT_TRUE(texto.startsWith(sonda) && texto.size() > sonda.size()) << texto.toStdString();
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Erro na Base de Dados"));

    try {
        m.cdsCliente.open();
        ADD_FAILURE() << "opened a dataset without a server";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message().toStdString(), "O servidor da base de dados não respondeu; o sistema será finalizado.");
    }
    EXPECT_EQ(messages.texts(), QStringList{texto});  // no new probe
    EXPECT_FALSE(m.cdsCliente.isActive());
}

struct Processo {
    int codigo = -1;
    QString saida, erros;
};

Processo aguarda(QProcess& p)
{
    // Far beyond one wait for the server: a start that tried again would still be counted.
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << p.program().toStdString() << " did not end";
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The program and the dump harness as processes, with the wait they ship with: each start ends
// after the probe's one message, instead of a message for every attempt after it.
TEST_F(ServidorCongelado, TheProgramAndTheDumpHarnessEndAfterTheProbesOneMessage)
{
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QV_PASTA_PROGRAMA", db.programFolder());
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(QV_ENSAIO), {"principal", "qz", "", "ana"});
    QProcess dump;
    dump.start(QStringLiteral(QV_DUMP_TABLE), {"--ini", db.iniPath(), "--table", "1", "--end", "31/03/2013"});

    const QString sonda = sondaSemResposta(servidor.host(), base);
    const Processo p = aguarda(programa);
    EXPECT_NE(p.codigo, 0);
    EXPECT_TRUE(p.saida.startsWith("MENSAGEM Erro na Base de Dados: " + sonda)) << p.saida.toStdString();
    EXPECT_EQ(p.saida.count("MENSAGEM"), 1) << p.saida.toStdString();

    const Processo d = aguarda(dump);
    EXPECT_EQ(d.codigo, 1);
    EXPECT_TRUE(d.erros.startsWith(QString(sonda).replace('\r', '\n'))) << d.erros.toStdString();
    EXPECT_TRUE(d.saida.isEmpty()) << d.saida.toStdString();
}

sockaddr_in enderecoLocal(quint16 porta)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(porta);
    return a;
}

// A TCP port on this machine where nothing listens (taken from the system, then let go); 0 when
// the system gives none.
quint16 portaLivre()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = enderecoLocal(0);
    socklen_t tamanho = sizeof a;
    const bool dada = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
                      && getsockname(s, reinterpret_cast<sockaddr*>(&a), &tamanho) == 0;
    close(s);
    return dada ? ntohs(a.sin_port) : 0;
}

// No server where the settings point (the machine is there, its server is not): the probe's one
// message, which names the database it looked for and Firebird's reason, and nothing tries to
// connect after it; the dump harness says the same and ends with status 1.
TEST(SondaSemServidor, ServerNotThereGetsTheProbesOneMessageWithWhereAndWhy)
{
    const quint16 porta = portaLivre();
    ASSERT_NE(porta, 0);
    TempYearDb db;
    db.closeAdmin();
    const QString base = db.dataFolder().chopped(8);
    db.setIni("ZOLV", "Servidor", QStringLiteral("127.0.0.1/%1").arg(porta));
    db.setIni("ZOLV", "SO_Servidor", "LINUX");
    db.setIni("ZOLV", "Caminho_Base_Dados", base);
    db.setIni("ZOLV", "Diretorio_Servidor", base);
    const QString esperado = sondaSemResposta(QStringLiteral("127.0.0.1/%1").arg(porta), base, "abrir a");

    platform::MessageRecorder messages;
    Tdm m(kEsperaPorTravaSegundos, 1);
    EXPECT_FALSE(m.conectado());
    EXPECT_TRUE(m.fimSolicitado());
    ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join(" | ").toStdString();
    const QString texto = messages.messages()[0].text;
    EXPECT_TRUE(texto.startsWith(esperado)) << texto.toStdString();
    // Firebird's own words follow: the host it could not reach, and how it failed.
    EXPECT_EQ(texto.mid(esperado.size()).toStdString(),
              "Unable to complete network request to host \"127.0.0.1\".\n-Failed to establish a connection.");
    try {
        m.cdsCliente.open();
        ADD_FAILURE() << "opened a dataset without a server";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message().toStdString(), "O servidor da base de dados não respondeu; o sistema será finalizado.");
    }
    EXPECT_EQ(messages.messages().size(), 1u);

    QProcess dump;
    dump.start(QStringLiteral(QV_DUMP_TABLE), {"--ini", db.iniPath(), "--table", "1", "--end", "31/03/2013"});
    const Processo d = aguarda(dump);
    EXPECT_EQ(d.codigo, 1);
    QString linhas = texto;
    EXPECT_EQ(d.erros.toStdString(), (linhas.replace('\r', '\n') + "\n").toStdString());
    EXPECT_TRUE(d.saida.isEmpty()) << d.saida.toStdString();
}

// Relays connections from a port of its own to a server's, holding back the server's first answer
// after the greeting by `atraso`: a server that answers a connection at once and then takes its
// time over the rest (a slow disk, a busy machine).
class ServidorLento {
public:
    ServidorLento(quint16 destino, std::chrono::milliseconds atraso) : destino_(destino), atraso_(atraso)
    {
        escuta_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = enderecoLocal(0);
        socklen_t tamanho = sizeof a;
        if (bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(escuta_, 8) != 0
            || getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &tamanho) != 0)
            return;
        porta_ = ntohs(a.sin_port);
        aceita_ = std::thread([this] { aceita(); });
    }
    ~ServidorLento()
    {
        fim_ = true;
        if (aceita_.joinable())
            aceita_.join();
        for (std::thread& t : conexoes_)
            t.join();
        close(escuta_);
    }
    quint16 porta() const { return porta_; }  // 0 when it could not listen

private:
    static bool envia(int s, const char* dados, ssize_t n)
    {
        while (n > 0) {
            const ssize_t feito = send(s, dados, size_t(n), MSG_NOSIGNAL);
            if (feito <= 0)
                return false;
            dados += feito;
            n -= feito;
        }
        return true;
    }
    void aceita()
    {
        while (!fim_) {
            pollfd p{escuta_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int cliente = accept(escuta_, nullptr, nullptr);
            if (cliente >= 0)
                conexoes_.emplace_back([this, cliente] { retransmite(cliente); });
        }
    }
    void retransmite(int cliente)
    {
        const int servidor = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = enderecoLocal(destino_);
        if (connect(servidor, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
            // The client's second message shows that it has the server's greeting.
            int mensagensDoCliente = 0;
            bool atrasou = false;
            std::vector<char> dados(65536);
            while (!fim_) {
                pollfd p[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
                if (poll(p, 2, 50) <= 0)
                    continue;
                if (p[0].revents) {
                    const ssize_t n = recv(cliente, dados.data(), dados.size(), 0);
                    if (n <= 0 || !envia(servidor, dados.data(), n))
                        break;
                    ++mensagensDoCliente;
                }
                if (p[1].revents) {
                    const ssize_t n = recv(servidor, dados.data(), dados.size(), 0);
                    if (n <= 0)
                        break;
                    if (mensagensDoCliente >= 2 && !std::exchange(atrasou, true))
                        std::this_thread::sleep_for(atraso_);
                    if (!envia(cliente, dados.data(), n))
                        break;
                }
            }
        }
        close(servidor);
        close(cliente);
    }

    quint16 destino_;
    std::chrono::milliseconds atraso_;
    int escuta_ = -1;
    quint16 porta_ = 0;
    std::atomic<bool> fim_{false};
    std::thread aceita_;
    std::vector<std::thread> conexoes_;
};

// The server answers the probe's connection at once and then, well after the probe's wait for an
// answer, refuses for a reason of its own: it has no such database file. That is no silent
// server: the program goes on to connect, and that connection's own error says what is wrong.
TEST(SondaDoServidor, ASlowFailureOfAnotherKindKeepsItsOwnMessage)
{
    const FbServer server = fbServer();
    if (!server.skip.isEmpty())
        GTEST_SKIP() << server.skip.toStdString();
    const qsizetype barra = server.host.indexOf(QLatin1Char('/'));
    const quint16 portaDoServidor = barra < 0 ? 3050 : server.host.mid(barra + 1).toUShort();
    ServidorLento lento(portaDoServidor, std::chrono::milliseconds(1500));
    ASSERT_NE(lento.porta(), 0);

    TempYearDb db;
    db.closeAdmin();
    const QString base = db.dataFolder().chopped(8);
    db.setIni("ZOLV", "Servidor", QStringLiteral("127.0.0.1/%1").arg(lento.porta()));
    db.setIni("ZOLV", "SO_Servidor", "LINUX");
    db.setIni("ZOLV", "Caminho_Base_Dados", base + "ausente/");
    db.setIni("ZOLV", "Diretorio_Servidor", base);

    platform::MessageRecorder messages;
    Tdm m(kEsperaPorTravaSegundos, 1);
    EXPECT_FALSE(m.conectado());
    EXPECT_TRUE(m.fimSolicitado());
    ASSERT_EQ(messages.messages().size(), 2u) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.messages()[0].text, kBaseAusente);
    const platform::Message& erro = messages.messages()[1];
    EXPECT_EQ(erro.icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(erro.text.contains("Não foi possível abrir a base de dados \"127.0.0.1/")) << erro.text.toStdString();
    EXPECT_TRUE(erro.text.contains("ausente/ARQ2013/ZOLV2013.FDB")) << erro.text.toStdString();
    EXPECT_TRUE(erro.text.contains("\"open\"")) << erro.text.toStdString();
}

}  // namespace
