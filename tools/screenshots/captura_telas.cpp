// Starts the program as the suite does and walks the road of one request, saving a picture of
// the screen at each stop: the main window, the table list, table 1's dialog and its preview.
// The preview's PDF export is saved beside them.
//
//   captura-telas OUTPUT-FOLDER [launch arguments...]
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

#include "aplicacao_ensino.h"
#include "platform/files.h"
#include "programa.h"
#include "report/export.h"
#include "report/preview_window.h"
#include "shell/ui/principal_ens2013.h"
#include "tables/dialogo_quadro.h"
#include "tables/lista_quadros.h"

#include <QComboBox>

namespace {

QString pasta;

void depois(int ms, std::function<void()> passo)
{
    QTimer::singleShot(ms, qApp, std::move(passo));
}

void fotografa(const QString& nome)
{
    const QString arquivo = QDir(pasta).filePath(nome);
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(arquivo);
    std::fprintf(stderr, "captura-telas: %s %s\n", qPrintable(arquivo), ok ? "" : "(não gravado)");
}

// No window manager runs under Xvfb: a maximised window is made as large as the screen here.
void ocupaTela(QWidget* w)
{
    w->setGeometry(QGuiApplication::primaryScreen()->geometry());
}

template <class T>
T* janelaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

void preview()
{
    auto* janela = janelaAberta<report::PreviewWindow>();
    if (!janela) {
        std::fprintf(stderr, "captura-telas: the preview did not open\n");
        return;
    }
    ocupaTela(janela);
    depois(1200, [janela] {
        fotografa(QStringLiteral("preview-quadro1.png"));
        janela->exportTo(report::ExportFormat::Pdf, QDir(pasta).filePath(QStringLiteral("quadro1.pdf")));
        janela->close();
    });
}

void dialogo()
{
    auto* d = janelaAberta<TFrmQuadro>();
    if (!d) {
        std::fprintf(stderr, "captura-telas: table 1's dialog did not open\n");
        return;
    }
    d->cbMesRef->setCurrentIndex(0);
    depois(500, [d] {
        fotografa(QStringLiteral("dialogo-quadro1.png"));
        depois(300, preview);
        d->BtnImprimirClick();  // returns when the preview closes
        d->reject();
        depois(300, [] {
            if (FrmPrincipalEns2013)
                FrmPrincipalEns2013->close();
        });
    });
}

void principal()
{
    if (!FrmPrincipalEns2013)
        return;
    ocupaTela(FrmPrincipalEns2013);
    depois(800, [] {
        fotografa(QStringLiteral("principal.png"));
        FrmPrincipalEns2013->SpeedButton9Click();
        depois(800, [] {
            fotografa(QStringLiteral("lista-quadros.png"));
            if (!FrmImprime)
                return;
            depois(300, dialogo);
            FrmImprime->ListView1->setCurrentItem(FrmImprime->ListView1->topLevelItem(0));
            FrmImprime->ListView1Click();  // returns when the dialog closes
        });
    });
}

}  // namespace

int main(int argc, char** argv)
{
    AplicacaoEnsino app(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() < 2) {
        std::fprintf(stderr, "usage: captura-telas OUTPUT-FOLDER [launch arguments...]\n");
        return 2;
    }
    pasta = argumentos.takeAt(1);
    QDir().mkpath(pasta);
    depois(1000, principal);
    return ExecutaPrograma(argumentos);
}
