// dump-table writes the reports of tables 7, 8 and 9 as the preview's PDF export does.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "diario789.h"
#include "support/texto_pdf.h"

namespace {

TEST(DumpPdf789, EachReportWithItsFigures)
{
    TempYearDb db;
    Diario789(db);
    db.closeAdmin();  // the harness's engine opens the file on its own
    QTemporaryDir pasta;
    const struct {
        const char* quadro;
        std::vector<QRegularExpression> textos;
    } casos[] = {
        {"7",
         {QRegularExpression("Anexo VII"), QRegularExpression("Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF"),
          QRegularExpression("TOTAL: +1\\.234,56 +0,00 +1\\.234,56 +99,90 +1\\.134,66")}},
        {"8",
         {QRegularExpression("Anexo VIII"), QRegularExpression("Valor da Receita Arrecadada +400,00"),
          QRegularExpression("PERCENTUAL DE REPASSE +25,00 %"), QRegularExpression("REPASSE ATENDEU O INDICE DE 25%"),
          QRegularExpression("Cálculo Estimado do Repasse Decendial no Trimestre\\s+Página 1 de 1")}},
        // Part A's columns side by side: a line of the left column and one of the right on
        // the same printed line.
        {"9",
         {QRegularExpression("Anexo IX"), QRegularExpression("Receitas e Aplicações Mínimas"),
          QRegularExpression("Impostos Próprios +400,00 +Saldo de Exer\\.Anteriores"),
          QRegularExpression("Total de Rec\\.Vinculados +1\\.234,56"), QRegularExpression("OUTRAS VINCULAÇÕES +99,90")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quadro);
        const QString pdf = pasta.filePath(QStringLiteral("q%1.pdf").arg(c.quadro));
        QProcess p;
        p.start(QStringLiteral(DUMP_TABLE_PATH),
                {"--ini", db.iniPath(), "--table", c.quadro, "--end", "28/02/2013", "--pdf", pdf});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString texto = textoPdf(pdf);
        EXPECT_EQ(texto.count(QLatin1Char('\f')), 1) << texto.toStdString();  // one page
        EXPECT_TRUE(texto.contains(QRegularExpression("Período: 01/01/2013 +até +28/02/2013"))) << texto.toStdString();
        for (const QRegularExpression& r : c.textos)
            EXPECT_TRUE(texto.contains(r)) << r.pattern().toStdString() << "\n" << texto.toStdString();
    }
}

}  // namespace
