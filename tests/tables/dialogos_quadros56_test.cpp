// The dialogs of tables 5, 5.1 and 6 opened from the table list and driven through their
// handlers on a small year database; their reports are captured as the laid-out pages.
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "dataset/dataset.h"
#include "generators/execucao_quadro.h"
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

// Own tax receipts, FUNDEB transfers and one FUNDEB expense in February 2013.
void Diario(TempYearDb& db)
{
    // Registers the receipt code before the entry booked under 11120200 uses it. That 1.000,00 is
    // what table 6 prints as its own receipts, and its quarter, 250,00, is what it prints next to
    // "TOTAL (25%)".
    db.rectab("1112.02.00.00", "IPTU");
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "11120200", .credi = 1000.00});
    // 1.500,00 of FUNDEB receipt under source group 02 and link group 261. Table 5 prints it under
    // "RECEITAS DO FUNDEB".
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "17240100", .credi = 1500.00,
                .fongrupo = "02", .vingrupo = "261", .vincodigo = "000"});
    // The single FUNDEB expense, on function 12 and sub-function 361. Table 5 prints 900,00 and
    // its share of the receipt: 900 / 1500 = 60,00 %.
    db.journal({.datae = QDate(2013, 2, 5), .balco = "622130100", .credi = 900.00, .fongrupo = "02",
                .vingrupo = "261", .vincodigo = "000", .cdfuncao = "12", .cdsubfuncao = "361",
                .cdcatec = "3.1.90.11.00"});
}

// Each test gets a fresh year database filled by Diario, a Tdm module published through the global
// dm, and a list that collects every report the dialogs print.
class DialogosQuadros56 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The footer of a printed table is expected to be its design text followed by this global,
        // so the tests compare ppLabelVersao against rodape + VersaoPlanilha.
        VersaoPlanilha = QStringLiteral(" - Planilha - Versão 05.08.2013)");
        // The lambda captures this, so TearDown must clear the destination before the fixture goes
        // away. Otherwise a later print would write into a destroyed vector.
        TFrmQuadro::setDestinoRelatorio(
            [this](tables::ReportFrame& r) { documentos.push_back(report::layout(r.relatorio())); });
        Diario(db);
        modulo = std::make_unique<Tdm>();  // once the rows are in
        // The code under test reaches the module through the global dm. TearDown nulls it before
        // releasing the module.
        dm = modulo.get();
    }
    void TearDown() override
    {
        // Cleared first, so nothing printed after this point can call back into the fixture.
        TFrmQuadro::setDestinoRelatorio({});
        dm = nullptr;
        // Released only after dm is null, so no reader of dm is left holding a freed module.
        modulo.reset();
    }
    // Sets the period 01/01/2013 to 28/02/2013 and calls the print handler directly. That period
    // covers every February entry and is the one ppPeriodo must show.
    void imprime(TFrmQuadro& d)
    {
        d.evDataIni->setDate(QDate(2013, 1, 1));
        d.evDataFim->setDate(QDate(2013, 2, 28));
        d.BtnImprimirClick();
    }

    // Members are destroyed in reverse order, so the database outlives the module even if TearDown
    // did not reset it.
    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
    std::vector<report::Document> documentos;
};

