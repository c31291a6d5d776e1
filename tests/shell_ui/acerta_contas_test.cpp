// The bank-account key correction on a small year database: which entries get which key, and
// the diary lock around it, also when the database refuses something.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include "dataset/dataset.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "shell/ui/acerta_contas_bancaria.h"
#include "support/outro_usuario.h"
#include "support/temp_year_db.h"

#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <thread>

using namespace acerta_contas;

namespace {

TEST(ContaXmlDaConta, NumberAndDigitOfARegisterRow)
{
    struct Caso {
        QString conta;
        QVariant contaXml;  // invalid: Null
        QVariant dv;
        QString numero;
        QString digito;
    };
    const Caso casos[] = {
        {"12345-6", {}, {}, "12345", "6"},
        {"0012-x", {}, {}, "0012", "X"},
        {"98765", {}, {}, "9876", "5"},
        {"12.345-6", "   ", {}, "12345", "6"},        // a blank audit number counts as none
        {"12345-6", "777", "3", "777", "3"},          // the audit number as stored
        {"12345-6", "777", "", "777", "antes"},       // no digit recorded: the digit is left alone
        {"12345-6", " 777", " ", " 777", "antes"},
        {"4-", {}, {}, "4", "-"},
        {"7 ", {}, {}, "7", ""},                      // a blank last character gives no digit
        {"   ", "777", "3", "antes", "antes"},        // no key: nothing changes
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta.toStdString());
        ds::Dataset descon;
        descon.addFieldDef("CONTA", ds::FieldType::String, 12);
        descon.addFieldDef("CONTA_XML", ds::FieldType::String, 20);
        descon.addFieldDef("DV_CONTA_XML", ds::FieldType::String, 2);
        descon.createDataset();
        descon.append();
        descon.fieldByName("CONTA").setAsString(c.conta);
        descon.fieldByName("CONTA_XML").setValue(c.contaXml);
        descon.fieldByName("DV_CONTA_XML").setValue(c.dv);
        descon.post();
        QString numero = "antes";
        QString digito = "antes";
        ContaXmlDaConta(descon, numero, digito);
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(digito, c.digito);
    }
}

TEST(UltimoCaractere, LastCharacterUpperCase)
{
    EXPECT_EQ(UltimoCaractere("0012-x"), "X");
    EXPECT_EQ(UltimoCaractere("ç"), "Ç");
    EXPECT_EQ(UltimoCaractere(""), "");
}

