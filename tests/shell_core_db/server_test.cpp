// The data module against a real Firebird server (ctest fixture "fbserver"): the settings of
// a server installation, the probe, a query and an update through localhost.
#include <gtest/gtest.h>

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

}  // namespace
