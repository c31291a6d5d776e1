// The main window driven through its handlers, offscreen, on a small year database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/message_service.h"
#include "shell/core/base_dados.h"
#include "shell/ui/acoes.h"
#include "shell/ui/consulta_contas.h"
#include "shell/ui/cor_do_foco.h"
#include "shell/ui/figuras.h"
#include "shell/ui/parametros_dialog.h"
#include "shell/ui/principal_ens2013.h"
#include "support/temp_year_db.h"

namespace {

// Fixture whose SetUp adds a LOG_ESCRITA table and triggers that log each update of CONDIA_TCE and
// CADCLI, so a test can count whether an action wrote to those tables.
class Principal : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec("CREATE TABLE LOG_ESCRITA (TABELA VARCHAR(20))");
        db.exec("GRANT ALL ON LOG_ESCRITA TO PUBLIC");
        // Only AFTER UPDATE triggers are made, so rows inserted while preparing the data are not
        // logged; only updates are.
        db.exec("CREATE TRIGGER TG_ESCRITA_DIARIO FOR CONDIA_TCE AFTER UPDATE AS BEGIN "
                "INSERT INTO LOG_ESCRITA VALUES ('CONDIA_TCE'); END");
        db.exec("CREATE TRIGGER TG_ESCRITA_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN "
                "INSERT INTO LOG_ESCRITA VALUES ('CADCLI'); END");
    }
    void TearDown() override { fecha(); }

    // The window goes before the data module it was built with; dm is nulled before modulo frees
    // it, and the end flag is cleared so that the next test starts without it.
    void fecha()
    {
        janela.reset();
        dm = nullptr;
        modulo.reset();
        // Clears the end request that a wrong token raises (see
        // AWrongTokenAsksTheEndButTheWindowStillSetsItselfUp), which would otherwise carry over.
        shell::esqueceFimSolicitado();
    }

    // The data module and the main window, as the program block makes them.
    void abre(const QStringList& argumentos = {"Quorvel2013", "qz", "", "ana"})
    {
        // dm must point at the module before the window is built, since the window is built
        // against the global data module.
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        janela = std::make_unique<TFrmPrincipalEns2013>(argumentos);
        // The factory swaps the real quadro list for an empty widget named FrmImprime and counts
        // each call, so tests see whether and how often a list was opened.
        janela->setFabricaListaQuadros([this] {
            ++listasCriadas;
            auto* lista = new QWidget;
            lista->setObjectName("FrmImprime");
            return lista;
        });
        janela->show();
    }

    qint64 escritas()
    {
        return std::get<qint64>(db.scalar("SELECT COUNT(*) FROM LOG_ESCRITA"));
    }
    // CONTA of the CONDIA_TCE row for a UG, or the text "null" when the value read is not a
    // string, as for a NULL column.
    QString conta(int ug)
    {
        const fbdriver::Value v = db.scalar("SELECT CONTA FROM CONDIA_TCE WHERE UG = ?", {qint64(ug)});
        const auto* t = std::get_if<QString>(&v);
        return t ? *t : QStringLiteral("null");
    }
    QList<QMdiSubWindow*> filhas() const { return janela->areaMdi()->subWindowList(); }

    // Declared first, db exists before SetUp creates the triggers and is destroyed after janela
    // and modulo.
    TempYearDb db;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TFrmPrincipalEns2013> janela;
    int listasCriadas = 0;
};

TEST_F(Principal, MenuCaptionsStandAsTheSuiteHasThem)
{
    abre();
    // The captions keep their padding spaces exactly, so the comparison includes the leading and
    // trailing blanks.
    EXPECT_EQ(janela->ConfiguraeseParmetros1->title(), "     Configurações e Parâmetros    ");
    EXPECT_EQ(janela->ConfiguraoparaoQuadro21->text(), "     Configuração para o Quadro 2    ");
    EXPECT_EQ(janela->ConsultaparaConferencia1->text(), "  Consulta   ");
    QStringList topo;
    for (QAction* a : janela->menuBar()->actions())
        topo << a->text();
    // The menu bar holds exactly these two top entries, in this order.
    EXPECT_EQ(topo, (QStringList{"     Configurações e Parâmetros    ", "  Consulta   "}));
    EXPECT_EQ(janela->SpeedButton9->text(), "&Demonstrativos");
}

