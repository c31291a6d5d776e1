// Table 1's dialog driven through its handlers on a small year database; its report is
// captured as the laid-out pages instead of going to the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QCalendarWidget>
#include <QTest>

#include "dataset/dataset.h"
#include "dialogos_fixture.h"
#include "generators/ensino_q1.h"
#include "platform/message_service.h"
#include "report/page_model.h"
#include "shell/core/base_dados.h"
#include "shell/ui/aguarde_vista.h"
#include "shell/ui/date_edit.h"
#include "support/outro_usuario.h"
#include "support/temp_year_db.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"
#include "tables/quadros.h"
#include "report/engine.h"
#include "tables/report_frame.h"

namespace {

// Expected refusal when the end date passes the journal's last entry. Its closing date is the
// 15/03/2013 credit seeded in SetUp, and its lines are joined with carriage returns, so the
// comparison is exact to the character.
const QString kRecusa = QStringLiteral(
    "A data final informada para calculo do relatório é maior que a ultima data encontrada nos \r"
    "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \r"
    "efetuar os lançamentos de rotina para o mesmo período!\r"
    "(último lançamento do exercício: 15/03/2013)");
// The version footer of table 1: the table's own text followed by the same suffix the base fixture
// stores in VersaoPlanilha. Tests compare the whole caption, so a suffix appended twice would fail
// them.
const QString kVersaoTabela1 = QStringLiteral(
    "Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  (Layout de acordo com Quadro 1 - AUDESP)"
    " - Planilha - Versão 05.08.2013)");

// Every message with whether the wait window was up when it showed.
struct Mensagens {
    // Installs a handler that records every message and answers MsgOk at once, so no box blocks
    // the test. The handler it replaces is kept in anterior.
    Mensagens()
    {
        anterior = platform::MessageService::setHandler([this](const platform::Message& m) {
            vistas.push_back(m);
            // Sampled at the moment the message shows. A false entry proves the wait window was
            // already closed, or never opened, before the box appeared.
            comAguarde.push_back(frmAguardeVista != nullptr);
            return int(platform::MsgOk);
        });
    }
    // Restores the saved handler, so a Mensagens scoped inside a loop or block stops recording
    // when it leaves scope.
    ~Mensagens() { platform::MessageService::setHandler(anterior); }
    // Message texts in the order they were shown, for whole-list comparisons such as
    // QStringList{expected}.
    QStringList textos() const
    {
        QStringList r;
        for (const auto& m : vistas)
            r << m.text;
        return r;
    }
    std::vector<platform::Message> vistas;
    std::vector<bool> comAguarde;
    platform::MessageService::Handler anterior;
};

// Fixture for table 1, the dialog on row 0 of the list, over the base fixture's database and
// report capture.
class DialogoQuadro1 : public DialogosQuadros {
protected:
    void SetUp() override
    {
        // The base SetUp installs the report destination that appends each laid-out report to
        // documentos, and sets the version suffix.
        DialogosQuadros::SetUp();
        // IPTU: forecast 1000.00 and 2500.00 collected, the last entry on 15/03/2013.
        db.journal(JournalRow{.datae = QDate(2013, 1, 10), .balco = "521110101", .codre = "11120200", .debit = 1000.00});
        // The 2500.00 credit is the collected value the unit test reads back as 2.500,00 or 2,50.
        // Its date, 15/03/2013, is the last journal entry the period check compares against.
        db.journal(JournalRow{.datae = QDate(2013, 3, 15), .balco = "621200000", .codre = "11120200", .credi = 2500.00});
        // The revenue row starts with CODRENUMERO "antigo". codrenumero() reads it back to tell
        // whether table 1's refresh ran: it stays "antigo" on a refusal.
        db.rectab("1112.02.00.00", "Imposto Predial e Territorial Urbano", QStringLiteral("antigo"));
    }

