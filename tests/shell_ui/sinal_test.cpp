// SIGTERM (logout, kill) ends the program: started as a process of its own on a year database,
// waiting for the user in one of its windows or running a statement, it ends at once with the
// signal's exit code, shows nothing, and leaves the database and the settings file as they were.
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "programa.h"
#include "support/temp_year_db.h"

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the program could write: the entity, the journal, the revenue codes.
std::vector<std::vector<fbdriver::Value>> dados(TempYearDb& db)
{
    std::vector<std::vector<fbdriver::Value>> linhas;
    for (const char* sql : {"SELECT * FROM CADCLI ORDER BY CODCLI", "SELECT * FROM CONDIA_TCE ORDER BY UG",
                            "SELECT * FROM RECTAB ORDER BY CODRE"}) {
        fbdriver::ResultSet r = db.query(QString::fromLatin1(sql));
        linhas.insert(linhas.end(), r.rows.begin(), r.rows.end());
        linhas.push_back({QString::fromLatin1(sql)});  // where one table ends
    }
    return linhas;
}

class Sinal : public ::testing::TestWithParam<const char*> {};

TEST_P(Sinal, SigtermEndsTheProgramAtOnceWithoutAMessageOrAWrite)
{
    TempYearDb db;
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013", "RUA A", QDate(2013, 6, 30));
    db.rectab("1112.02.00.00", "IPTU");
    db.descon({.conta = "12345-6", .contaXml = "12345", .dvContaXml = "6"});
    db.journal({{.ug = 1, .balco = "621200000", .codre = "11120200", .credi = 1500.25, .conta = "12345-6",
                 .contaXml = "12345", .dvcontaXml = "6"},
                {.datae = QDate(2013, 3, 2), .ug = 2, .balco = "621200000", .codre = "11120200", .credi = 10}});
    const auto antes = dados(db);
    const QByteArray iniAntes = conteudo(db.iniPath());
    db.closeAdmin();  // the program's embedded engine takes the file for itself

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QV_PASTA_PROGRAMA", db.programFolder());
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    // Locks of its own: should the program have to be killed, it must not leave the shared
    // memory of /tmp/firebird held for every other engine on the machine.
    const QString travas = db.programFolder() + QStringLiteral("travas-firebird");
    QDir().mkpath(travas);
    ambiente.insert("FIREBIRD_LOCK", travas);
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::SeparateChannels);
    programa.start(QStringLiteral(QV_ENSAIO), {GetParam(), "qz", "", "ana"});
    ASSERT_TRUE(programa.waitForStarted());

    QByteArray saida;
    const QDeadlineTimer prazo(60000);
    while (!saida.contains("PRONTO\n") && !prazo.hasExpired() && programa.state() == QProcess::Running) {
        programa.waitForReadyRead(200);
        saida += programa.readAllStandardOutput();
    }
    ASSERT_TRUE(saida.contains("PRONTO\n")) << saida.constData() << programa.readAllStandardError().constData();

    programa.terminate();  // SIGTERM
    const bool terminou = programa.waitForFinished(30000);
    if (!terminou) {
        programa.kill();
        programa.waitForFinished();
    }
    saida += programa.readAllStandardOutput();
    ASSERT_TRUE(terminou) << "still running 30 s after SIGTERM";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);  // ended by its own hand
    EXPECT_EQ(programa.exitCode(), kCodigoEncerradoPorSinal);
    EXPECT_FALSE(saida.contains("MENSAGEM")) << saida.constData();
    EXPECT_FALSE(saida.contains("CONSULTA TERMINADA")) << "the statement was not cut";

    EXPECT_EQ(conteudo(db.iniPath()), iniAntes);
    EXPECT_TRUE(dados(db) == antes);
}

INSTANTIATE_TEST_SUITE_P(Janelas, Sinal, ::testing::Values("principal", "parametros", "quadro1", "consulta"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