TEST_F(Principal, TheFirstShowFillsTheStatusBarAndTheCaption)
{
    // Without the program's own file in its folder the design caption stays.
    abre();
    // With no program file in the folder, the caption carries no date or version part.
    EXPECT_EQ(janela->windowTitle(), "Módulo de Ensino - {PCASP}");
    EXPECT_EQ(janela->textoPainel(0), "");
    EXPECT_EQ(janela->textoPainel(1), "PREFEITURA MUNICIPAL DE TESTE");
    EXPECT_EQ(janela->textoPainel(2), "Usuário: ana");
    EXPECT_EQ(janela->textoPainel(3), "Versão: " QV_VERSION);
    EXPECT_FALSE(janela->textoPainel(4).isEmpty());
    // VersaoPlanilha is a global filled in on the first show, compared byte for byte.
    EXPECT_EQ(VersaoPlanilha, " - Planilha - Versão 05.08.2013)");
}

// The entity's name shows whole in its panel at the size of a window on a 1024-pixel screen, the
// room coming from the last panel; a name that fits keeps the designed width, and a longer one
// widens the panel by no more than it needs.
TEST_F(Principal, TheStatusBarShowsTheWholeEntityName)
{
    // Three names: one short, one of middle length, and one longer than the designed 300-pixel
    // panel can show.
    const QString nomes[] = {
        "PREFEITURA MUNICIPAL DE TESTE",
        "PREFEITURA MUNICIPAL DE SANTA RITA DO VELMORRA",
        "PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA DE SANTA RITA DO VELMORRA DO SUL",
    };
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        // Each pass writes the entity row before opening, and fecha at the end of the loop lets
        // the next abre build a fresh window.
        db.cadcli(nome, "00.000.000/0001-00", "2013");
        abre();
        janela->resize(1024, 768);
        // Delivers the posted layout events, so the panel widths reflect the resize before they
        // are measured.
        QApplication::sendPostedEvents();
        const auto* painel = janela->statusBar()->findChild<QLabel*>("Panel1");
        ASSERT_NE(painel, nullptr);
        ASSERT_EQ(painel->text(), nome);
        // A framed label sets its text in by half an "x".
        const QFontMetrics medida = painel->fontMetrics();
        // Needed width: half an "x" of inset plus the name's advance; e.g. an "x" 8 pixels wide
        // and a 280-pixel name give 284.
        const int precisa = medida.horizontalAdvance('x') / 2 + medida.horizontalAdvance(nome);
        EXPECT_GE(painel->contentsRect().width(), precisa);
        // The upper bound is the larger of the designed 300 less both frames and the need plus one
        // average character, so a short name keeps the design width and a long one grows by less
        // than a character beyond its need.
        EXPECT_LE(painel->contentsRect().width(),
                  std::max(precisa + medida.averageCharWidth(), 300 - 2 * painel->frameWidth()));
        const auto* ultimo = janela->statusBar()->findChild<QLabel*>("Panel4");
        ASSERT_NE(ultimo, nullptr);
        // The last panel's rightmost pixel meets the bar's content edge, so the room it gave up
        // leaves no gap after it.
        EXPECT_EQ(ultimo->mapTo(janela->statusBar(), QPoint(ultimo->width() - 1, 0)).x(),
                  janela->statusBar()->contentsRect().right());
        EXPECT_GE(ultimo->contentsRect().width(), ultimo->fontMetrics().horizontalAdvance(ultimo->text()));
        fecha();
    }
}