    // Hides the base abre(int linha). Here the int is the lock wait handed to Tdm, and the row is
    // always 0. A new module is built on each call, so a CADCLI change made just before (as the
    // year loops do) is what the new dialog reads.
    TFrmQuadro& abre(int esperaPorTrava = kEsperaPorTravaSegundos)
    {
        modulo = std::make_unique<Tdm>(esperaPorTrava);
        dm = modulo.get();
        dialogo.reset(static_cast<TFrmQuadro*>(criaDialogoQuadro(0)));
        dialogo->show();
        return *dialogo;
    }
    // The order matters. Choosing the quarter fills both dates, so the optional end date must be
    // set afterwards to override it. An invalid fim keeps the quarter's end.
    void imprime(int trimestre, const QDate& fim = {}, bool mil = false)
    {
        dialogo->cbMesRef->setCurrentIndex(trimestre - 1);
        if (fim.isValid())
            dialogo->evDataFim->setDate(fim);
        (mil ? dialogo->grUnidR1000 : dialogo->grUnidR1)->setChecked(true);
        dialogo->BtnImprimirClick();
    }
    // Looks only at page 0, and returns a marker instead of null so that a missing element shows
    // as a readable mismatch rather than a crash.
    QString texto(const report::Document& doc, const char* elemento) const
    {
        const report::PageItem* item = doc.pages.at(0).firstText(QLatin1String(elemento));
        return item ? item->text : QStringLiteral("<ausente>");
    }
    // A scalar query, so it reads the first row of RECTAB. SetUp leaves exactly one row there, and
    // trimmed() drops any padding before the comparison.
    QString codrenumero()
    {
        const fbdriver::Value v = db.scalar("SELECT CODRENUMERO FROM RECTAB");
        return std::get<QString>(v).trimmed();
    }

};

// The list opens the dialog modally, so ListView1Click does not return until the dialog closes. A
// repeating zero-interval timer fires inside that modal loop. It does nothing until a TFrmQuadro
// is the active modal widget, then records its captions and quarter items and presses Sair.
TEST_F(DialogoQuadro1, TheFirstRowOfTheListOpensTable1sDialog)
{
    modulo = std::make_unique<Tdm>();
    dm = modulo.get();
    TFrmImprime lista;
    QStringList visto;
    QTimer resposta;
    QObject::connect(&resposta, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TFrmQuadro*>(QApplication::activeModalWidget())) {
            visto << d->objectName() << d->windowTitle() << d->Label1->text() << d->Exercicio()
                  << d->BtnImprimir->text() << d->btncancel->text() << d->grUnidR1->text() << d->grUnidR1000->text();
            for (int i = 0; i < d->cbMesRef->count(); ++i)
                visto << d->cbMesRef->itemText(i);
            d->btncancel->click();
        }
    });
    resposta.start(0);
    lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(0));
    lista.ListView1Click();
    EXPECT_EQ(visto, (QStringList{"FrmQuadro1", "QUADRO 1", "Receitas de Impostos\nBase de Cálculo para Aplicação no Ensino",
                                  "2013", "&Imprimir", "Sair", "R$1", "R$1000", "1 - Janeiro - Fevereiro - Março",
                                  "2 - Abril - Maio - Junho", "3 - Julho -  Agosto - Setembro",
                                  "4 - Outubro - Novembro - Dezembro"}));
}

// Each quarter shows whole in the field where the closed choice draws it (the frame and the
// arrow are the style's), the field no wider than the longest quarter unless the choice keeps
// its designed width, and the choice stays inside the dialog.
TEST_F(DialogoQuadro1, EveryQuarterShowsWholeInTheChoice)
{
    TFrmQuadro& d = abre();
    // Measures what the closed combo box can show. The style's edit-field rectangle is taken for
    // the box's own options, and each item's advance width is compared with it.
    QComboBox* escolha = d.cbMesRef;
    QStyleOptionComboBox opcao;
    opcao.initFrom(escolha);
    opcao.frame = escolha->hasFrame();
    opcao.subControls = QStyle::SC_All;
    // QCommonStyle draws the text one pixel in from either side of the field.
    const int campo =
        escolha->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, escolha).width() - 2;
    int maisLargo = 0;
    for (int i = 0; i < escolha->count(); ++i) {
        const int largura = escolha->fontMetrics().horizontalAdvance(escolha->itemText(i));
        EXPECT_GE(campo, largura) << escolha->itemText(i).toStdString();
        maisLargo = std::max(maisLargo, largura);
    }
    // The upper bound is skipped when the box keeps its width of 233 pixels. Otherwise the field
    // may exceed the widest quarter by less than one average character.
    if (escolha->width() != 233) {
        EXPECT_LT(campo, maisLargo + escolha->fontMetrics().averageCharWidth());
    }
    // The box's rectangle, mapped into dialog coordinates, must lie fully inside the dialog.
    EXPECT_TRUE(d.rect().contains(QRect(escolha->mapTo(&d, QPoint(0, 0)), escolha->size())));
}

