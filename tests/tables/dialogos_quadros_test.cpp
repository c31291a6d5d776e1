// The table dialogs driven through their handlers on small year databases; their reports are
// captured as the laid-out pages instead of going to the screen.
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <ostream>

#include "dataset/dataset.h"
#include "diario789.h"
#include "dialogos_fixture.h"
#include "generators/execucao_quadro.h"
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
void DiarioQuadros234(TempYearDb& db)
{
    // Table 2 expects the 1.234,56 collected. Table 3 sums three lines of 99,90 into 299,70. Table
    // 4 nets 500,00 brought forward against 620,00 spent into -120,00.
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
    // The 620,00 credit is larger than the 500,00 debit of January, which is why table 4 must
    // print a negative balance.
    db.journal({.datae = QDate(2013, 2, 5), .ie = 4, .ug = 1, .balco = "111110100", .credi = 620.00,
                .vingrupo = "220", .vincodigo = "001", .conta = "0001"});
}

// Own tax receipts, FUNDEB transfers and one FUNDEB expense in February 2013.
void DiarioQuadros56(TempYearDb& db)
{
    // Same journal as the tables 5 and 6 tests: table 1 and table 6 read the 1.000,00 of IPTU, and
    // table 5 reads the FUNDEB receipt and expense.
    db.rectab("1112.02.00.00", "IPTU");
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "11120200", .credi = 1000.00});
    db.journal({.datae = QDate(2013, 2, 5), .balco = "621200000", .codre = "17240100", .credi = 1500.00,
                .fongrupo = "02", .vingrupo = "261", .vincodigo = "000"});
    db.journal({.datae = QDate(2013, 2, 5), .balco = "622130100", .credi = 900.00, .fongrupo = "02",
                .vingrupo = "261", .vincodigo = "000", .cdfuncao = "12", .cdsubfuncao = "361",
                .cdcatec = "3.1.90.11.00"});
}

// Texts of the named element in the order textsOf gives them; empty when the element drew nothing.
QStringList textos(const report::Page& p, const char* elemento)
{
    QStringList r;
    for (const report::PageItem* it : p.textsOf(QString::fromLatin1(elemento)))
        r << it->text;
    return r;
}

// Fixa means the dialog sits at its minimum width. Redimensionavel means sizeable with a maximize
// button. ComAjuda means the same plus a context help button.
enum class Borda { Fixa, Redimensionavel, ComAjuda };

struct Dialogo {
    int linha;  // of the table list
    // The journal that conecta loads for this case, before any dialog is opened.
    void (*diario)(TempYearDb&);
    const char* nome;
    const char* caption;
    const char* cabecalho;
    QStringList datasets;
    Borda borda;
    const char* titulo;   // the report's title
    const char* rodape;   // the footer's design text
    // Each value must appear on some page of the R$1 print; positions are not checked.
    QStringList valores;  // texts of the report's body in R$1
    // Relative to the database's data folder. Only table 4 names one.
    const char* arquivo;  // a snapshot file the print leaves in the data folder, or nullptr
};

// Google Test uses this to print a parameter, so a failing case is named by its caption instead of
// raw bytes.
void PrintTo(const Dialogo& c, std::ostream* os) { *os << c.caption; }