// Restored, at the size a desktop without a window manager gives it, the status bar keeps its
// panels side by side at their widths, each framing its own text, and cuts off at the window's
// edge those that do not fit.
TEST_F(Principal, AtARestoredSizeTheStatusPanelsStandSideBySide)
{
    db.cadcli("PREFEITURA MUNICIPAL DE SANTA RITA DO VELMORRA", "00.000.000/0001-00", "2013");
    abre({"Quorvel2013", "qz", "", "root"});
    // Restored, then set to the size a desktop without a window manager gives; processEvents lets
    // the layout settle.
    janela->showNormal();
    janela->resize(682, 512);
    QApplication::processEvents();
    QStatusBar* barra = janela->statusBar();
    // Designed widths of panels 0 to 4; each panel may be wider, never narrower.
    const int desenho[5] = {127, 300, 150, 120, 50};
    int direitaAnterior = -1;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto* painel = barra->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i));
        ASSERT_NE(painel, nullptr);
        const QRect noBarra(painel->mapTo(barra, QPoint(0, 0)), painel->size());
        EXPECT_GE(painel->width(), desenho[i]);
        EXPECT_GE(painel->contentsRect().width(), painel->fontMetrics().horizontalAdvance(painel->text()));
        if (i > 0) {
            // Each panel starts strictly to the right of the previous panel's right edge, so no
            // two overlap.
            EXPECT_GT(noBarra.left(), direitaAnterior);
        }
        direitaAnterior = noBarra.right();
        // What lies past the bar's end is cut there: the panel's parent draws only within it.
        EXPECT_LE(painel->parentWidget()->mapTo(barra, QPoint(painel->parentWidget()->width() - 1, 0)).x(),
                  barra->contentsRect().right());
    }
    EXPECT_EQ(janela->textoPainel(2), "Usuário: root");
}

TEST_F(Principal, TheCaptionCarriesTheProgramFilesDateToTwoSeconds)
{
    // A program file in the program folder adds its modification date and the version to the
    // caption.
    QFile programa(db.programFolder() + "Quorvel2013");
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write("x");
    programa.flush();
    // The file time is set to an odd second, 14:07:31, while the caption shows 14:07:30: the time
    // is shown to two seconds.
    ASSERT_TRUE(programa.setFileTime(QDateTime(QDate(2013, 8, 5), QTime(14, 7, 31)), QFileDevice::FileModificationTime));
    programa.close();
    abre();
    EXPECT_EQ(janela->windowTitle(),
              "Módulo de Ensino - {PCASP} - Atualizado dia 05/08/2013 14:07:30 - Versão : " QV_VERSION);
}

TEST_F(Principal, DemonstrativosWithoutMissingKeysOnlyCountsAndOpensTheList)
{
    // The date passed last is what TRAVADIARIO reads back in the tests below.
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013", {}, QDate(2013, 6, 30));
    db.descon({.conta = "12345-6"});
    db.tabempresa(2, "AUTARQUIA", "I", "S");
    // Keys present, no audit number, or an incorporated entity: nothing to correct.
    db.journal(JournalRow{.ug = 1, .conta = "12345-6", .contaXml = "12345", .dvcontaXml = "6"});
    db.journal(JournalRow{.ug = 3});
    db.journal(JournalRow{.ug = 2, .contaXml = "12345", .dvcontaXml = "6"});
    // Clears the log so that only updates made by the click are counted.
    db.exec("DELETE FROM LOG_ESCRITA");
    abre();
    janela->SpeedButton9Click();
    EXPECT_EQ(escritas(), 0);
    // UG 2 has CONTA_XML and its check digit but is skipped, so its CONTA stays NULL.
    EXPECT_EQ(conta(2), "null");
    EXPECT_EQ(listasCriadas, 1);
    ASSERT_EQ(filhas().size(), 1);
    EXPECT_TRUE(filhas().front()->isMaximized());
    EXPECT_EQ(filhas().front()->widget()->objectName(), "FrmImprime");
}

// A row missing CONTA gets it from CONTA_XML and DV, "12345" and "6" giving "12345-6" as in
// DESCON; TRAVADIARIO ends at the value it started with.
TEST_F(Principal, DemonstrativosCorrectsMissingKeysBeforeTheList)
{
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013", {}, QDate(2013, 6, 30));
    db.descon({.conta = "12345-6"});
    db.tabempresa(1, "PREFEITURA", "D");
    db.journal(JournalRow{.ug = 1, .contaXml = "12345", .dvcontaXml = "6"});
    abre();
    janela->SpeedButton9Click();
    EXPECT_EQ(conta(1), "12345-6");
    EXPECT_EQ(std::get<QDate>(db.scalar("SELECT TRAVADIARIO FROM CADCLI")), QDate(2013, 6, 30));
    EXPECT_EQ(filhas().size(), 1);
}