// Quarter n covers months 3n-2 to 3n of the record's year. For example, 2012 with quarter 4 gives
// 01/10/2012 to 31/12/2012.
TEST_F(DialogoQuadro1, TheQuarterFillsBothDatesOfTheYearOfTheEntityRecord)
{
    const struct {
        QString ano;
        int trimestre;
        QString inicio, fim;
    } casos[] = {
        {"2013", 1, "01/01/2013", "31/03/2013"}, {"2013", 2, "01/04/2013", "30/06/2013"},
        {"2013", 3, "01/07/2013", "30/09/2013"}, {"2013", 4, "01/10/2013", "31/12/2013"},
        {"2012", 1, "01/01/2012", "31/03/2012"}, {"2012", 4, "01/10/2012", "31/12/2012"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.ano + " T" + QString::number(c.trimestre)).toStdString());
        // Rewrites the entity record before each open, so every case reads its own year through a
        // new module.
        db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", c.ano);
        TFrmQuadro& d = abre();
        EXPECT_EQ(d.Exercicio(), c.ano);
        // A fresh dialog shows no quarter and an empty start date, so the dates seen next come
        // from the choice alone.
        EXPECT_EQ(d.cbMesRef->currentIndex(), -1);
        EXPECT_FALSE(d.evDataIni->holdsDate());
        d.cbMesRef->setCurrentIndex(c.trimestre - 1);
        EXPECT_EQ(d.evDataIni->displayText(), c.inicio);
        EXPECT_EQ(d.evDataFim->displayText(), c.fim);
    }
}

