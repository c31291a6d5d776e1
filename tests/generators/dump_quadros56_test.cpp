// The dump harness prints tables 5, 5.1 and 6: one section per dataset in the dialog's order,
// each dataset in the order its report reads it.
#include <gtest/gtest.h>

#include <QProcess>

#include "diario_composto.h"

namespace {

// Gathers, in output order, the names that follow the "## " opening each section.
QStringList secoes(const QString& saida)
{
    QStringList nomes;
    for (const QString& linha : saida.split("\r\n")) {
        if (linha.startsWith("## "))
            nomes << linha.mid(3);
    }
    return nomes;
}

TEST(DumpQuadros56, SectionsInTheDialogsOrder)
{
    BaseDiario base;
    DiarioComposto diario(base);
    // A tax revenue with a forecast of 2000.00 and a collection of 1000.00. Table 6 part B shows
    // 25 % of each, 500.00 and 250.00.
    diario.receita("11120200", 2000.00, 1000.00);
    // A collection of 120.10, which table 5.1 reads as income from financial investments.
    diario.vinculada("13250105", "02", "253", 0, 120.10);
    // A credit of 300.00 dated in January, which table 5.1 reads as the balance left from earlier
    // years, giving the total 420.10 = 300.00 + 120.10.
    base.db().journal({.datae = QDate(2013, 1, 2), .ie = 1, .balco = "892110000", .credi = 300.00,
                       .vingrupo = "251", .vincodigo = "000", .cdfuncao = "12"});
    base.db().closeAdmin();

    const struct {
        const char* quadro;
        QStringList secoes;
        QString trecho;  // a part of the output that shows the rows as their report reads them
    } casos[] = {
        {"5", {"cdsQ5A", "cdsQ5B", "cdsQ5C"}, "3,Diferenças,,Recebido - Retido: (PERDA),,0.00\r\n## cdsQ5C\r\n"},
        {"5.1", {"cdsQ51A", "cdsQ51B", "cdsQ51C"},
         "## cdsQ51A\r\nORDEM,TITULO,VALOR\r\n1,SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES,300.00\r\n"
         "2,RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO,120.10\r\n3,TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO,"
         "420.10\r\n"},
        {"6", {"cdsQ6A", "cdsQ6B", "cdsQ6C"},
         "## cdsQ6B\r\nORDEM,GRUPO,COLUNA1,COLUNA2,VALOR1,VALOR2\r\n1,APLICAÇÃO MÍNIMA CONSTITUCIONAL,Prev. "
         "Atualizada (no Exer),Até Período (Arrec.),500.00,250.00\r\n## cdsQ6C\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quadro);
        QProcess p;
        p.start(QStringLiteral(DUMP_TABLE_PATH), {"--ini", base.db().iniPath(), "--table", c.quadro, "--end", "28/02/2013"});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        // The section names must match in number and in order, not merely be present.
        EXPECT_EQ(secoes(saida), c.secoes);
        // Each excerpt spans a section boundary, so it also checks which section the rows fall in.
        EXPECT_TRUE(saida.contains(c.trecho)) << saida.toStdString();
    }
}

}  // namespace