// One case per list row, 0 to 9, in list order. The slice used by ImprimeDuasVezes relies on this
// order.
const Dialogo kDialogos[] = {
    {0, DiarioQuadros56, "FrmQuadro1", "QUADRO 1", "Receitas de Impostos\nBase de Cálculo para Aplicação no Ensino",
     {"cdsQ1"}, Borda::Fixa, "Receitas de Impostos",
     "Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  (Layout de acordo com Quadro 1 - AUDESP)",
     {"1.000,00"}, nullptr},
    {1, DiarioQuadros234, "FrmQuadro2", "QUADRO 2", "Relatório das Receitas Vinculadas de Educação", {"cdsQ2"},
     Borda::Fixa, "Relatório das Receitas Vinculadas de Educação",
     "Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)", {"1.234,56"}, nullptr},
    {2, DiarioQuadros234, "FrmQuadro3", "QUADRO 3",
     "Despesas com Educação\nDespesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB\n"
     "do Exercício e de Exercícios Anteriores",
     {"cdsQ3"}, Borda::Fixa, "Despesas com Educação",
     "Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)", {"299,70"}, nullptr},
    {3, DiarioQuadros234, "FrmQuadro4", "QUADRO 4", "Movimentação Financeira da Educação", {"cdsQ4"}, Borda::Fixa,
     "Movimentação Financeira da Educação",
     "Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)", {"-120,00"}, "QUORVELQ4.XML"},
    {4, DiarioQuadros56, "FrmQuadro5", "QUADRO 5", "Aplicações com Recursos do FUNDEB", {"cdsQ5A", "cdsQ5B", "cdsQ5C"},
     Borda::Redimensionavel, "Aplicações com Recursos do FUNDEB",
     "Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)",
     {"RECEITAS DO FUNDEB", "1.500,00", "Total da Receita", "900,00", "60,00 %", "DESPESAS COM RECURSOS DO FUNDEB"},
     nullptr},
    {5, DiarioQuadros56, "FrmQuadro51", "QUADRO 5.1", "Aplicações com Recursos do FUNDEF\nSaldo de Exercícios Anteriores",
     {"cdsQ51A", "cdsQ51B", "cdsQ51C"}, Borda::Redimensionavel, "Aplicações com Recursos do FUNDEF",
     "Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  (Layout de acordo com Quadro 5.1 - AUDESP)",
     {"RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS", "DESPESAS COM RECURSOS DO FUNDEF",
      "SALDO PENDENTE DE APLICAÇÃO"},
     nullptr},
    {6, DiarioQuadros56, "FrmQuadro6", "QUADRO 6", "Aplicação dos Recursos Próprios em Ensino",
     {"cdsQ6A", "cdsQ6B", "cdsQ6C"}, Borda::Redimensionavel, "Aplicação dos Recursos Próprios em Ensino",
     "Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)",
     {"Próprios", "1.000,00", "250,00", "TOTAL (25%)", "DESPESAS PRÓPRIAS EM EDUCAÇÃO"}, nullptr},
    {7, Diario789, "FrmQuadro7", "QUADRO 7", "Aplicações com Recursos Vinculados,\nExceto FUNDEB e FUNDEF", {"cdsQ7"},
     Borda::ComAjuda, "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF",
     "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF (Layout de acordo com Quadro 7 - AUDESP)",
     {"1.234,56"}, nullptr},
    {8, Diario789, "FrmQuadro8", "QUADRO 8", "Cálculo Estimado do Repasse Decendial no Trimestre", {"cdsQ8"},
     Borda::ComAjuda, "Cálculo Estimado do Repasse Decendial no Trimestre", "", {"400,00", "100,00", "25,00 %"},
     nullptr},
    {9, Diario789, "FrmQuadro9", "QUADRO 9", "Quadro Resumo da Aplicação em Educação\nReceitas e Aplicações Mínimas",
     {"cdsQ9A1", "cdsQ9A2", "cdsQ9B"}, Borda::ComAjuda, "Quadro Resumo da Aplicação Em Educação",
     "Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  -  (Layout de acordo com Quadro 9 - AUDESP) ",
     {"400,00"}, nullptr},
};

// Runs once for each entry of kDialogos, with the fixture behaviour of DialogosQuadros.
class DialogoDaLista : public DialogosQuadros, public ::testing::WithParamInterface<Dialogo> {};