// A year of "20x3" cannot give dates. One critical box names the value, the start date typed by
// hand survives, and the end date stays empty.
TEST_F(DialogoQuadro1, AYearThatIsNoNumberFailsTheQuarterAndLeavesTheDates)
{
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "20x3");
    TFrmQuadro& d = abre();
    d.evDataIni->setDate(QDate(2013, 2, 1));
    // Created after the dialog opens, so only messages raised by the quarter choice are counted.
    Mensagens mensagens;
    d.cbMesRef->setCurrentIndex(1);
    ASSERT_EQ(mensagens.vistas.size(), 1u);
    EXPECT_EQ(mensagens.vistas[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(mensagens.vistas[0].text.contains("20x3"));
    EXPECT_EQ(d.evDataIni->date(), QDate(2013, 2, 1));
    EXPECT_FALSE(d.evDataFim->holdsDate());
}

// An entity record whose year is not a year: the dates typed by hand are refused with one
// message that names what the record holds, before the wait window and before table 1's refresh.
TEST_F(DialogoQuadro1, AYearThatIsNotAYearRefusesThePrint)
{
    // Three kinds of year that is not a year. Null and the empty string are both named "um valor
    // vazio"; any other text is quoted as it stands.
    const struct {
        const char* mexer;  // nullptr: Null
        const char* visto;
    } casos[] = {{nullptr, "um valor vazio"}, {"", "um valor vazio"}, {"abc", "'abc'"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mexer ? c.mexer : "Null");
        // A default fbdriver::Value binds SQL NULL for the first case.
        db.exec("UPDATE CADCLI SET MEXER = ?", {c.mexer ? fbdriver::Value(QString::fromUtf8(c.mexer)) : fbdriver::Value()});
        TFrmQuadro& d = abre();
        d.evDataIni->setDate(QDate(2012, 6, 1));
        d.evDataFim->setDate(QDate(2012, 12, 31));
        // Focus is placed on Imprimir first, so the check below proves the refusal moves focus to
        // no date field.
        d.BtnImprimir->setFocus();
        Mensagens mensagens;
        d.BtnImprimirClick();
        EXPECT_EQ(mensagens.textos(),
                  QStringList{QStringLiteral("O cadastro da entidade traz como exercício (campo MEXER) %1, que não é "
                                             "um ano: o campo deve conter o exercício financeiro, com quatro "
                                             "algarismos (por exemplo 2013). Nenhum quadro pode ser gerado até que "
                                             "ele seja corrigido.")
                                  .arg(QString::fromUtf8(c.visto))});
        EXPECT_EQ(mensagens.vistas.at(0).icon, platform::MsgIcon::None);
        // Exactly one message, shown with no wait window up. The empty dataset, the absent report
        // and CODRENUMERO still "antigo" show that nothing after the year check ran.
        EXPECT_EQ(mensagens.comAguarde, std::vector<bool>{false});
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_EQ(d.focusWidget(), d.BtnImprimir);  // no date of the dialog mends it
        EXPECT_EQ(d.dataset(0).recordCount(), 0);
        EXPECT_TRUE(documentos.empty());
        EXPECT_EQ(codrenumero(), "antigo");
    }
}

TEST_F(DialogoQuadro1, WithoutBothDatesItAsksForAnIntervalAndDoesNothingElse)
{
    TFrmQuadro& d = abre();
    for (bool comInicio : {false, true}) {
        // The first pass leaves both dates empty, the second fills only the start. Either way the
        // end is empty, and the focus goes to the start date.
        d.evDataIni->setDate(comInicio ? QDate(2013, 1, 1) : QDate());
        d.evDataFim->setDate(QDate());
        Mensagens mensagens;
        d.BtnImprimirClick();
        EXPECT_EQ(mensagens.textos(), QStringList{"É Necessário Informar um intervalo Válido!"});
        EXPECT_EQ(mensagens.vistas.at(0).icon, platform::MsgIcon::None);
        EXPECT_EQ(mensagens.comAguarde, std::vector<bool>{false});
        EXPECT_EQ(d.focusWidget(), d.evDataIni);
    }
    EXPECT_TRUE(documentos.empty());
    EXPECT_EQ(codrenumero(), "antigo");
}

// Digits are typed over a selected masked edit. Positions left unfilled appear as underscores in
// the message, and the third case fills every position but names no real day.
TEST_F(DialogoQuadro1, AHalfTypedDateIsNamedAndNothingPrints)
{
    TFrmQuadro& d = abre();
    const struct {
        bool noFim;
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {true, "3103201", "Data inválida: 31/03/201_"},  // would read 31/03/2010
        {false, "010113", "Data inválida: 01/01/13__"},   // would read 01/01/1300
        {true, "31022013", "Data inválida: 31/02/2013"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        d.evDataIni->setDate(QDate(2013, 1, 1));
        d.evDataFim->setDate(QDate(2013, 3, 31));
        DateEdit* e = c.noFim ? d.evDataFim : d.evDataIni;
        e->selectAll();
        // Typing while all text is selected replaces it, so only the typed digits remain in the
        // mask.
        QTest::keyClicks(e, QString::fromLatin1(c.digitado));
        platform::MessageRecorder mensagens;
        d.BtnImprimirClick();
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(d.focusWidget(), e);
    }
    EXPECT_TRUE(documentos.empty());
    EXPECT_EQ(codrenumero(), "antigo");

    // The same end date typed in full prints.
    d.evDataIni->setDate(QDate(2013, 1, 1));
    d.evDataFim->selectAll();
    QTest::keyClicks(d.evDataFim, QStringLiteral("31032013"));
    platform::MessageRecorder mensagens;
    d.BtnImprimirClick();
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(documentos.size(), 1u);
}

// The journal's last entry is 15/03/2013. Dates of another year, a start after the end or an
// end past March are refused, with the focus on the date to mend; the others print.
TEST_F(DialogoQuadro1, ThePeriodIsCheckedAgainstTheYearAndTheLastJournalEntry)
{
    TFrmQuadro& d = abre();
    const QString fora = "O período informado (%1 até %2) está fora do exercício de 2013: informe datas entre "
                         "01/01/2013 e 31/12/2013.";
    const QString invertido = "A data inicial informada (%1) é posterior à data final (%2): informe um intervalo válido.";
    // foco is the date that should hold the focus after a refusal. comAguarde tells whether the
    // refusal came from the journal check behind the wait window, or from the dates alone.
    const struct {
        QDate inicio, fim;
        QString mensagem;  // %1, %2: the dates; empty: it prints
        DateEdit* foco;
        bool comAguarde;
    } casos[] = {
        {QDate(2013, 1, 1), QDate(2013, 3, 31), {}, nullptr, false},
        {QDate(2013, 2, 1), QDate(2013, 3, 15), {}, nullptr, false},
        {QDate(2013, 1, 1), QDate(2013, 4, 30), kRecusa, d.evDataFim, true},
        {QDate(2014, 1, 1), QDate(2014, 3, 31), fora, d.evDataIni, false},
        {QDate(2013, 1, 1), QDate(2014, 1, 31), fora, d.evDataFim, false},
        {QDate(2012, 4, 1), QDate(2012, 6, 30), fora, d.evDataIni, false},
        {QDate(2013, 3, 31), QDate(2013, 1, 1), invertido, d.evDataIni, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.inicio.toString(Qt::ISODate) + " " + c.fim.toString(Qt::ISODate)).toStdString());
        // Each case starts with no documents and the revenue row back at "antigo", so a refresh
        // done by an earlier passing case cannot hide a missing one here.
        documentos.clear();
        db.exec("UPDATE RECTAB SET CODRENUMERO = 'antigo'");
        d.evDataIni->setDate(c.inicio);
        d.evDataFim->setDate(c.fim);
        d.BtnImprimir->setFocus();
        Mensagens mensagens;
        d.BtnImprimirClick();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.vistas.empty()) << mensagens.textos().join('|').toStdString();
            ASSERT_EQ(documentos.size(), 1u);
            // The period header keeps two spaces on each side of "até", for example "Período:
            // 01/02/2013  até  15/03/2013".
            EXPECT_EQ(texto(documentos[0], "ppPeriodo"), "Período: " + c.inicio.toString("dd/MM/yyyy") + "  até  "
                                                             + c.fim.toString("dd/MM/yyyy"));
            // The refresh writes the revenue code without its dots: "1112.02.00.00" becomes
            // "1112020000".
            EXPECT_EQ(codrenumero(), "1112020000");
        } else {
            // kRecusa carries no placeholders and is used as it stands. The other two texts get
            // the dates formatted dd/MM/yyyy, start first.
            const QString esperada = c.mensagem.contains("%1")
                                         ? c.mensagem.arg(c.inicio.toString("dd/MM/yyyy"), c.fim.toString("dd/MM/yyyy"))
                                         : c.mensagem;
            EXPECT_EQ(mensagens.textos(), QStringList{esperada});
            // table 1 checks the journal behind the wait window; the dates alone need none
            EXPECT_EQ(mensagens.comAguarde, std::vector<bool>{c.comAguarde});
            EXPECT_EQ(frmAguardeVista, nullptr);
            EXPECT_EQ(d.focusWidget(), c.foco);
            EXPECT_TRUE(documentos.empty());
            EXPECT_EQ(codrenumero(), "antigo");  // the refresh waits for a period that passes
        }
    }
}

