// The dialogs of tables 2, 3 and 4 driven through their handlers on a small year database;
// their reports are captured as the laid-out pages instead of going to the screen.
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include "dataset/dataset.h"
#include "platform/message_service.h"
#include "report/engine.h"
#include "report/page_model.h"
#include "shell/core/base_dados.h"
#include "shell/ui/aguarde_vista.h"
#include "shell/ui/date_edit.h"
#include "support/temp_year_db.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"
#include "tables/quadros.h"
#include "tables/report_frame.h"

namespace {

// A journal that reaches each of the three tables, its last entry in February 2013.
void Diario(TempYearDb& db)
{
    // The entity record whose name the reports print.
    db.tabempresa(1, "PREFEITURA MUNICIPAL DE TESTE", "D");
    // Table 2: FUNDEB collected.
    db.journal({.datae = QDate(2013, 2, 5), .mes = 2, .balco = "621200000", .codre = "17240100", .credi = 1234.56,
                .fongrupo = "02", .vingrupo = "261", .vincodigo = "000"});
    // Table 3: three lines of sub-function 361, an odd number for the shading.
    for (const char* catec : {"3.1.90.11.00", "3.3.90.30.00", "3.3.90.39.00"})
        db.journal({.datae = QDate(2013, 2, 5), .mes = 2, .balco = "622130100", .credi = 99.90, .fongrupo = "01",
                    .vingrupo = "220", .vincodigo = "000", .cdfuncao = "12", .cdsubfuncao = "361", .cdcatec = catec});
    // Table 4: cash brought forward and spent.
    db.journal({.datae = QDate(2013, 1, 2), .ie = 2, .ug = 1, .balco = "111110100", .debit = 500.00,
                .vingrupo = "220", .vincodigo = "001", .conta = "0001"});
    // Table 4's balance: 500.00 brought forward less 620.00 spent gives the -120,00 that kDialogos
    // expects.
    db.journal({.datae = QDate(2013, 2, 5), .ie = 4, .ug = 1, .balco = "111110100", .credi = 620.00,
                .vingrupo = "220", .vincodigo = "001", .conta = "0001"});
}

// Same capture and teardown as the shared fixture, but abre builds the data module only on its
// first call. The journal must therefore be seeded before the first abre.
class DialogosQuadros234 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Global suffix appended to each footer; tests expect rodape followed by it.
        VersaoPlanilha = QStringLiteral(" - Planilha - Versão 05.08.2013)");
        TFrmQuadro::setDestinoRelatorio(
            [this](tables::ReportFrame& r) { documentos.push_back(report::layout(r.relatorio())); });
    }
    // The dialog is destroyed before the module it uses. The destination is cleared so no later
    // dialog writes into this fixture's vector.
    void TearDown() override
    {
        dialogo.reset();
        TFrmQuadro::setDestinoRelatorio({});
        dm = nullptr;
        modulo.reset();
    }
    TFrmQuadro& abre(int linha)
    {
        if (!modulo) {
            modulo = std::make_unique<Tdm>();
            dm = modulo.get();
        }
        dialogo.reset(static_cast<TFrmQuadro*>(criaDialogoQuadro(linha)));
        dialogo->show();
        return *dialogo;
    }
    // Fixed period of 01/01 to 28/02/2013, which takes in every journal entry Diario writes.
    void imprime(bool mil = false)
    {
        dialogo->evDataIni->setDate(QDate(2013, 1, 1));
        dialogo->evDataFim->setDate(QDate(2013, 2, 28));
        (mil ? dialogo->grUnidR1000 : dialogo->grUnidR1)->setChecked(true);
        dialogo->BtnImprimirClick();
    }

    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TFrmQuadro> dialogo;
    std::vector<report::Document> documentos;
};

// One row per table. linha is the list row that opens it, and valor is text expected on the
// report's last page: 1234.56, 3 × 99.90 = 299,70, and -120,00.
const struct {
    int linha;
    const char* nome;
    const char* caption;
    const char* cabecalho;
    const char* dataset;
    const char* titulo;   // the report's title
    const char* rodape;   // the footer's design text
    const char* valor;    // a text of the report's body
} kDialogos[] = {
    {1, "FrmQuadro2", "QUADRO 2", "Relatório das Receitas Vinculadas de Educação", "cdsQ2",
     "Relatório das Receitas Vinculadas de Educação",
     "Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)", "1.234,56"},
    {2, "FrmQuadro3", "QUADRO 3",
     "Despesas com Educação\nDespesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB\n"
     "do Exercício e de Exercícios Anteriores",
     "cdsQ3", "Despesas com Educação", "Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)", "299,70"},
    {3, "FrmQuadro4", "QUADRO 4", "Movimentação Financeira da Educação", "cdsQ4",
     "Movimentação Financeira da Educação",
     "Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)", "-120,00"},
};