// A row of the list opens its dialog modally (the list's own loop, answered by a timer that
// prints in R$1 and in R$1000 and closes the dialog) and stays ticked.
TEST_P(DialogoDaLista, OpensItsDialogWhichPrintsItsTable)
{
    const Dialogo& c = GetParam();
    // Loads the case's journal before the list window is built.
    conecta(c.diario);
    TFrmImprime lista;
    QStringList visto, datasets;
    QTimer resposta;
    // Zero-interval timer answering the modal loop: it inspects the dialog once, prints in both
    // units and cancels it.
    QObject::connect(&resposta, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TFrmQuadro*>(QApplication::activeModalWidget());
        if (!d)
            return;
        resposta.stop();
        visto << d->objectName() << d->windowTitle() << d->Label1->text();
        EXPECT_LE(d->Label1->sizeHint().width(), d->Label1->width());  // the heading is not cut
        // A fixed dialog must sit at its minimum width; every other kind must be sizeable and
        // offer maximize.
        if (c.borda == Borda::Fixa) {
            EXPECT_EQ(d->width(), d->minimumWidth());
        } else {
            EXPECT_NE(d->minimumSize(), d->maximumSize());
            EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        }
        // The help button must appear for ComAjuda dialogs and for no other kind.
        EXPECT_EQ(d->windowFlags().testFlag(Qt::WindowContextHelpButtonHint), c.borda == Borda::ComAjuda);
        for (int i = 0; i < d->quantidadeDatasets(); ++i)
            datasets << d->dataset(i).name();
        imprime(*d);
        // The second print passes true, giving the R$1000 document.
        imprime(*d, true);
        d->btncancel->click();
    });
    resposta.start(0);
    platform::MessageRecorder mensagens;
    lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(c.linha));
    lista.ListView1Click();
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
    EXPECT_EQ(visto, (QStringList{c.nome, c.caption, c.cabecalho}));
    EXPECT_EQ(datasets, c.datasets);
    EXPECT_EQ(lista.ListView1->topLevelItem(c.linha)->checkState(0), Qt::Checked);

    // Two documents, in print order: the R$1 print first, then the R$1000 print.
    ASSERT_EQ(documentos.size(), 2u);
    const report::Page& p = documentos[0].pages.at(0);
    EXPECT_EQ(p.firstText("TITULO")->text.toStdString(), c.titulo);
    EXPECT_EQ(p.firstText("ppLabelVersao")->text, QString::fromUtf8(c.rodape) + VersaoPlanilha);
    EXPECT_EQ(p.firstText("ppPeriodo")->text.toStdString(), "Período: 01/01/2013  até  28/02/2013");
    EXPECT_EQ(p.firstText("ppUnidade")->text.toStdString(), "R$ 1");
    EXPECT_EQ(documentos[1].pages.at(0).firstText("ppUnidade")->text.toStdString(), "R$ 1000");
    // Values are searched only in the R$1 document, pooled over all its pages.
    QStringList todos;
    for (const report::Page& pagina : documentos[0].pages)
        todos << pagina.texts();
    for (const QString& v : c.valores)
        EXPECT_TRUE(todos.contains(v)) << v.toStdString();
    // Only cases naming a file check that the print left it in the data folder.
    if (c.arquivo) {
        EXPECT_TRUE(QFileInfo::exists(db.dataFolder() + c.arquivo));
    }
}

// Names each instance after its dialog, for example FrmQuadro51, so a failure points straight at
// the dialog.
std::string nomeDoCaso(const ::testing::TestParamInfo<Dialogo>& i)
{
    return QString::fromUtf8(i.param.nome).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Quadros, DialogoDaLista, ::testing::ValuesIn(kDialogos), nomeDoCaso);

// Runs on a slice of kDialogos; each case checks that a second print reproduces the first.
class ImprimeDuasVezes : public DialogosQuadros, public ::testing::WithParamInterface<Dialogo> {};