// R$1000 sets the generator's divisor to 1000, so the 2500.00 credit prints as 2,50. R$1 prints it
// as 2.500,00. Quarter 1 reaches the SQL as quoted dd.MM.yyyy dates.
TEST_F(DialogoQuadro1, TheUnitReachesTheGeneratorAndTheHeader)
{
    abre();
    imprime(1, {}, true);
    EXPECT_EQ(TEnsinoQ1::DivisorUnidade, 1000);
    imprime(1, {}, false);
    EXPECT_EQ(TEnsinoQ1::DivisorUnidade, 1);
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_EQ(texto(documentos[0], "ppUnidade"), "R$ 1000");
    EXPECT_EQ(texto(documentos[1], "ppUnidade"), "R$ 1");
    EXPECT_THAT(documentos[0].pages[0].texts(), ::testing::Contains("2,50"));  // 2500.00 / 1000
    EXPECT_THAT(documentos[1].pages[0].texts(), ::testing::Contains("2.500,00"));
    EXPECT_EQ(TEnsinoQ1::DataInicialSQL, "'01.01.2013'");
    EXPECT_EQ(TEnsinoQ1::DataFinalSQL, "'31.03.2013'");
}

// An equal record count after the second run shows the dataset is emptied before it is filled
// again. The page texts must also match page for page.
TEST_F(DialogoQuadro1, PrintingTwiceGivesTheSameReportWithoutDoubledRows)
{
    TFrmQuadro& d = abre();
    imprime(1);
    const int linhas = d.dataset(0).recordCount();
    imprime(1);
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_GT(linhas, 0);
    EXPECT_EQ(d.dataset(0).recordCount(), linhas);
    EXPECT_EQ(documentos[1].pageCount(), documentos[0].pageCount());
    for (int p = 0; p < documentos[0].pageCount(); ++p)
        EXPECT_EQ(documentos[1].pages[p].texts(), documentos[0].pages[p].texts());
    for (const report::Document& doc : documentos) {
        EXPECT_EQ(texto(doc, "ppPeriodo"), "Período: 01/01/2013  até  31/03/2013");
        EXPECT_EQ(texto(doc, "ppLabelVersao"), kVersaoTabela1);
        EXPECT_THAT(doc.pages[0].texts(), ::testing::Contains("Receitas de Impostos"));
        EXPECT_THAT(doc.pages[0].texts(), ::testing::Contains("PREFEITURA MUNICIPAL DE TESTE"));
    }
    // After two prints the frame's caption still carries the version suffix once.
    EXPECT_EQ(d.Relatorio().ppLabelVersao().caption(), kVersaoTabela1);
}