TEST_F(Principal, AFailingCorrectionShowsTheDatabaseErrorAndOpensNoList)
{
    db.cadcli("PREFEITURA MUNICIPAL DE TESTE", "00.000.000/0001-00", "2013", {}, QDate(2013, 6, 30));
    db.descon({.conta = "12345-6"});
    db.journal(JournalRow{.ug = 1, .contaXml = "12345", .dvcontaXml = "6"});
    db.exec("CREATE EXCEPTION E_RECUSA 'diario fechado'");
    db.exec("GRANT USAGE ON EXCEPTION E_RECUSA TO PUBLIC");
    // A BEFORE UPDATE trigger that raises E_RECUSA makes every update of CONDIA_TCE fail, so the
    // correction cannot be written.
    db.exec("CREATE TRIGGER TG_FALHA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN EXCEPTION E_RECUSA; END");
    abre();
    platform::MessageRecorder mensagens;
    janela->SpeedButton9Click();
    // Exactly one critical message with the database's text under the application title; no list
    // opens and TRAVADIARIO is unchanged.
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages().front().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(mensagens.messages().front().caption, QString::fromUtf8(shell::kTituloAplicacao));
    EXPECT_TRUE(mensagens.messages().front().text.contains("diario fechado"));
    EXPECT_EQ(listasCriadas, 0);
    EXPECT_TRUE(filhas().isEmpty());
    EXPECT_EQ(std::get<QDate>(db.scalar("SELECT TRAVADIARIO FROM CADCLI")), QDate(2013, 6, 30));
}

TEST_F(Principal, AtMostOneListAndTheExitButtonClosesItBeforeTheWindow)
{
    abre();
    janela->SpeedButton9Click();
    // QPointer turns null when the first subwindow is deleted, so the check below shows that a
    // second click replaces the list.
    QPointer<QMdiSubWindow> primeira = filhas().value(0);
    janela->SpeedButton9Click();
    EXPECT_TRUE(primeira.isNull());  // replaced, not stacked
    ASSERT_EQ(filhas().size(), 1);
    EXPECT_TRUE(filhas().front()->isMaximized());

    // The first click on exit closes the open list and leaves the window up; the second hides the
    // window.
    janela->SpeedButton1Click();
    EXPECT_TRUE(filhas().isEmpty());
    EXPECT_TRUE(janela->isVisible());
    janela->SpeedButton1Click();
    EXPECT_FALSE(janela->isVisible());
}

