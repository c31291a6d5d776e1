// The table list: its rows as the suite has them, and the dialog each row opens.
#include <gtest/gtest.h>

#include "platform/qt_printers.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "generators/execucao_quadro.h"
#include "platform/app_error.h"
#include "platform/desktop_sandbox.h"
#include "platform/message_service.h"
#include "shell/core/titulo_aplicacao.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"
#include "tables/quadros.h"

namespace {

QStringList linha(const QTreeWidget* lista, int i)
{
    const QTreeWidgetItem* item = lista->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2)};
}

// Clicks a row the way the user does: select it, then the list's click handler.
void clica(TFrmImprime& lista, int i)
{
    lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(i));
    lista.ListView1Click();
}

TEST(ListaQuadros, TheTenRowsStandAsTheSuiteHasThemAndNoneIsTicked)
{
    TFrmImprime lista;
    EXPECT_EQ(lista.windowTitle(), "Relação de Quadros do Ensino");
    const QTreeWidgetItem* cabecalho = lista.ListView1->headerItem();
    EXPECT_EQ((QStringList{cabecalho->text(0), cabecalho->text(1), cabecalho->text(2)}),
              (QStringList{"Nº", "QUADRO", "DEMONSTRATIVO"}));
    EXPECT_EQ(lista.ListView1->columnWidth(0), 60);
    EXPECT_EQ(lista.ListView1->columnWidth(1), 90);
    EXPECT_EQ(lista.ListView1->columnWidth(2), 520);
    const QStringList esperado[] = {
        {"01", "QUADRO 1", "RECEITAS DE IMPOSTOS"},
        {"02", "QUADRO 2", "RECEITAS VINCULADAS"},
        {"03", "QUADRO 3", "DESPESAS ORÇAMENTÁRIAS"},
        {"04", "QUADRO 4", "MOVIMENTAÇÃO FINANCEIRA DA EDUCAÇÃO"},
        {"05", "QUADRO 5", "APLICAÇÕES COM RECURSOS DO FUNDEB"},
        {"06", "QUADRO 5.1", "DESPESAS COM RECURSOS DO FUNDEF"},
        {"07", "QUAQRO 6", "APLICAÇÕES COM RECURSOS PRÓPRIOS"},
        {"08", "QUADRO 7", "APLICAÇÕES COM RECURSOS VINCULADOS"},
        {"09", "QUADRO 8", "CÁLCULO ESTIMADO DO REPASSE DECENDIAL"},
        {"10", "QUADRO 9", "RESUMO DA APLICAÇÃO EM EDUCAÇÃO"},
    };
    ASSERT_EQ(lista.ListView1->topLevelItemCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(linha(lista.ListView1, i), esperado[i]);
        EXPECT_EQ(lista.ListView1->topLevelItem(i)->checkState(0), Qt::Unchecked);
        // The first row opens current and selected: Enter opens it.
        EXPECT_EQ(lista.ListView1->topLevelItem(i)->isSelected(), i == 0);
    }
    EXPECT_EQ(lista.ListView1->currentItem(), lista.ListView1->topLevelItem(0));
    EXPECT_EQ(FrmImprime, &lista);
}

TEST(ListaQuadros, ARowOpensItsDialogByPositionAndStaysTicked)
{
    TFrmImprime lista;
    std::vector<int> pedidas;
    QStringList mostradas;
    lista.setFabricaDialogo([&](int i) {
        pedidas.push_back(i);
        auto* d = new QDialog;
        d->setObjectName(tables::Quadros()[size_t(i)].dialogo.nome);
        return d;
    });
    // Each modal dialog is answered as soon as it shows.
    QTimer resposta;
    QObject::connect(&resposta, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            mostradas << d->objectName();
            d->reject();
        }
    });
    resposta.start(0);

    clica(lista, 5);
    clica(lista, 6);
    clica(lista, 6);  // a new dialog each time
    EXPECT_EQ(pedidas, (std::vector<int>{5, 6, 6}));
    EXPECT_EQ(mostradas, (QStringList{"FrmQuadro51", "FrmQuadro6", "FrmQuadro6"}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lista.ListView1->topLevelItem(i)->checkState(0), i == 5 || i == 6 ? Qt::Checked : Qt::Unchecked);
    // the dialogs are freed once closed
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "FrmQuadro6");
}