// A start after the end is refused, after a print as before one: the last report's period and
// the generator's parameters stay as that print left them.
TEST_F(DialogoQuadro1, AStartAfterTheEndIsRefusedAndLeavesTheLastPrintAlone)
{
    // The first print sets the period and the generator's SQL dates. The refused inverted interval
    // must leave both as they were.
    TFrmQuadro& d = abre();
    imprime(1);
    ASSERT_EQ(documentos.size(), 1u);
    d.evDataIni->setDate(QDate(2013, 6, 1));
    d.evDataFim->setDate(QDate(2013, 3, 31));
    Mensagens mensagens;
    d.BtnImprimirClick();
    EXPECT_EQ(mensagens.textos(), QStringList{"A data inicial informada (01/06/2013) é posterior à data final "
                                              "(31/03/2013): informe um intervalo válido."});
    EXPECT_EQ(documentos.size(), 1u);
    EXPECT_EQ(d.Relatorio().ppPeriodo().caption(), "Período: 01/01/2013  até  31/03/2013");
    EXPECT_EQ(TEnsinoQ1::DataInicialSQL, "'01.01.2013'");
    EXPECT_EQ(d.focusWidget(), d.evDataIni);
}

// Showing the dialog again must not append the version suffix a second time.
TEST_F(DialogoQuadro1, TheVersionStandsOnceHoweverOftenTheDialogShows)
{
    TFrmQuadro& d = abre();
    d.hide();
    d.show();
    EXPECT_EQ(d.Relatorio().ppLabelVersao().caption(), kVersaoTabela1);
}