// Printing again in the same dialog: every dataset holds the rows of the latest run only, and
// the report is the same (the same stripes in table 3).
TEST_P(ImprimeDuasVezes, GivesTheSameReport)
{
    const Dialogo& c = GetParam();
    conecta(c.diario);
    // Opens the dialog directly for its row, without the list.
    TFrmQuadro& d = abre(c.linha);
    imprime();
    std::vector<int> linhas;
    for (int i = 0; i < d.quantidadeDatasets(); ++i)
        linhas.push_back(d.dataset(i).recordCount());
    imprime();
    for (int i = 0; i < d.quantidadeDatasets(); ++i) {
        // Each dataset must have rows; otherwise equal counts of zero would prove nothing.
        EXPECT_GT(linhas[size_t(i)], 0);
        EXPECT_EQ(d.dataset(i).recordCount(), linhas[size_t(i)]);
    }
    // The pages are compared item by item: element, text and rectangle. A shift in layout, such as
    // different stripes on table 3's three rows, fails here.
    ASSERT_EQ(documentos.size(), 2u);
    ASSERT_EQ(documentos[1].pageCount(), documentos[0].pageCount());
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

// Tables 2 to 6.
INSTANTIATE_TEST_SUITE_P(Quadros, ImprimeDuasVezes,
                         ::testing::ValuesIn(std::begin(kDialogos) + 1, std::begin(kDialogos) + 7), nomeDoCaso);

// A function code that is not a number: the error box gives Firebird's reason and the refused
// statement, the wait window is gone, no report starts, and the dialog prints again
// once the journal is mended.
TEST_F(DialogosQuadros, Table3RefusedByTheDatabase)
{
    conecta(DiarioQuadros234);
    // Without the check constraint the journal accepts the function code "1A", so the table 3
    // query is refused by the database instead of the insert.
    db.exec("ALTER TABLE CONDIA_TCE DROP CONSTRAINT CK_CONDIA_TCE_CDFUNCAO");
    db.journal({.datae = QDate(2013, 2, 5), .mes = 2, .balco = "622130100", .credi = 1.00, .fongrupo = "01",
                .vingrupo = "220", .vincodigo = "000", .cdfuncao = "1A", .cdsubfuncao = "361"});
    TFrmQuadro& d = abre(2);
    // The period caption is kept so the test can show that a refused run leaves it as it was.
    const QString periodo = d.Relatorio().ppPeriodo().caption();
    {
        platform::MessageRecorder mensagens;
        imprime();
        // Exactly one message. It must be critical and carry Firebird's conversion error together
        // with the refused statement's part, line and column.
        ASSERT_EQ(mensagens.messages().size(), 1u);
        const std::string texto = mensagens.messages()[0].text.toStdString();
        EXPECT_EQ(mensagens.messages()[0].icon, platform::MsgIcon::Critical);
        EXPECT_NE(texto.find("conversion error from string \"1A\""), std::string::npos) << texto;
        EXPECT_NE(texto.find("Instrução recusada (parte 1, linha 1, coluna EMPENHADO):"), std::string::npos) << texto;
    }
    // No report was started, and the wait window pointer is back to null.
    EXPECT_TRUE(documentos.empty());
    EXPECT_EQ(d.Relatorio().ppPeriodo().caption(), periodo);
    EXPECT_EQ(frmAguardeVista, nullptr);

    // Once the bad row is deleted the print succeeds again, and the three 99,90 lines give 299,70
    // on the last page.
    db.exec("DELETE FROM CONDIA_TCE WHERE CDFUNCAO = '1A'");
    imprime();
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_TRUE(documentos[0].pages.back().texts().contains("299,70"));
}

// Reads the end date that a table's generator unit holds when the wait window shows.
class NoAguarde : public QObject {
public:
    // Filters events of every object in the application; the destructor removes the filter.
    explicit NoAguarde(const QuadroRegistrado& q) : quadro_(q) { qApp->installEventFilter(this); }
    ~NoAguarde() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Records the end date held by the table's parameters when the object named
        // frmAguardeVista is shown.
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
TEST_F(DialogosQuadros, Table5SetsItsPeriodOnceTheWaitWindowIsUp)
{
    conecta(DiarioQuadros56);
    const struct {
        int linha;
        const char* id;
        const char* vistoNoAguarde;
    } casos[] = {{4, "5", "'31.01.2013'"}, {5, "5.1", "'28.02.2013'"}, {6, "6", "'28.02.2013'"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        const QuadroRegistrado* q = ProcuraQuadro(c.id);
        ASSERT_NE(q, nullptr);
        TFrmQuadro& d = abre(c.linha);
        // The first print ends at 31/01/2013, leaving '31.01.2013' in the parameters before the
        // observer exists.
        imprime(d, false, QDate(2013, 1, 31));
        NoAguarde observa(*q);
        imprime(d);  // to 28/02/2013
        // Only table 5 still shows the old '31.01.2013' at that moment; tables 5.1 and 6 already
        // hold '28.02.2013'.
        EXPECT_EQ(observa.vistos, QStringList{c.vistoNoAguarde});
        EXPECT_EQ(q->parametros().DataFinalSQL, "'28.02.2013'");
    }
}

// Table 7: the four sums beside the amounts, the rows ordered by source group for the
// report's groups; a second print holds the latest run's rows only.
TEST_F(DialogosQuadros, Table7)
{
    conecta(Diario789);
    TFrmQuadro& d = abre(7);
    platform::MessageRecorder mensagens;
    // The dataset already has its 18 fields before any query runs.
    EXPECT_EQ(d.dataset(0).fieldCount(), 18);  // before any run
    imprime();
    imprime();
    // The recorder spans both prints, so a message from either one fails the check.
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
    ASSERT_EQ(documentos.size(), 2u);
    // After two prints the dataset holds 2 rows, not 4.
    EXPECT_EQ(d.dataset(0).recordCount(), 2);
    for (const report::Document& doc : documentos) {
        ASSERT_EQ(doc.pageCount(), 1);
        const report::Page& p = doc.pages[0];
        EXPECT_EQ(p.firstText("TITULO")->text, "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF");
        EXPECT_EQ(textos(p, "ppDBFongrupoG3"), QStringList{"05"});
        // The two amount rows, 0,00 and 1.234,56, appear in both documents, so neither report
        // holds doubled rows.
        EXPECT_EQ(textos(p, "ppDBARRECADADO"), QStringList({"0,00", "1.234,56"}));
        EXPECT_EQ(textos(p, "ppDBSOMAH"), QStringList({"0,00", "1.134,66"}));
        EXPECT_EQ(textos(p, "ppTotal10"), QStringList{"100,00"});
        EXPECT_EQ(p.firstText("ppPeriodo")->text, "Período: 01/01/2013  até  28/02/2013");
    }
}

// Table 8: 400,00 collected, 100,00 passed on, exactly 25 %: the index is met.
TEST_F(DialogosQuadros, Table8)
{
    conecta(Diario789);
    abre(8);
    platform::MessageRecorder mensagens;
    // Printed in R$1000: 400,00 becomes 0,40 and 100,00 becomes 0,10, while 100 / 400 stays 25,00
    // %.
    imprime(true);
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
    ASSERT_EQ(documentos.size(), 1u);
    const report::Document& doc = documentos[0];
    // The page takes the A4 dimensions, 210 by 297.
    EXPECT_EQ(doc.pageSize, QSizeF(210.0, 297.0));
    const report::Page& p = doc.pages.at(0);
    EXPECT_EQ(textos(p, "ppDBTitulo"), QStringList({"Valor da Receita Arrecadada", "VALOR DOS REPASSES",
                                                    "PERCENTUAL DE REPASSE", "REPASSE ATENDEU O INDICE DE 25%"}));
    EXPECT_EQ(textos(p, "ppDBValor"), QStringList({"0,40", "0,10", "25,00 %"}));
    EXPECT_EQ(p.firstText("ppUnidade")->text, "R$ 1000");
    // Table 8 has no design text in its footer, so only the version text shows.
    EXPECT_EQ(p.firstText("ppLabelVersao")->text, VersaoPlanilha);
}

// Table 9: part A split between the columns on every print, also when the dataset of the
// left column still carries its filter from the print before.
TEST_F(DialogosQuadros, Table9SecondPrintKeepsTheRightColumnFull)
{
    conecta(Diario789);
    TFrmQuadro& d = abre(9);
    platform::MessageRecorder mensagens;
    imprime();
    // The second print, in R$1000, runs while the left column's dataset may still carry the first
    // print's filter.
    imprime(true);
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join("|").toStdString();
    ASSERT_EQ(documentos.size(), 2u);
    for (const report::Document& doc : documentos) {
        ASSERT_EQ(doc.pageCount(), 1);
        const report::Page& p = doc.pages[0];
        // Part A must fill ten titles on the left, ten on the right and seven in part B on every
        // print.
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