// A year database with a register, a journal and the entity's lock date; triggers record what
// the correction writes and what it lets others see, and can refuse it.
class Correcao : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013", {}, QDate(2013, 2, 28));
        db.descon({.conta = " "});
        db.descon({.conta = "0012-x"});
        db.descon({.conta = "12345-6"});
        db.descon({.conta = "98765"});
        db.descon({.conta = "A-1", .contaXml = "555", .dvContaXml = ""});
        db.descon({.conta = "B-2", .contaXml = "777", .dvContaXml = "3"});
        db.descon({.conta = "C-9", .contaXml = "777", .dvContaXml = "3"});
        lanca(1, "0012", "X");
        lanca(2, "12345", "6");
        lanca(3, "12345", "6", "OUTRA");
        lanca(4, "9876", "5");
        lanca(5, "555", "");
        lanca(6, "555", std::nullopt);
        lanca(7, "777", "3");
        lanca(8, "", "");
        lanca(9, "0012", "x");
        // Whenever an entry's key is written: the lock date as the correction sees it, and as
        // a transaction of its own sees it (what every other user would read at that moment).
        db.exec("CREATE TABLE LOG_TRAVA (UG INTEGER, TRAVA DATE)");
        db.exec("CREATE TABLE LOG_FORA (UG INTEGER, TRAVA DATE)");
        db.exec("CREATE TABLE LOG_CADCLI (TRAVA DATE)");
        db.exec("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'");
        db.exec("GRANT USAGE ON EXCEPTION E_RECUSA TO PUBLIC");
        db.exec("CREATE TRIGGER TG_LOG_TRAVA FOR CONDIA_TCE AFTER UPDATE AS BEGIN "
                "INSERT INTO LOG_TRAVA (UG, TRAVA) SELECT NEW.UG, TRAVADIARIO FROM CADCLI; "
                "IN AUTONOMOUS TRANSACTION DO "
                "INSERT INTO LOG_FORA (UG, TRAVA) SELECT NEW.UG, TRAVADIARIO FROM CADCLI; END");
        logCadcli();
        db.exec("GRANT ALL ON LOG_TRAVA TO PUBLIC");
        db.exec("GRANT ALL ON LOG_FORA TO PUBLIC");
        db.exec("GRANT ALL ON LOG_CADCLI TO PUBLIC");
    }

    void logCadcli()
    {
        db.exec("CREATE OR ALTER TRIGGER TG_LOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN "
                "INSERT INTO LOG_CADCLI (TRAVA) VALUES (NEW.TRAVADIARIO); END");
    }

    void conecta(int esperaPorTrava = kEsperaPorTravaSegundos)
    {
        modulo = std::make_unique<Tdm>(esperaPorTrava);
        dm = modulo.get();
    }
    void TearDown() override
    {
        outro.reset();  // its rollback lets a correction still waiting end
        if (correcao.valid())
            correcao.wait();
        dm = nullptr;
        modulo.reset();
    }

    void lanca(int ug, const QString& xml, std::optional<QString> dv, std::optional<QString> conta = std::nullopt)
    {
        db.journal(JournalRow{.ug = ug, .balco = "111110000", .conta = conta, .contaXml = xml, .dvcontaXml = dv});
    }

    // CONTA of the journal entry of each UG, "null" for Null.
    std::map<int, QString> chaves()
    {
        std::map<int, QString> r;
        for (const auto& linha : db.query("SELECT UG, CONTA FROM CONDIA_TCE").rows) {
            const auto* conta = std::get_if<QString>(&linha[1]);
            r[int(std::get<qint64>(linha[0]))] = conta ? *conta : QStringLiteral("null");
        }
        return r;
    }

    QVariant travaNoBanco()
    {
        const fbdriver::Value v = db.scalar("SELECT TRAVADIARIO FROM CADCLI");
        if (const auto* d = std::get_if<QDate>(&v))
            return *d;
        return {};
    }

    std::vector<QVariant> coluna(const QString& sql)
    {
        std::vector<QVariant> r;
        for (const auto& linha : db.query(sql).rows) {
            const auto* d = std::get_if<QDate>(&linha[0]);
            r.push_back(d ? QVariant(*d) : QVariant());
        }
        return r;
    }

    // The correction's error, or an empty text when it went through.
    static QString corrige()
    {
        try {
            ACERTA_CONTAS_BANCARIA();
            return {};
        } catch (const std::exception& e) {
            return QString::fromStdString(e.what());
        }
    }

    // Waits until the correction, run elsewhere, stands at an update of the journal (waiting
    // for a row another user holds); the id of its attachment, 0 when it never gets there.
    qint64 correcaoParadaNumaEntrada()
    {
        for (int i = 0; i < 400; ++i) {
            const fbdriver::ResultSet r = db.query(
                "SELECT MON$ATTACHMENT_ID FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT LIKE 'update condia_tce%'");
            if (!r.rows.empty())
                return std::get<qint64>(r.rows[0][0]);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // Another user holds the journal entry of `ug` until its transaction ends.
    std::unique_ptr<fbdriver::Connection> prendeEntrada(int ug)
    {
        auto outro = outroUsuario(db);
        outro->startTransaction({});
        outro->execute("UPDATE CONDIA_TCE SET CONTA = CONTA WHERE UG = ?", {qint64(ug)});
        return outro;
    }

    // Runs the correction on a thread of its own while another user holds entry 4, and returns
    // once it waits there: the id of its attachment (0 when it never got there).
    qint64 corrigeAteAEntradaPresa()
    {
        conecta(60);
        outro = prendeEntrada(4);
        correcao = std::async(std::launch::async, &Correcao::corrige);
        return correcaoParadaNumaEntrada();
    }

    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<fbdriver::Connection> outro;
    std::future<QString> correcao;
};

const std::map<int, QString> kChavesAntes{
    {1, "null"}, {2, "null"}, {3, "OUTRA"}, {4, "null"}, {5, "null"},
    {6, "null"}, {7, "null"}, {8, "null"}, {9, "null"},
};

TEST_F(Correcao, OnlyNullKeysAreFilledAndTheFirstRegisterRowWins)
{
    conecta();
    EXPECT_EQ(corrige(), "");
    const std::map<int, QString> esperado{
        {1, "0012-x"}, {2, "12345-6"}, {3, "OUTRA"}, {4, "98765"}, {5, "A-1"},
        {6, "null"},   // DVCONTA_XML Null is not the empty text
        {7, "B-2"},    // C-9 gives the same number and digit, after B-2
        {8, "null"},   // the blank register row is skipped
        {9, "null"},   // the digit matched is the upper-case X
    };
    EXPECT_EQ(chaves(), esperado);
}

TEST_F(Correcao, TheLockIsLiftedOnlyInsideTheCorrectionAndRestoredAfter)
{
    conecta();
    EXPECT_EQ(corrige(), "");
    const std::vector<QVariant> dentro = coluna("SELECT TRAVA FROM LOG_TRAVA");
    ASSERT_EQ(dentro.size(), 5u);  // five entries got their key
    for (const QVariant& trava : dentro)
        EXPECT_FALSE(trava.isValid());  // the correction writes with the diary unlocked
    const std::vector<QVariant> fora = coluna("SELECT TRAVA FROM LOG_FORA");
    EXPECT_EQ(fora, std::vector<QVariant>(5, QDate(2013, 2, 28)));  // nobody else ever sees it so
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    EXPECT_EQ(coluna("SELECT TRAVA FROM LOG_CADCLI"), (std::vector<QVariant>{QVariant(), QDate(2013, 2, 28)}));
}

// The reported fault: another user holds an entry that the correction must update.
TEST_F(Correcao, AnotherUserNeverSeesTheDiaryUnlockedWhileTheCorrectionWaits)
{
    EXPECT_NE(corrigeAteAEntradaPresa(), 0);
    // Entries 1 and 2 are written, 4 waits: the diary stays locked for every other user.
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    EXPECT_EQ(chaves(), kChavesAntes);
    outro->rollback();
    EXPECT_EQ(correcao.get(), "");
    EXPECT_EQ(chaves().at(4), "98765");
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
}

TEST_F(Correcao, AConnectionLostMidwayLeavesTheDiaryAndTheJournalAsTheyWere)
{
    const qint64 parada = corrigeAteAEntradaPresa();
    ASSERT_NE(parada, 0);
    db.exec("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {parada});
    const QString erro = correcao.get();
    outro->rollback();
    EXPECT_THAT(erro.toStdString(), ::testing::HasSubstr("ficaram como estavam"));
    EXPECT_EQ(chaves(), kChavesAntes);
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    EXPECT_TRUE(coluna("SELECT TRAVA FROM LOG_CADCLI").empty());
}

struct FalhaNoMeio {
    const char* nome;
    const char* gatilho;      // a trigger that refuses something, or nullptr
    const char* outroPrende;  // what another user holds (changed, not committed), or nullptr
    QStringList esperado;     // parts of the error
    bool falaDaRestauracao;   // whether the error is about a lock that could not be restored
};

void PrintTo(const FalhaNoMeio& f, std::ostream* os)
{
    *os << f.nome;
}

class CorrecaoQueFalha : public Correcao, public ::testing::WithParamInterface<FalhaNoMeio> {};

TEST_P(CorrecaoQueFalha, LeavesTheDiaryAndTheJournalAsTheyWere)
{
    const FalhaNoMeio& f = GetParam();
    if (f.gatilho)
        db.exec(f.gatilho);
    if (f.outroPrende) {
        outro = outroUsuario(db);
        outro->startTransaction({});
        outro->execute(f.outroPrende);
    }
    conecta(1);
    platform::MessageRecorder mensagens;
    const QString erro = corrige();
    if (outro)
        outro->rollback();
    for (const QString& parte : f.esperado)
        EXPECT_TRUE(erro.contains(parte)) << parte.toStdString() << " in: " << erro.toStdString();
    EXPECT_EQ(erro.contains("não pôde ser restaurada"), f.falaDaRestauracao) << erro.toStdString();
    EXPECT_EQ(chaves(), kChavesAntes);
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    for (const QVariant& trava : coluna("SELECT TRAVA FROM LOG_FORA"))  // kept by its own transaction
        EXPECT_EQ(trava, QVariant(QDate(2013, 2, 28)));
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(" | ").toStdString();

    // Nothing of the failed run lingers in the module: the next correction goes through.
    if (f.gatilho)
        db.exec(QStringLiteral("DROP TRIGGER ") + QString::fromLatin1(f.gatilho).section(' ', 2, 2));
    EXPECT_EQ(corrige(), "");
    EXPECT_EQ(chaves().at(4), "98765");
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, CorrecaoQueFalha,
    ::testing::Values(
        FalhaNoMeio{"AnUpdateRefused",
                    "CREATE TRIGGER TG_FALHA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                    "IF (NEW.CONTA = '98765') THEN EXCEPTION E_RECUSA; END",
                    nullptr, {"recusado pelo teste", "foi desfeita"}, false},
        FalhaNoMeio{"AnEntryHeldByAnotherUser", nullptr, "UPDATE CONDIA_TCE SET CONTA = CONTA WHERE UG = 4",
                    {"A tabela CONDIA_TCE está bloqueada por outro usuário", "tente novamente", "foi desfeita"}, false},
        FalhaNoMeio{"TheEntityHeldByAnotherUser", nullptr, "UPDATE CADCLI SET CLNT1 = CLNT1",
                    {"não pôde ser destravado", "A tabela CADCLI está bloqueada por outro usuário", "nada foi alterado"},
                    false},
        FalhaNoMeio{"TheLiftRefused",
                    "CREATE TRIGGER TG_TRAVA_FIXA FOR CADCLI BEFORE UPDATE AS BEGIN "
                    "IF (NEW.TRAVADIARIO IS NULL) THEN EXCEPTION E_RECUSA; END",
                    nullptr, {"não pôde ser destravado", "28/02/2013", "recusado pelo teste", "nada foi alterado"}, false},
        FalhaNoMeio{"TheRestoreRefused",
                    "CREATE TRIGGER TG_SEM_TRAVA FOR CADCLI BEFORE UPDATE AS BEGIN "
                    "IF (NEW.TRAVADIARIO IS NOT NULL) THEN EXCEPTION E_RECUSA; END",
                    nullptr, {"28/02/2013", "recusado pelo teste", "foi desfeita"}, true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Correcao, AnEntityWithoutLockDateIsNotWritten)
{
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013");
    db.exec("DELETE FROM LOG_CADCLI");
    conecta();
    EXPECT_EQ(corrige(), "");
    EXPECT_EQ(chaves().at(4), "98765");
    EXPECT_TRUE(coluna("SELECT TRAVA FROM LOG_CADCLI").empty());
    EXPECT_FALSE(travaNoBanco().isValid());
}

// Two entity rows that share CODCLI, told apart only by the key the database declares: a
// write by CODCLI would move the other row's lock too.
TEST_F(Correcao, TheEntityIsWrittenByTheKeyTheDatabaseDeclares)
{
    db.exec("DROP TRIGGER TG_LOG_CADCLI");
    db.exec("DELETE FROM CADCLI");
    db.exec("ALTER TABLE CADCLI DROP CONSTRAINT PK_CADCLI");
    db.exec("ALTER TABLE CADCLI ADD ENTIDADE INTEGER NOT NULL");
    db.exec("ALTER TABLE CADCLI ADD CONSTRAINT PK_ENTIDADE PRIMARY KEY (ENTIDADE)");
    db.exec("INSERT INTO CADCLI (ENTIDADE, CODCLI, CLNT1, CGC, MEXER, TRAVADIARIO) "
            "VALUES (7, 1, 'PRIMEIRA', '1', '2013', '2013-02-28')");
    db.exec("INSERT INTO CADCLI (ENTIDADE, CODCLI, CLNT1, CGC, MEXER, TRAVADIARIO) "
            "VALUES (3, 1, 'SEGUNDA', '2', '2013', '2013-06-30')");
    db.exec("CREATE TABLE LOG_ENTIDADE (ENTIDADE INTEGER, TRAVA DATE)");
    db.exec("GRANT ALL ON LOG_ENTIDADE TO PUBLIC");
    db.exec("CREATE TRIGGER TG_LOG_ENTIDADE FOR CADCLI AFTER UPDATE AS BEGIN "
            "INSERT INTO LOG_ENTIDADE (ENTIDADE, TRAVA) VALUES (NEW.ENTIDADE, NEW.TRAVADIARIO); END");
    conecta();
    dm->cdsCliente.open();
    const int atual = dm->cdsCliente.fieldByName("ENTIDADE").asInteger();  // the first row read
    const QDate travaAtual = dm->cdsCliente.fieldByName("TRAVADIARIO").asDate();
    EXPECT_EQ(corrige(), "");
    EXPECT_EQ(chaves().at(4), "98765");
    const fbdriver::ResultSet log = db.query("SELECT ENTIDADE, TRAVA FROM LOG_ENTIDADE");
    ASSERT_EQ(log.rows.size(), 2u);  // lifted and restored, on that row alone
    for (const auto& linha : log.rows)
        EXPECT_EQ(std::get<qint64>(linha[0]), atual);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(log.rows[0][1]));
    EXPECT_EQ(std::get<QDate>(log.rows[1][1]), travaAtual);
    const fbdriver::ResultSet r = db.query("SELECT TRAVADIARIO FROM CADCLI ORDER BY ENTIDADE");
    EXPECT_EQ(std::get<QDate>(r.rows.at(0)[0]), QDate(2013, 6, 30));
    EXPECT_EQ(std::get<QDate>(r.rows.at(1)[0]), QDate(2013, 2, 28));
}

TEST_F(Correcao, WithoutAPrimaryKeyOnTheEntityNothingIsTouchedAndTheMessageSaysWhy)
{
    db.exec("ALTER TABLE CADCLI DROP CONSTRAINT PK_CADCLI");
    conecta();
    const QString erro = corrige();
    EXPECT_TRUE(erro.contains("CADCLI")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("chave primária")) << erro.toStdString();
    EXPECT_EQ(chaves(), kChavesAntes);
    EXPECT_TRUE(coluna("SELECT TRAVA FROM LOG_CADCLI").empty());
    EXPECT_TRUE(coluna("SELECT TRAVA FROM LOG_TRAVA").empty());
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
}

}  // namespace