// One case per dialog. linha is its row in the table list: 4, 5 and 6 for tables 5, 5.1 and 6.
const struct {
    int linha;
    const char* nome;
    const char* caption;
    const char* cabecalho;
    // Names the dialog must expose, in index order from dataset(0).
    QStringList datasets;
    const char* titulo;   // the report's title
    const char* rodape;   // the footer's design text
    // Each value must appear among the texts of some page; its position and page are not checked.
    QStringList valores;  // texts of the report's body
} kDialogos[] = {
    {4, "FrmQuadro5", "QUADRO 5", "Aplicações com Recursos do FUNDEB", {"cdsQ5A", "cdsQ5B", "cdsQ5C"},
     "Aplicações com Recursos do FUNDEB",
     "Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)",
     {"RECEITAS DO FUNDEB", "1.500,00", "Total da Receita", "900,00", "60,00 %", "DESPESAS COM RECURSOS DO FUNDEB"}},
    {5, "FrmQuadro51", "QUADRO 5.1", "Aplicações com Recursos do FUNDEF\nSaldo de Exercícios Anteriores",
     {"cdsQ51A", "cdsQ51B", "cdsQ51C"}, "Aplicações com Recursos do FUNDEF",
     "Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  (Layout de acordo com Quadro 5.1 - AUDESP)",
     {"RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS", "DESPESAS COM RECURSOS DO FUNDEF",
      "SALDO PENDENTE DE APLICAÇÃO"}},
    {6, "FrmQuadro6", "QUADRO 6", "Aplicação dos Recursos Próprios em Ensino", {"cdsQ6A", "cdsQ6B", "cdsQ6C"},
     "Aplicação dos Recursos Próprios em Ensino",
     "Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)",
     {"Próprios", "1.000,00", "250,00", "TOTAL (25%)", "DESPESAS PRÓPRIAS EM EDUCAÇÃO"}},
};

// Rows 5, 6 and 7 of the list open these dialogs (the list's own modal loop, answered by a
// timer that prints once and closes the dialog).
TEST_F(DialogosQuadros56, TheListRowsOpenTheirDialogsWhichPrintTheirTables)
{
    // The same list window is reused for all three rows, so the check marks of earlier rows stay
    // set.
    TFrmImprime lista;
    for (const auto& c : kDialogos) {
        SCOPED_TRACE(c.caption);
        // Cleared per case, so the check for exactly one document counts only this dialog's print.
        documentos.clear();
        QStringList visto;
        bool redimensionavel = false;
        QStringList datasets;
        // ListView1Click runs the dialog's modal loop and only returns when the dialog closes. A
        // zero-interval timer fires inside that loop, inspects the active modal dialog, prints
        // once and cancels it.
        QTimer resposta;
        QObject::connect(&resposta, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TFrmQuadro*>(QApplication::activeModalWidget());
            // The timer can tick before the dialog is shown. It keeps running and tries again on
            // the next tick.
            if (!d)
                return;
            // Stopped on the first hit, so each dialog is inspected and printed only once.
            resposta.stop();
            visto << d->objectName() << d->windowTitle() << d->Label1->text();
            // Sizeable means the minimum and maximum sizes differ and the window offers a maximize
            // button.
            redimensionavel = d->minimumSize() != d->maximumSize() && d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
            for (int i = 0; i < d->quantidadeDatasets(); ++i)
                datasets << d->dataset(i).name();
            imprime(*d);
            // Cancelling ends the modal loop, which lets ListView1Click return to the test.
            d->btncancel->click();
        });
        resposta.start(0);
        // Created before the click, so it records any message box raised while the dialog opens or
        // prints.
        platform::MessageRecorder mensagens;
        lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(c.linha));
        lista.ListView1Click();
        EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
        EXPECT_EQ(visto, (QStringList{c.nome, c.caption, c.cabecalho}));
        EXPECT_TRUE(redimensionavel);
        EXPECT_EQ(datasets, c.datasets);
        // Opening a dialog from the list leaves its row ticked.
        EXPECT_EQ(lista.ListView1->topLevelItem(c.linha)->checkState(0), Qt::Checked);

        // Exactly one document: the single print made inside the timer.
        ASSERT_EQ(documentos.size(), 1u);
        // The title, footer and period are read from the first page only.
        const report::Page& p = documentos[0].pages.at(0);
        EXPECT_EQ(p.firstText("TITULO")->text.toStdString(), c.titulo);
        EXPECT_EQ(p.firstText("ppLabelVersao")->text, QString::fromUtf8(c.rodape) + VersaoPlanilha);
        EXPECT_EQ(p.firstText("ppPeriodo")->text.toStdString(), "Período: 01/01/2013  até  28/02/2013");
        // Body values can land on any page, so the texts of all pages are pooled before searching.
        QStringList todos;
        for (const report::Page& pagina : documentos[0].pages)
            todos << pagina.texts();
        for (const QString& v : c.valores)
            EXPECT_TRUE(todos.contains(v)) << v.toStdString();
    }
}

