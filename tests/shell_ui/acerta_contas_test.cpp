// The bank-account key correction on a small year database: which entries get which key, and
// the diary lock around it, also when the database refuses something.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include "dataset/dataset.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "shell/ui/acerta_contas_bancaria.h"
#include "support/temp_year_db.h"

#include <map>
#include <optional>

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
// the correction writes and can refuse it.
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
        // What the lock date was whenever an entry's key was written.
        db.exec("CREATE TABLE LOG_TRAVA (UG INTEGER, TRAVA DATE)");
        db.exec("CREATE TABLE LOG_CADCLI (TRAVA DATE)");
        db.exec("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'");
        db.exec("GRANT USAGE ON EXCEPTION E_RECUSA TO PUBLIC");
        db.exec("CREATE TRIGGER TG_LOG_TRAVA FOR CONDIA_TCE AFTER UPDATE AS BEGIN "
                "INSERT INTO LOG_TRAVA (UG, TRAVA) SELECT NEW.UG, TRAVADIARIO FROM CADCLI; END");
        db.exec("CREATE TRIGGER TG_LOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN "
                "INSERT INTO LOG_CADCLI (TRAVA) VALUES (NEW.TRAVADIARIO); END");
        db.exec("GRANT ALL ON LOG_TRAVA TO PUBLIC");
        db.exec("GRANT ALL ON LOG_CADCLI TO PUBLIC");
    }

    void conecta()
    {
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
    }
    void TearDown() override
    {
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

    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
};

TEST_F(Correcao, OnlyNullKeysAreFilledAndTheFirstRegisterRowWins)
{
    conecta();
    ACERTA_CONTAS_BANCARIA();
    const std::map<int, QString> esperado{
        {1, "0012-x"}, {2, "12345-6"}, {3, "OUTRA"}, {4, "98765"}, {5, "A-1"},
        {6, "null"},   // DVCONTA_XML Null is not the empty text
        {7, "B-2"},    // C-9 gives the same number and digit, after B-2
        {8, "null"},   // the blank register row is skipped
        {9, "null"},   // the digit matched is the upper-case X
    };
    EXPECT_EQ(chaves(), esperado);
}

TEST_F(Correcao, TheLockIsClearedWhileTheKeysAreWrittenAndRestoredAfter)
{
    conecta();
    ACERTA_CONTAS_BANCARIA();
    const std::vector<QVariant> durante = coluna("SELECT TRAVA FROM LOG_TRAVA");
    ASSERT_EQ(durante.size(), 5u);  // five entries got their key
    for (const QVariant& trava : durante)
        EXPECT_FALSE(trava.isValid());
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    EXPECT_EQ(coluna("SELECT TRAVA FROM LOG_CADCLI"), (std::vector<QVariant>{QVariant(), QDate(2013, 2, 28)}));
}

TEST_F(Correcao, AFailingUpdateStopsAtItsRowAndTheLockIsStillRestored)
{
    db.exec("CREATE TRIGGER TG_FALHA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
            "IF (NEW.CONTA = '98765') THEN EXCEPTION E_RECUSA; END");
    conecta();
    platform::MessageRecorder mensagens;
    try {
        ACERTA_CONTAS_BANCARIA();
        ADD_FAILURE() << "the refused update must reach the caller";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("recusado pelo teste"));
    }
    const std::map<int, QString> chave = chaves();
    EXPECT_EQ(chave.at(1), "0012-x");  // done before the failing row: they stay
    EXPECT_EQ(chave.at(2), "12345-6");
    EXPECT_EQ(chave.at(4), "null");
    EXPECT_EQ(chave.at(5), "null");    // after it: not reached
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(Correcao, ARestoreTheDatabaseRefusesIsToldToTheUser)
{
    db.exec("CREATE TRIGGER TG_SEM_TRAVA FOR CADCLI BEFORE UPDATE AS BEGIN "
            "IF (NEW.TRAVADIARIO IS NOT NULL) THEN EXCEPTION E_RECUSA; END");
    conecta();
    platform::MessageRecorder mensagens;
    ACERTA_CONTAS_BANCARIA();
    EXPECT_EQ(chaves().at(1), "0012-x");
    EXPECT_FALSE(travaNoBanco().isValid());
    ASSERT_EQ(mensagens.messages().size(), 1u);
    const platform::Message& m = mensagens.messages().front();
    EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(m.text.contains("28/02/2013")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("recusado pelo teste")) << m.text.toStdString();
}

TEST_F(Correcao, AClearTheDatabaseRefusesIsPassedOverInSilence)
{
    db.exec("CREATE TRIGGER TG_TRAVA_FIXA FOR CADCLI BEFORE UPDATE AS BEGIN "
            "IF (NEW.TRAVADIARIO IS NULL) THEN EXCEPTION E_RECUSA; END");
    conecta();
    platform::MessageRecorder mensagens;
    ACERTA_CONTAS_BANCARIA();
    EXPECT_EQ(chaves().at(2), "12345-6");
    EXPECT_EQ(travaNoBanco(), QVariant(QDate(2013, 2, 28)));
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(" | ").toStdString();
}

TEST_F(Correcao, AnEntityWithoutLockDateIsNotWritten)
{
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013");
    db.exec("DELETE FROM LOG_CADCLI");
    conecta();
    ACERTA_CONTAS_BANCARIA();
    EXPECT_EQ(chaves().at(4), "98765");
    EXPECT_TRUE(coluna("SELECT TRAVA FROM LOG_CADCLI").empty());
    EXPECT_FALSE(travaNoBanco().isValid());
}

}  // namespace
