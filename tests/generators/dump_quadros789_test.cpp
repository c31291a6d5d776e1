// The dump harness runs tables 7, 8 and 9 as their dialogs would.
#include <gtest/gtest.h>

#include <QProcess>

#include "apoio_diario.h"

namespace {

// EXPECT is used rather than ASSERT because gtest's ASSERT macros need a function returning void.
// Stdout is returned even after a failure, so the callers' comparisons still report.
QString dump(TempYearDb& db, const char* quadro)
{
    QProcess p;
    p.start(QStringLiteral(DUMP_TABLE_PATH), {"--ini", db.iniPath(), "--table", quadro, "--end", "28/02/2013"});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(DumpQuadros789, CsvOfEachTable)
{
    BaseDiario base;
    TempYearDb& db = base.db();
    // A tax revenue of 400.00, which is the base of table 8.
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "11120200", .credi = 400.00});
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "17610200", .credi = 1234.56,
                .fongrupo = "05", .vingrupo = "220", .vincodigo = "001"});
    // A bank debit of 100.00. Table 8 reports it as the transfers, with 100 / 400 = 25,00 %, and
    // table 7 reports it as DISPONIVEL.
    db.journal({.datae = QDate(2013, 2, 5), .ug = 1, .balco = "111110200", .debit = 100.00, .fongrupo = "01",
                .vingrupo = "220", .vincodigo = "001", .conta = "0001"});
    // A commitment of 99.90 against the source 05 revenue. Table 7 shows SOMAH as 1234.56 - 99.90
    // = 1134.66, and table 9 part B shows 99.90 / 1234.56 × 100 = 8.09 %.
    db.journal({.datae = QDate(2013, 2, 5), .balco = "622130100", .credi = 99.90, .fongrupo = "05",
                .vingrupo = "220", .vincodigo = "001", .cdfuncao = "12", .cdsubfuncao = "361",
                .cdcatec = "3.1.90.11.00"});
    db.closeAdmin();

    EXPECT_EQ(dump(db, "7").toStdString(),
              "## cdsQ7\r\n"
              "QUADRO,SEQ,TITULO,FONGRUPO,FONGRUPODESC,VINGRUPO,VINCODIGO,VINCODIGONOME,ARRECADADO,SALDO_ANT,"
              "EMPENHADO,LIQUIDADO,PAGO,DISPONIVEL,SOMAF,SOMAH,SOMAJ,SOMAL\r\n"
              "0,1,APLICAÇÃO,,,220,001,,0.00,0.00,0.00,0.00,0.00,100.00,0.00,0.00,0.00,0.00\r\n"
              "0,1,APLICAÇÃO,05,,220,001,,1234.56,0.00,99.90,0.00,0.00,0.00,1234.56,1134.66,1234.56,1234.56\r\n");
    // Table 8 prints its amounts in the Brazilian format, so the decimal comma puts CSV quotes
    // around each amount.
    EXPECT_EQ(dump(db, "8").toStdString(),
              "## cdsQ8\r\n"
              "QUADRO,SEQ,TITULO,VALOR\r\n"
              "0,1,Valor da Receita Arrecadada,\"400,00\"\r\n"
              "0,2,VALOR DOS REPASSES,\"100,00\"\r\n"
              "0,3,PERCENTUAL DE REPASSE,\"25,00 %\"\r\n"
              "0,3,REPASSE ATENDEU O INDICE DE 25%,\r\n");

    // Table 9: part A's two columns as the dialog filters them, then part B.
    const QStringList linhas = dump(db, "9").split("\r\n");
    // Collects the non-empty lines after the named header, up to the next header. A missing header
    // gives -1, which ends the loop at once and returns an empty list.
    auto secao = [&](const char* nome) {
        const qsizetype i = linhas.indexOf(QString("## ") + nome);
        EXPECT_GE(i, 0) << nome;
        QStringList s;
        for (qsizetype j = i + 1; i >= 0 && j < linhas.size() && !linhas[j].startsWith("## "); ++j) {
            if (!linhas[j].isEmpty())
                s << linhas[j];
        }
        return s;
    };
    const QStringList a1 = secao("cdsQ9A1"), a2 = secao("cdsQ9A2"), b = secao("cdsQ9B");
    // The sizes are asserted first so that the indexed reads below stay inside each list.
    ASSERT_EQ(a1.size(), 11);
    ASSERT_EQ(a2.size(), 11);
    ASSERT_EQ(b.size(), 8);
    EXPECT_EQ(a1[0].toStdString(), "QUADRO,SEQ,GRUPO,TITULO,VALOR");
    EXPECT_EQ(a1[3].toStdString(), "0,3,RECEITAS DE IMPOSTOS,Total da Receita de Impostos,\"400,00\"");
    // Both the group and the title contain commas, so each is quoted.
    EXPECT_EQ(a1[10].toStdString(),
              "0,21,\"LEI Nº 11.494, DE 20/06/07\",\"Aplicação total - art.21, §2º - mínima de 95%\",\"0,00\"");
    EXPECT_EQ(a2[1].toStdString(), "0,30,FUNDEF,Saldo de Exer.Anteriores,\"0,00\"");
    EXPECT_EQ(a2[6].toStdString(), "0,50,RECURSOS VINCULADOS,Recebidos no Exercício,\"1.234,56\"");
    EXPECT_EQ(b[0].toStdString(),
              "QUADRO,ORDEM,GRUPO,TITULO,EMPENHADO,LIQUIDADO,PAGO,EMPENHADO_PER,LIQUIDADO_PER,PAGO_PER");
    EXPECT_EQ(b[7].toStdString(), "2,6,OUTRAS VINCULAÇÕES,OUTRAS VINCULAÇÕES,99.90,0.00,0.00,8.09,0.00,0.00");
}

}  // namespace