// Printing again in the same dialog: each part holds the rows of the latest run only.
TEST_F(DialogosQuadros56, PrintingTwiceDoesNotDoubleTheParts)
{
    for (const auto& c : kDialogos) {
        SCOPED_TRACE(c.caption);
        // Here the dialog is built for its row directly, without the list and without a modal
        // loop.
        std::unique_ptr<TFrmQuadro> d(static_cast<TFrmQuadro*>(criaDialogoQuadro(c.linha)));
        d->show();
        imprime(*d);
        // Record counts after the first run, one per dataset in index order.
        std::vector<int> linhas;
        for (int i = 0; i < d->quantidadeDatasets(); ++i)
            linhas.push_back(d->dataset(i).recordCount());
        imprime(*d);
        for (int i = 0; i < d->quantidadeDatasets(); ++i) {
            // Each dataset must have rows; otherwise an equal count of zero would prove nothing
            // about doubling.
            EXPECT_GT(linhas[size_t(i)], 0);
            // The same count after the second run shows the rerun replaced the rows instead of
            // appending to them.
            EXPECT_EQ(d->dataset(i).recordCount(), linhas[size_t(i)]);
        }
    }
}

// Reads the end date that a table's generator unit holds when the wait window shows.
class NoAguarde : public QObject {
public:
    // Filters events of every object in the application. The destructor removes the filter so it
    // never outlives this object.
    explicit NoAguarde(const QuadroRegistrado& q) : quadro_(q) { qApp->installEventFilter(this); }
    ~NoAguarde() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // When the object named frmAguardeVista is shown, records the end date the table's
        // parameters hold at that moment.
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmAguardeVista"))
            vistos << quadro_.parametros().DataFinalSQL;
        // Returns false so the show event still reaches its target.
        return false;
    }
    QStringList vistos;

private:
    // Held by reference, so the registered table must outlive the observer.
    const QuadroRegistrado& quadro_;
};

// Table 5's dialog sets the period only once the wait window is up; tables 5.1 and 6 before.
TEST_F(DialogosQuadros56, Table5SetsItsPeriodOnceTheWaitWindowIsUp)
{
    // vistoNoAguarde is the end date the parameters must hold when the wait window appears during
    // the second print.
    const struct {
        int linha;
        const char* id;
        const char* vistoNoAguarde;
    } casos[] = {{4, "5", "'31.01.2013'"}, {5, "5.1", "'28.02.2013'"}, {6, "6", "'28.02.2013'"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        // Looks up the registered table by its id. A null result means the id is not registered,
        // and the case stops.
        const QuadroRegistrado* q = ProcuraQuadro(c.id);
        ASSERT_NE(q, nullptr);
        std::unique_ptr<TFrmQuadro> d(static_cast<TFrmQuadro*>(criaDialogoQuadro(c.linha)));
        d->show();
        d->evDataIni->setDate(QDate(2013, 1, 1));
        // The first print ends at 31/01/2013, leaving '31.01.2013' in the table's parameters.
        d->evDataFim->setDate(QDate(2013, 1, 31));
        d->BtnImprimirClick();
        // Installed only after the first print, so only the second print's wait window is
        // recorded.
        NoAguarde observa(*q);
        imprime(*d);  // to 28/02/2013
        // Table 5 still shows the first print's '31.01.2013' when the wait window appears, so it
        // takes the new period later. Tables 5.1 and 6 already hold '28.02.2013'.
        EXPECT_EQ(observa.vistos, QStringList{c.vistoNoAguarde});
        // Once the print is done, every table holds the new end date.
        EXPECT_EQ(q->parametros().DataFinalSQL, "'28.02.2013'");
    }
}

}  // namespace
