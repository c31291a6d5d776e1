// The dialogs of tables 7, 8 and 9, opened from the table list and driven through their
// handlers on a small year database; their reports are captured as the laid-out pages.
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "dataset/dataset.h"
#include "diario789.h"
#include "platform/message_service.h"
#include "report/engine.h"
#include "report/page_model.h"
#include "shell/core/base_dados.h"
#include "shell/ui/date_edit.h"
#include "support/temp_year_db.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"
#include "tables/quadros.h"
#include "tables/report_frame.h"

namespace {

// Collects the texts of every item drawn for the named report element, in the order textsOf gives
// them. The list is empty when the element drew nothing.
QStringList textos(const report::Page& p, const char* elemento)
{
    QStringList r;
    for (const report::PageItem* it : p.textsOf(QString::fromLatin1(elemento)))
        r << it->text;
    return r;
}

// Same setup as the tables 5 and 6 tests, but the fixture also owns the dialog under test, opened
// through abre.
class DialogosQuadros789 : public ::testing::Test {
protected:
    void SetUp() override
    {
        VersaoPlanilha = QStringLiteral(" - Planilha - Versão 05.08.2013)");
        TFrmQuadro::setDestinoRelatorio(
            [this](tables::ReportFrame& r) { documentos.push_back(report::layout(r.relatorio())); });
        // Fills the database with the journal that tables 7, 8 and 9 read, before the module is
        // built.
        Diario789(db);
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
    }
    void TearDown() override
    {
        // The dialog is deleted first, while dm and the report destination are still set. The
        // module is released last.
        dialogo.reset();
        TFrmQuadro::setDestinoRelatorio({});
        dm = nullptr;
        modulo.reset();
    }
    // Deletes any dialog already open, then creates and shows the one for the given row. The
    // returned reference stays valid until the next abre or TearDown.
    TFrmQuadro& abre(int linha)
    {
        dialogo.reset(static_cast<TFrmQuadro*>(criaDialogoQuadro(linha)));
        dialogo->show();
        return *dialogo;
    }
    void imprime(bool mil = false)
    {
        // Same period as the other prints. The flag mil checks the R$1000 unit button instead of
        // R$1, so 400,00 prints as 0,40.
        dialogo->evDataIni->setDate(QDate(2013, 1, 1));
        dialogo->evDataFim->setDate(QDate(2013, 2, 28));
        (mil ? dialogo->grUnidR1000 : dialogo->grUnidR1)->setChecked(true);
        // Every print must finish without a message box; any text recorded is shown when the check
        // fails.
        platform::MessageRecorder mensagens;
        dialogo->BtnImprimirClick();
        EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
    }

    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
    // Declared after modulo, so even without TearDown the dialog would be destroyed before the
    // module.
    std::unique_ptr<TFrmQuadro> dialogo;
    std::vector<report::Document> documentos;
};

// Every row of the list opens its dialog, modally; none says any longer that its table is
// missing. Rows 8, 9 and 10 give the dialogs of tables 7, 8 and 9 their texts and datasets.
TEST_F(DialogosQuadros789, EveryRowOfTheListOpensItsDialog)
{
    TFrmImprime lista;
    QStringList vistos;
    QTimer resposta;
    // The timer is never stopped. Every tick cancels whatever table dialog is modal, answering
    // each dialog the loop below opens.
    QObject::connect(&resposta, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TFrmQuadro*>(QApplication::activeModalWidget())) {
            QStringList datasets;
            for (int i = 0; i < d->quantidadeDatasets(); ++i)
                datasets << d->dataset(i).name();
            // One record per dialog in opening order: name, title, heading and dataset names,
            // joined by "|".
            vistos << d->objectName() + "|" + d->windowTitle() + "|" + d->Label1->text() + "|" + datasets.join(",");
            // The heading label must be at least as wide as its text needs, so no heading is cut.
            EXPECT_LE(d->Label1->sizeHint().width(), d->Label1->width()) << d->windowTitle().toStdString();
            // Only tables 7, 8 and 9 are required to have a help button, a maximize button and a
            // sizeable frame.
            if (QStringList{"FrmQuadro7", "FrmQuadro8", "FrmQuadro9"}.contains(d->objectName())) {
                EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
                EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
                EXPECT_NE(d->minimumSize(), d->maximumSize());  // sizeable
            }
            d->btncancel->click();
        }
    });
    resposta.start(0);
    platform::MessageRecorder mensagens;
    // Opens every registered row in order, each through the list's own click handler.
    for (int linha = 0; linha < int(tables::Quadros().size()); ++linha) {
        lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(linha));
        lista.ListView1Click();
        EXPECT_EQ(lista.ListView1->topLevelItem(linha)->checkState(0), Qt::Checked);
    }
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
    // Exactly one dialog per row; a row that opened nothing or opened twice would shift every
    // later record.
    ASSERT_EQ(vistos.size(), int(tables::Quadros().size()));
    // Each record must begin with the name and caption registered for its row.
    for (int linha = 0; linha < int(tables::Quadros().size()); ++linha)
        EXPECT_TRUE(vistos[linha].startsWith(tables::Quadros()[size_t(linha)].dialogo.nome + "|"
                                             + tables::Quadros()[size_t(linha)].dialogo.caption + "|"))
            << vistos[linha].toStdString();
    // The tail from index 7 on is compared whole, so this passes only if the list has exactly ten
    // rows and the last three are tables 7, 8 and 9.
    EXPECT_EQ(vistos.mid(7), (QStringList{
                                 "FrmQuadro7|QUADRO 7|Aplicações com Recursos Vinculados,\nExceto FUNDEB e FUNDEF|cdsQ7",
                                 "FrmQuadro8|QUADRO 8|Cálculo Estimado do Repasse Decendial no Trimestre|cdsQ8",
                                 "FrmQuadro9|QUADRO 9|Quadro Resumo da Aplicação em Educação\nReceitas e Aplicações "
                                 "Mínimas|cdsQ9A1,cdsQ9A2,cdsQ9B",
                             }));
}