TEST_F(DialogoQuadro1, AStatementFailingBehindTheWaitWindowLeavesTheDialogUsable)
{
    // Every UPDATE of RECTAB now raises E_RECUSA, so table 1's refresh fails inside the print. The
    // grant lets any user's statement raise the exception.
    db.exec("CREATE EXCEPTION E_RECUSA 'RECTAB bloqueada'");
    db.exec("GRANT USAGE ON EXCEPTION E_RECUSA TO PUBLIC");
    db.exec("CREATE TRIGGER TG_RECTAB FOR RECTAB BEFORE UPDATE AS BEGIN EXCEPTION E_RECUSA; END");
    TFrmQuadro& d = abre();
    const QString periodoAntes = d.Relatorio().ppPeriodo().caption();
    {
        Mensagens mensagens;
        imprime(1);
        ASSERT_EQ(mensagens.vistas.size(), 1u);
        EXPECT_EQ(mensagens.vistas[0].icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(mensagens.vistas[0].text.contains("RECTAB bloqueada")) << mensagens.vistas[0].text.toStdString();
        // One critical box carrying the exception's text, shown only after the wait window closed.
        // The period caption captured before the print is unchanged.
        EXPECT_EQ(mensagens.comAguarde, std::vector<bool>{false});  // gone before the error box
    }
    EXPECT_TRUE(documentos.empty());
    EXPECT_EQ(d.Relatorio().ppPeriodo().caption(), periodoAntes);

    // With the trigger dropped, the same dialog prints, so the failure left it usable.
    db.exec("DROP TRIGGER TG_RECTAB");
    imprime(1);
    EXPECT_EQ(documentos.size(), 1u);
}

// Another user holds a revenue row that the refresh must change: the print waits a bounded
// time, then stops with the table named, and the refresh is undone as a whole.
TEST_F(DialogoQuadro1, ARevenueRowHeldByAnotherUserStopsThePrintWithTheTableNamed)
{
    // A second revenue row, so that a partial refresh would show up as one row changed and the
    // other left alone.
    db.rectab("1112.04.00.00", "Imposto sobre a Renda", QStringLiteral("antigo2"));
    auto outro = outroUsuario(db);
    outro->startTransaction({});
    // The other user's uncommitted update holds a lock on the 1112.04 row until rollback.
    outro->execute("UPDATE RECTAB SET NOMRE = NOMRE WHERE CODRE = '1112.04.00.00'");
    // A lock wait of 1 bounds how long the refresh blocks on the held row before it gives up.
    TFrmQuadro& d = abre(1);
    {
        Mensagens mensagens;
        imprime(1);
        ASSERT_EQ(mensagens.vistas.size(), 1u) << mensagens.textos().join("|").toStdString();
        EXPECT_EQ(mensagens.vistas[0].icon, platform::MsgIcon::Critical);
        EXPECT_THAT(mensagens.vistas[0].text.toStdString(),
                    ::testing::AllOf(::testing::HasSubstr("A tabela RECTAB está bloqueada por outro usuário"),
                                     ::testing::HasSubstr("tente novamente")));
        EXPECT_EQ(mensagens.comAguarde, std::vector<bool>{false});
    }
    EXPECT_TRUE(documentos.empty());
    const fbdriver::ResultSet r = db.query("SELECT CODRENUMERO FROM RECTAB ORDER BY CODRE");
    ASSERT_EQ(r.rows.size(), 2u);
    // The unheld row also keeps "antigo", which shows that the refresh was rolled back as a whole
    // and not row by row.
    EXPECT_EQ(std::get<QString>(r.rows[0][0]).trimmed(), "antigo");  // the row not held is left alone too
    EXPECT_EQ(std::get<QString>(r.rows[1][0]).trimmed(), "antigo2");

    // Rolling back releases the lock, and the next print from the same dialog succeeds.
    outro->rollback();
    imprime(1);
    EXPECT_EQ(documentos.size(), 1u);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(DialogoQuadro1, ADatabaseThatGoesAwayBetweenTwoPrintsIsReportedAndNothingBreaks)
{
    TFrmQuadro& d = abre();
    imprime(1);
    ASSERT_EQ(documentos.size(), 1u);
    // Every other attachment of the database is cut off, the dialog's among them.
    db.exec("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    Mensagens mensagens;
    imprime(1);
    // More than one message may appear, so only the last is checked. It must be critical, name the
    // shutdown and show with no wait window up.
    ASSERT_FALSE(mensagens.vistas.empty());
    EXPECT_EQ(mensagens.vistas.back().icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(mensagens.vistas.back().text.contains("connection shutdown")) << mensagens.textos().join("|");
    EXPECT_EQ(mensagens.comAguarde.back(), false);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(documentos.size(), 1u);
    EXPECT_TRUE(d.isVisible());
}

// Enter prints from wherever the user stands, except on "Sair", which it presses; Escape
// leaves the dialog, but first only closes an open calendar.
TEST_F(DialogoQuadro1, EnterAndEscapeDoWhatTheFocusedControlSays)
{
    // foco picks the control to focus, and may move focus first to set up a history. The fourth
    // case passes over Sair, so Enter must follow the current focus and not the button that last
    // had it.
    const struct {
        const char* nome;
        QWidget* (*foco)(TFrmQuadro&);
        Qt::Key tecla;
        bool imprime;
        bool fecha;
    } casos[] = {
        {"Enter in the end date", [](TFrmQuadro& d) -> QWidget* { return d.evDataFim; }, Qt::Key_Return, true, false},
        {"Enter in the quarter", [](TFrmQuadro& d) -> QWidget* { return d.cbMesRef; }, Qt::Key_Enter, true, false},
        {"Enter on Imprimir", [](TFrmQuadro& d) -> QWidget* { return d.BtnImprimir; }, Qt::Key_Return, true, false},
        {"Enter in the end date after passing Sair",
         [](TFrmQuadro& d) -> QWidget* {
             d.btncancel->setFocus();
             return d.evDataFim;
         },
         Qt::Key_Return, true, false},
        {"Enter on Sair", [](TFrmQuadro& d) -> QWidget* { return d.btncancel; }, Qt::Key_Return, false, true},
        {"Escape in the start date", [](TFrmQuadro& d) -> QWidget* { return d.evDataIni; }, Qt::Key_Escape, false, true},
        {"Escape on Imprimir", [](TFrmQuadro& d) -> QWidget* { return d.BtnImprimir; }, Qt::Key_Escape, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        documentos.clear();
        TFrmQuadro& d = abre();
        // The dialog must be the active window for setFocus to take effect and for key clicks to
        // reach it, which the ASSERT confirms.
        QApplication::setActiveWindow(&d);
        // Quarter 1 fills valid dates, so any key that prints does so without a message.
        d.cbMesRef->setCurrentIndex(0);
        QWidget* alvo = c.foco(d);
        alvo->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), alvo);
        QTest::keyClick(alvo, c.tecla);
        EXPECT_EQ(documentos.size(), c.imprime ? 1u : 0u);
        EXPECT_EQ(d.isVisible(), !c.fecha);
        if (c.fecha) {
            // Leaving through Escape or Sair ends the dialog with the Rejected result.
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
    }
}

TEST_F(DialogoQuadro1, EscapeInAnOpenCalendarClosesOnlyTheCalendar)
{
    TFrmQuadro& d = abre();
    QApplication::setActiveWindow(&d);
    d.evDataFim->setFocus();
    d.evDataFim->showCalendar();
    // The calendar is a popup, so its own top-level window is the one whose visibility is checked.
    QWidget* popup = d.evDataFim->calendar()->window();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(d.evDataFim->calendar(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(documentos.empty());
}

// The user picks a quarter, types other dates, then picks the same quarter again: its dates
// come back. Picking another quarter fills the dates once, not twice.
TEST_F(DialogoQuadro1, ChoosingTheShownQuarterAgainFillsItsDatesAgain)
{
    TFrmQuadro& d = abre();
    d.cbMesRef->setCurrentIndex(0);
    d.evDataIni->setDate(QDate(2013, 2, 1));
    d.evDataFim->setDate(QDate(2013, 2, 28));
    // Pending events from the typed dates are delivered before the re-pick is simulated.
    QCoreApplication::processEvents();
    // Re-picking the current item changes no index, so only activated fires. The dates must come
    // back through that signal alone.
    emit d.cbMesRef->activated(0);
    EXPECT_EQ(d.evDataIni->date(), QDate(2013, 1, 1));
    EXPECT_EQ(d.evDataFim->date(), QDate(2013, 3, 31));

    // A bad year is reported once for a choice that changes the quarter.
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "20x3");
    TFrmQuadro& outro = abre();
    outro.evDataIni->setDate(QDate(2013, 1, 1));
    platform::MessageRecorder mensagens;
    // A real choice of another item gives both an index change and activated. A single message
    // proves the bad year is reported once, not once per signal.
    outro.cbMesRef->setCurrentIndex(1);
    emit outro.cbMesRef->activated(1);
    EXPECT_EQ(mensagens.messages().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(outro.evDataIni->date(), QDate(2013, 1, 1));
}

// Tab walks the dialog in the order the user reads it, and the dialog opens on the quarter.
TEST_F(DialogoQuadro1, TabWalksTheChoicesInReadingOrder)
{
    TFrmQuadro& d = abre();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();
    std::vector<QWidget*> visto{QApplication::focusWidget()};
    // Six tabs visit seven stops, and the last equals the first, which proves the chain wraps back
    // to the quarter. Only one of the unit buttons is a stop.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visto.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visto, (std::vector<QWidget*>{d.cbMesRef, d.evDataIni, d.evDataFim, d.grUnidR1, d.BtnImprimir,
                                            d.btncancel, d.cbMesRef}));
}

// An empty end date's calendar opens on the year of the database, or on the start's month.
TEST_F(DialogoQuadro1, TheCalendarsOpenOnTheFinancialYear)
{
    TFrmQuadro& d = abre();
    const struct {
        DateEdit* edit;
        QDate inicio;
        int ano, mes;
    } casos[] = {{d.evDataIni, {}, 2013, 1}, {d.evDataFim, {}, 2013, 1}, {d.evDataFim, QDate(2013, 4, 1), 2013, 4}};
    for (const auto& c : casos) {
        // Only the start date varies; the end date stays empty from the fresh dialog. A start of
        // 01/04/2013 moves the empty end's calendar to April.
        d.evDataIni->setDate(c.inicio);
        c.edit->showCalendar();
        EXPECT_EQ(c.edit->calendar()->yearShown(), c.ano);
        EXPECT_EQ(c.edit->calendar()->monthShown(), c.mes);
        // Closes the popup so the next case opens its calendar anew.
        c.edit->calendar()->hide();
    }
}

TEST_F(DialogoQuadro1, ItOpensOnTheMiddleOfTheScreen)
{
    TFrmQuadro& d = abre();
    const QPoint meio = QGuiApplication::primaryScreen()->availableGeometry().center();
    // within the few pixels of the window's frame
    EXPECT_LE((d.geometry().center() - meio).manhattanLength(), 6)
        << d.geometry().center().x() << "," << d.geometry().center().y();
}

}  // namespace