TEST_F(DialogosQuadros234, EachRowOpensItsDialogAndPrintsItsTable)
{
    Diario(db);
    for (const auto& c : kDialogos) {
        SCOPED_TRACE(c.caption);
        documentos.clear();
        TFrmQuadro& d = abre(c.linha);
        EXPECT_EQ(d.objectName().toStdString(), c.nome);
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(d.Label1->text().toStdString(), c.cabecalho);
        EXPECT_LE(d.Label1->sizeHint().width(), d.Label1->width());  // the heading is not cut
        // A fixed border shows as a width equal to the minimum width.
        EXPECT_EQ(d.width(), d.minimumWidth());  // fixed border
        EXPECT_EQ(d.dataset(0).name().toStdString(), c.dataset);

        platform::MessageRecorder mensagens;
        imprime();
        // Two prints per dialog: documentos[0] in R$1 and documentos[1] in R$1000.
        imprime(true);
        EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
        ASSERT_EQ(documentos.size(), 2u);
        const report::Page& p = documentos[0].pages.at(0);
        EXPECT_EQ(p.firstText("TITULO")->text.toStdString(), c.titulo);
        EXPECT_EQ(p.firstText("ppLabelVersao")->text, QString::fromUtf8(c.rodape) + VersaoPlanilha);
        EXPECT_EQ(p.firstText("ppPeriodo")->text.toStdString(), "Período: 01/01/2013  até  28/02/2013");
        EXPECT_EQ(p.firstText("ppUnidade")->text.toStdString(), "R$ 1");
        EXPECT_TRUE(documentos[0].pages.back().texts().contains(QString::fromUtf8(c.valor)));
        EXPECT_EQ(documentos[1].pages.at(0).firstText("ppUnidade")->text.toStdString(), "R$ 1000");
    }
    // Printing table 4 leaves this file in the database's data folder.
    EXPECT_TRUE(QFileInfo::exists(db.dataFolder() + "QUORVELQ4.XML"));
}

// Printing again in the same dialog: the rows of the latest run only, the same report, the
// same stripes in table 3.
TEST_F(DialogosQuadros234, PrintingTwiceGivesTheSameReport)
{
    Diario(db);
    for (const auto& c : kDialogos) {
        SCOPED_TRACE(c.caption);
        documentos.clear();
        TFrmQuadro& d = abre(c.linha);
        imprime();
        const int linhas = d.dataset(0).recordCount();
        imprime();
        ASSERT_EQ(documentos.size(), 2u);
        EXPECT_GT(linhas, 0);
        EXPECT_EQ(d.dataset(0).recordCount(), linhas);
        ASSERT_EQ(documentos[1].pageCount(), documentos[0].pageCount());
        // Items are compared by element, text and rectangle, so table 3's shading of an odd number
        // of lines must fall in the same places on both runs.
        for (int i = 0; i < documentos[0].pageCount(); ++i) {
            const auto& a = documentos[0].pages[size_t(i)].items;
            const auto& b = documentos[1].pages[size_t(i)].items;
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].element, b[k].element);
                EXPECT_EQ(a[k].text, b[k].text);
                EXPECT_EQ(a[k].rect, b[k].rect);
            }
        }
    }
}

// A function code that is not a number: the error box gives Firebird's reason and the refused
// statement, the wait window is gone, no report starts, and the dialog prints again
// once the journal is mended.
TEST_F(DialogosQuadros234, Table3RefusedByTheDatabase)
{
    Diario(db);
    // Dropping the check lets a non-numeric function code into the journal, so the failure comes
    // from table 3's own statement.
    db.exec("ALTER TABLE CONDIA_TCE DROP CONSTRAINT CK_CONDIA_TCE_CDFUNCAO");
    db.journal({.datae = QDate(2013, 2, 5), .mes = 2, .balco = "622130100", .credi = 1.00, .fongrupo = "01",
                .vingrupo = "220", .vincodigo = "000", .cdfuncao = "1A", .cdsubfuncao = "361"});
    TFrmQuadro& d = abre(2);
    const QString periodo = d.Relatorio().ppPeriodo().caption();
    {
        platform::MessageRecorder mensagens;
        imprime();
        ASSERT_EQ(mensagens.messages().size(), 1u);
        const std::string texto = mensagens.messages()[0].text.toStdString();
        EXPECT_EQ(mensagens.messages()[0].icon, platform::MsgIcon::Critical);
        EXPECT_NE(texto.find("conversion error from string \"1A\""), std::string::npos) << texto;
        // The message locates the refused statement by part, line and column name, next to
        // Firebird's conversion error.
        EXPECT_NE(texto.find("Instrução recusada (parte 1, linha 1, coluna EMPENHADO):"), std::string::npos) << texto;
    }
    EXPECT_TRUE(documentos.empty());
    EXPECT_EQ(d.Relatorio().ppPeriodo().caption(), periodo);
    EXPECT_EQ(frmAguardeVista, nullptr);

    // With the bad row removed, the same dialog prints the three 99.90 lines again.
    db.exec("DELETE FROM CONDIA_TCE WHERE CDFUNCAO = '1A'");
    imprime();
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_TRUE(documentos[0].pages.back().texts().contains("299,70"));
}

}  // namespace