// Table 7: the four sums beside the amounts, the rows ordered by source group for the
// report's groups; a second print holds the latest run's rows only.
TEST_F(DialogosQuadros789, Table7)
{
    TFrmQuadro& d = abre(7);
    // The dataset already has its 18 fields before any query runs.
    EXPECT_EQ(d.dataset(0).fieldCount(), 18);  // before any run
    imprime();
    // A second print in the same dialog; after it the dataset still has 2 rows, not 4.
    imprime();
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_EQ(d.dataset(0).recordCount(), 2);
    for (const report::Document& doc : documentos) {
        ASSERT_EQ(doc.pageCount(), 1);
        const report::Page& p = doc.pages[0];
        EXPECT_EQ(p.firstText("TITULO")->text, "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF");
        // The rows of one source group, 05, are printed under a single group header.
        EXPECT_EQ(textos(p, "ppDBFongrupoG3"), QStringList{"05"});
        // Two rows, 0,00 and 1.234,56, appear in both documents, so each report shows one run's
        // rows.
        EXPECT_EQ(textos(p, "ppDBARRECADADO"), QStringList({"0,00", "1.234,56"}));
        EXPECT_EQ(textos(p, "ppDBSOMAH"), QStringList({"0,00", "1.134,66"}));
        // The percentage total comes out at 100,00.
        EXPECT_EQ(textos(p, "ppTotal10"), QStringList{"100,00"});
        EXPECT_EQ(p.firstText("ppPeriodo")->text, "Período: 01/01/2013  até  28/02/2013");
    }
}

// Table 8: 400,00 collected, 100,00 passed on, exactly 25 %: the index is met.
TEST_F(DialogosQuadros789, Table8)
{
    // The returned reference is not needed; imprime works on the fixture's dialog.
    abre(8);
    // Printed in R$1000: 400,00 collected shows as 0,40 and 100,00 passed on as 0,10. The ratio,
    // 100 / 400 = 25,00 %, does not change with the unit.
    imprime(true);
    ASSERT_EQ(documentos.size(), 1u);
    const report::Document& doc = documentos[0];
    // The page takes the A4 dimensions, 210 by 297.
    EXPECT_EQ(doc.pageSize, QSizeF(210.0, 297.0));
    const report::Page& p = doc.pages.at(0);
    // Four titles but only three values: the last title, the 25 % check, has no value text of its
    // own.
    EXPECT_EQ(textos(p, "ppDBTitulo"), QStringList({"Valor da Receita Arrecadada", "VALOR DOS REPASSES",
                                                    "PERCENTUAL DE REPASSE", "REPASSE ATENDEU O INDICE DE 25%"}));
    EXPECT_EQ(textos(p, "ppDBValor"), QStringList({"0,40", "0,10", "25,00 %"}));
    EXPECT_EQ(p.firstText("ppUnidade")->text, "R$ 1000");
    // Table 8's footer has no design text, so it shows the version text alone.
    EXPECT_EQ(p.firstText("ppLabelVersao")->text, VersaoPlanilha);
}

// Table 9: part A split between the columns on every print, also when the dataset of the
// left column still carries its filter from the print before.
TEST_F(DialogosQuadros789, Table9SecondPrintKeepsTheRightColumnFull)
{
    // The second print runs in R$1000. This is the case where the left column's dataset still
    // carries its filter from the first print.
    TFrmQuadro& d = abre(9);
    imprime();
    imprime(true);
    ASSERT_EQ(documentos.size(), 2u);
    for (const report::Document& doc : documentos) {
        ASSERT_EQ(doc.pageCount(), 1);
        const report::Page& p = doc.pages[0];
        // Part A fills ten titles on the left, ten on the right and seven in part B on both
        // prints; a right column left empty would fail the list check.
        EXPECT_EQ(textos(p, "ppDBTituloA1").size(), 10);
        EXPECT_EQ(textos(p, "ppDBTituloA2"),
                  QStringList({"Saldo de Exer.Anteriores", "Aplicações Financeiras", "Total do FUNDEF",
                               "Magistério - mínimo de 60%", "Total - 100% dos recursos", "Recebidos no Exercício",
                               "Saldo de Exer.Anteriores", "Total de Rec.Vinculados",
                               "APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado",
                               "deverá ser aplicado no exercício seguinte"}));
        EXPECT_EQ(textos(p, "ppDBTitulo").size(), 7);
    }
    // The same first amount in each unit: 400,00 in R$1 and 0,40 in R$1000.
    EXPECT_EQ(textos(documentos[0].pages[0], "ppDBValorA1").at(0), "400,00");
    EXPECT_EQ(textos(documentos[1].pages[0], "ppDBValorA1").at(0), "0,40");
    // After two prints both part A datasets hold ten rows, not twenty.
    EXPECT_EQ(d.dataset(0).recordCount(), 10);
    EXPECT_EQ(d.dataset(1).recordCount(), 10);
}

}  // namespace