// White drawings on teal: under the mouse the button's text must still stand out from what is
// painted behind it (a contrast of at least 3 to 1, as for large text), as it does at rest.
TEST_F(Principal, TheExitButtonStaysReadableUnderTheMouse)
{
    abre();
    // Relative luminance: each sRGB channel is linearised, then weighted 0.2126, 0.7152 and
    // 0.0722; white gives 1 and black 0.
    auto luminancia = [](QColor c) {
        auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    for (QToolButton* botao : {janela->SpeedButton1, janela->findChild<QToolButton*>("SpeedButton9")}) {
        ASSERT_NE(botao, nullptr);
        for (const bool sobre : {false, true}) {
            SCOPED_TRACE(botao->objectName().toStdString() + (sobre ? " under the mouse" : " at rest"));
            // Setting WA_UnderMouse directly paints the hover state without moving a real pointer
            // offscreen.
            botao->setAttribute(Qt::WA_UnderMouse, sobre);
            // Grabbed from the window, so that the panel behind the button is painted too.
            const QImage imagem =
                janela->grab(QRect(botao->mapTo(janela.get(), QPoint(0, 0)), botao->size())).toImage();
            // The caption's band: its lightest pixels are the text, its commonest colour the
            // background.
            const QRect faixa(0, imagem.height() - 20, imagem.width(), 16);
            double texto = 0;
            std::map<QRgb, int> cores;
            for (int y = faixa.top(); y <= faixa.bottom(); ++y)
                for (int x = faixa.left(); x <= faixa.right(); ++x) {
                    texto = std::max(texto, luminancia(imagem.pixelColor(x, y)));
                    ++cores[imagem.pixel(x, y)];
                }
            // The background is the pixel value seen most often in the band, and the text is the
            // band's brightest luminance.
            const auto fundo = std::max_element(cores.begin(), cores.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
            const double l = luminancia(QColor::fromRgb(fundo->first));
            // Contrast ratio (L1+0.05)/(L2+0.05); e.g. white text (1.0) on a background of 0.2
            // gives 1.05/0.25 = 4.2, which passes.
            EXPECT_GE((texto + 0.05) / (l + 0.05), 3.0) << "text " << texto << " background " << l;
        }
    }
}

TEST_F(Principal, AWrongTokenAsksTheEndButTheWindowStillSetsItselfUp)
{
    platform::MessageRecorder mensagens;
    // The upper-case "QZ" differs from the accepted "qz", so the end is requested and the message
    // shown, yet the status panels are still filled.
    abre({"Quorvel2013", "QZ", "", "ana"});
    EXPECT_TRUE(shell::fimSolicitado());
    EXPECT_EQ(mensagens.texts(), QStringList{"Este programa só pode ser executado pelo Módulo Principal !"});
    EXPECT_EQ(janela->textoPainel(2), "Usuário: ana");
    // Drops the queued calls posted to the application object, so nothing requested here runs
    // during a later test.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
}

TEST_F(Principal, TheMenuOpensTheParametersDialogAndTheInquiryModally)
{
    abre();
    QStringList abertas;
    QTimer resposta;
    // The timer is repeating with a zero interval, so it fires inside each modal dialog's own
    // event loop and answers whichever one is active.
    QObject::connect(&resposta, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* parametros = qobject_cast<TfrmParamentros*>(modal)) {
            abertas << "TfrmParamentros";
            parametros->Button1->click();
        } else if (auto* consulta = qobject_cast<TFrmConsultaContas*>(modal)) {
            abertas << "TFrmConsultaContas";
            consulta->reject();
        }
    });
    resposta.start(0);
    janela->ConfiguraoparaoQuadro21->trigger();
    janela->ConsultaparaConferencia1->trigger();
    EXPECT_EQ(abertas, (QStringList{"TfrmParamentros", "TFrmConsultaContas"}));
    // Both dialogs clear their globals when destroyed after closing, so neither pointer outlives
    // its dialog.
    EXPECT_EQ(frmParamentros, nullptr);  // destroyed once closed
    EXPECT_EQ(FrmConsultaContas, nullptr);
}

// An error no action caught: the application object shows it and the program goes on.
class Falha : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw platform::AppError("falha sem tratamento");
        return QObject::event(e);
    }
};

TEST(ErroPadrao, AnErrorNoActionCaughtReachesTheErrorBox)
{
    platform::MessageRecorder mensagens;
    Falha alvo;
    QEvent evento(QEvent::User);
    // The exception leaves event() before it can return, so sendEvent gives false and the
    // application object reports the error as one critical message.
    EXPECT_FALSE(QCoreApplication::sendEvent(&alvo, &evento));
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages()[0].text, "falha sem tratamento");
    EXPECT_EQ(mensagens.messages()[0].caption, QString::fromUtf8(shell::kTituloAplicacao));
    EXPECT_EQ(mensagens.messages()[0].icon, platform::MsgIcon::Critical);
}

TEST(CorDoFoco, TheFocusedInputGetsMoneyGreenAndGivesItBack)
{
    CorDoFoco cor;
    QWidget janela;
    auto* edit = new QLineEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    auto* botao = new QPushButton(&janela);
    const QColor original = edit->palette().color(QPalette::Base);
    ASSERT_NE(original, figuras::kMoneyGreen);

    // focoMudou(old, new): the new input control gets the kMoneyGreen base and the old one gets
    // its own colour back.
    cor.focoMudou(nullptr, edit);
    EXPECT_EQ(edit->palette().color(QPalette::Base), figuras::kMoneyGreen);
    cor.focoMudou(edit, outro);
    EXPECT_EQ(edit->palette().color(QPalette::Base), original);
    EXPECT_EQ(outro->palette().color(QPalette::Base), figuras::kMoneyGreen);
    cor.focoMudou(outro, botao);  // a button is no input control
    EXPECT_EQ(outro->palette().color(QPalette::Base), original);
    // A button is not an input control, so its palette is left alone.
    EXPECT_NE(botao->palette().color(QPalette::Button), figuras::kMoneyGreen);
    // Giving the colour back leaves no explicitly set palette on the widget, so it again follows
    // the palette it inherits.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetPalette));
}

}  // namespace
