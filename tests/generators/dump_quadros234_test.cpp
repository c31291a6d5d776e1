// The dump harness runs tables 2, 3 and 4 as their dialogs would.
#include <gtest/gtest.h>

#include <QProcess>

#include "apoio_diario.h"

namespace {

TEST(DumpQuadros234, CsvOfEachTable)
{
    BaseDiario base;
    TempYearDb& db = base.db();
    // A collected linked revenue, which table 2 reads as ACUMULADO 1234.56.
    db.journal({.datae = QDate(2013, 2, 5), .mes = 2, .balco = "621200000", .codre = "17240100", .credi = 1234.56,
                .fongrupo = "02", .vingrupo = "261", .vincodigo = "000"});
    // A commitment credited under function 12, which table 3 reads as EMPENHADO 99.90.
    db.journal({.datae = QDate(2013, 2, 5), .mes = 2, .balco = "622130100", .credi = 99.90, .fongrupo = "01",
                .vingrupo = "220", .vincodigo = "000", .cdfuncao = "12", .cdsubfuncao = "361",
                .cdcatec = "3.1.90.11.00"});
    // A cash debit, which table 4 reads as an earlier balance and a final balance of 10.00.
    db.journal({.datae = QDate(2013, 2, 5), .ie = 2, .ug = 1, .balco = "111110100", .debit = 10.00,
                .vingrupo = "220", .vincodigo = "001", .conta = "0001"});
    // The harness opens the database file with its own engine, so this connection is closed first.
    db.closeAdmin();

    const struct {
        const char* quadro;
        QStringList linhas;
    } casos[] = {
        {"2", {"## cdsQ2",
               "QUADRO,SEQ,TITULO,FONGRUPO,FONGRUPODESC,VINGRUPO,VINCODIGO,VINCODIGONOME,CODRE,NOMRE,PREV_INICIAL,"
               "PREV_ATUAL,ACUMULADO",
               "2,3,TRANSFERÊNCIAS,02,,261,000,,17240100,,0.00,0.00,1234.56"}},
        {"3", {"## cdsQ3",
               "QUADRO,SEQ,FUNCAO,SUBFUNCAO,FUNCAONOME,TITULO,FONGRUPO,FONGRUPODESC,VINGRUPO,VINCODIGO,VINCODIGONOME,"
               "CATEC,NOME,INICIAL,ATUALIZADO,EMPENHADO,LIQUIDADO,PAGO",
               "1,1,12,361,,FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO,01,,220,000,,3.1.90.11.00,,0.00,"
               "0.00,99.90,0.00,0.00"}},
        {"4", {"## cdsQ4",
               "QUADRO,SEQ,ADM,FONGRUPO,FONGRUPODESC,UG,NOMEEMPRESA,GRUPO,TITULO,VINGRUPO,VINCODIGO,VINCODIGONOME,"
               "BANCO,AGENCIA,CONTA,CONTANOME,SALDO_ANT,ENTRADAS,SAIDAS,SALDO,TIPO,TIPOANT",
               "1,1,,,,1,,DISPONIBILIDADES,CAIXA,220,001,,,,0001,,10.00,0.00,0.00,10.00,D,D"}},
    };
    // Each table runs in its own process up to the end date 28/02/2013, which covers the entries
    // of 5 February.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quadro);
        QProcess p;
        p.start(QStringLiteral(DUMP_TABLE_PATH),
                {"--ini", db.iniPath(), "--table", c.quadro, "--end", "28/02/2013"});
        ASSERT_TRUE(p.waitForFinished(60000));
        // On a non-zero exit, the harness's stderr is shown as the failure message.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The whole stdout must match: the section header, the column line and one row, each ended
        // by CRLF, the last one included.
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).toStdString(),
                  (c.linhas.join("\r\n") + "\r\n").toStdString());
    }
}

}  // namespace