// A current row that is not selected (the user deselected it) opens nothing.
TEST(ListaQuadros, AClickWithoutSelectedRowDoesNothing)
{
    TFrmImprime lista;
    int pedidas = 0;
    lista.setFabricaDialogo([&](int) { ++pedidas; return nullptr; });
    lista.ListView1->clearSelection();
    ASSERT_NE(lista.ListView1->currentItem(), nullptr);
    lista.ListView1Click();
    EXPECT_EQ(pedidas, 0);
    EXPECT_EQ(lista.ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

// The list and the print run know the same tables in the same order, and each report reads
// no more datasets than the print run fills for it: a description without its run would leave a
// row whose dialog cannot open, or a report reading past its datasets.
TEST(ListaQuadros, EveryRowHasItsPrintRun)
{
    const auto& quadros = tables::Quadros();
    ASSERT_EQ(quadros.size(), size_t(TFrmImprime().ListView1->topLevelItemCount()));
    ASSERT_EQ(QuadrosRegistrados().size(), qsizetype(quadros.size()));
    for (size_t i = 0; i < quadros.size(); ++i) {
        EXPECT_EQ(quadros[i].id, QuadrosRegistrados()[qsizetype(i)]);
        const QuadroRegistrado* execucao = ProcuraQuadro(quadros[i].id);
        ASSERT_NE(execucao, nullptr) << quadros[i].id.toStdString();
        EXPECT_EQ(qsizetype(quadros[i].fabrica.conjuntos), execucao->datasets.size()) << quadros[i].id.toStdString();
    }
}

// A description whose id the print run does not know is refused as an unknown table.
TEST(ListaQuadros, ADialogWithoutPrintRunIsRefusedAsAnUnknownTable)
{
    tables::DescricaoQuadro descricao = tables::Quadros().front();
    descricao.id = "10";
    try {
        TFrmQuadro dialogo(descricao);
        ADD_FAILURE() << "the dialog opened";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message(), "Quadro desconhecido: 10");
    }
}

TEST(ListaQuadros, TheLinkPointsAtTheCourtsWorksheet)
{
    TFrmImprime lista;
    EXPECT_TRUE(TFrmImprime::enderecoPlanilha().endsWith(
        "/sites/default/files/demonstrativos_-_ensino_-__2013_-_versao_05.08.2013.xls"));
    EXPECT_TRUE(TFrmImprime::enderecoPlanilha().startsWith("http"));
    EXPECT_TRUE(lista.RzURLLabel1->text().contains(
        "Clique aqui para fazer download da Planilha disponibilizada no site da AUDESP [Versão 05.08.2013.xls]"));
}

// A desktop whose xdg-open has no browser to start: the link shows the address for the user to
// open by hand instead of nothing; with one, the browser gets the address and nothing is shown.
TEST(ListaQuadros, TheLinkOpensTheBrowserOrShowsTheAddress)
{
    for (const bool comNavegador : {false, true}) {
        SCOPED_TRACE(comNavegador ? "browser" : "no browser");
        DesktopSandbox desktop;
        desktop.fakeProgram("xdg-open");
        if (comNavegador) {
            desktop.writeFile("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=nav.desktop\n");
            desktop.writeFile("data/applications/nav.desktop", "[Desktop Entry]\nType=Application\nExec=nav %u\n");
        }
        TFrmImprime lista;
        platform::MessageRecorder mensagens;
        emit lista.RzURLLabel1->linkActivated(TFrmImprime::enderecoPlanilha());
        if (comNavegador) {
            EXPECT_TRUE(mensagens.messages().empty());
            EXPECT_EQ(desktop.argumentsOf("xdg-open"), QStringList{TFrmImprime::enderecoPlanilha()});
            continue;
        }
        ASSERT_EQ(mensagens.messages().size(), 1u);
        EXPECT_EQ(mensagens.messages()[0].text,
                  "Não foi possível abrir o navegador. Abra o endereço abaixo manualmente:\r"
                      + TFrmImprime::enderecoPlanilha());
        EXPECT_EQ(mensagens.messages()[0].caption, QString::fromUtf8(shell::kTituloAplicacao));
    }
}

TEST(ListaQuadros, HelpWithoutTheHelpFileSaysSo)
{
    TFrmImprime lista;
    platform::MessageRecorder mensagens;
    lista.spHelp->click();
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages()[0].caption, "Arquivo de Ajuda");
    EXPECT_TRUE(mensagens.messages()[0].text.contains("ZOLV_HELP_ENSINO.chm"));
}

// Maximised in the main window's area at the widths a restored or narrow window leaves it, the
// help button stays whole in sight; the link gives up its room.
TEST(ListaQuadros, TheHelpButtonStaysInSightAtAnyWidth)
{
    for (int largura : {700, 555, 420, 250}) {
        SCOPED_TRACE(largura);
        QMdiArea area;
        area.resize(largura, 400);
        area.show();
        QMdiSubWindow* janela = area.addSubWindow(new TFrmImprime);
        janela->showMaximized();
        QApplication::processEvents();
        auto* lista = qobject_cast<TFrmImprime*>(janela->widget());
        ASSERT_NE(lista, nullptr);
        const QRect ajuda(lista->spHelp->mapTo(area.viewport(), QPoint(0, 0)), lista->spHelp->size());
        EXPECT_TRUE(area.viewport()->rect().contains(ajuda))
            << "help button at " << ajuda.x() << "," << ajuda.y() << " in a viewport " << area.viewport()->width();
        EXPECT_EQ(lista->spHelp->size(), QSize(41, 41));
        EXPECT_LT(lista->RzURLLabel1->geometry().right(), lista->spHelp->geometry().left());
    }
}

TEST(ListaQuadros, DestroyingTheListForgetsIt)
{
    {
        TFrmImprime lista;
        EXPECT_EQ(FrmImprime, &lista);
    }
    EXPECT_EQ(FrmImprime, nullptr);
}

// The list as it opens, worked from the keyboard alone: Enter opens the first row, which has
// the focus; the arrows move to another.
TEST(ListaQuadros, EnterOpensTheRowThatHasTheFocusFromTheStart)
{
    TFrmImprime lista;
    std::vector<int> pedidas;
    lista.setFabricaDialogo([&](int i) {
        pedidas.push_back(i);
        return new QDialog;
    });
    QTimer resposta;
    QObject::connect(&resposta, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    resposta.start(0);
    lista.show();
    lista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    ASSERT_EQ(QApplication::focusWidget(), lista.ListView1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The offscreen platform gives the window no focus back once the dialog has closed.
    QTest::keyClick(lista.ListView1, Qt::Key_Down);
    QTest::keyClick(lista.ListView1, Qt::Key_Enter);
    lista.ListView1->setCurrentItem(lista.ListView1->topLevelItem(3));
    QTest::keyClick(lista.ListView1, Qt::Key_Return);
    EXPECT_EQ(pedidas, (std::vector<int>{0, 1, 3}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lista.ListView1->topLevelItem(i)->checkState(0), i <= 1 || i == 3 ? Qt::Checked : Qt::Unchecked);
}

}  // namespace
