/*
 * Builds the fixed-size wait window and ties the busy cursor to its visibility. Showing it sets an
 * override cursor once, and hiding it restores that cursor. The destructor hides the window, so
 * the cursor comes back however the work ends. WaitWindowScope creates and shows the window,
 * publishes it through frmAguardeVista, and on destruction deletes it and hands activation back to
 * the window that had it.
 */
#include "shell/ui/aguarde_vista.h"

#include "shell/ui/desenhos.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TfrmAguardeVista* frmAguardeVista = nullptr;

namespace {

const QColor kMoneyGreen(192, 220, 192);

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus)
{
    // It takes no keys: the window that started the work keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMoneyGreen);
    setPalette(pal);

    // Created first, so the labels created after it are stacked above this backdrop.
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, 400, 105);
    Img->setPixmap(desenhos::fundoAguarde());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 12, 76, 77);
    Image1->setScaledContents(true);
    Image1->setPixmap(desenhos::ampulheta());

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(8, 35, 384, 19);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setFont(desenhos::tahoma(16, true));

    Lmens1 = new QLabel(QStringLiteral("..."), this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setGeometry(81, 56, 298, 17);
    Lmens1->setFont(QFont(QStringLiteral("MS Sans Serif")));

    // Black text on translucent label backgrounds lets the backdrop picture show behind the
    // captions.
    for (QLabel* l : {lblCaption, Lmens1}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(lp);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }

    // Centred on the primary screen's available area; without a screen it stays where it was
    // placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    hide();  // gives the cursor back whatever ends the work
    // Clears the global only while it still points here, so a newer window is not forgotten.
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

void TfrmAguardeVista::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // setOverrideCursor stacks, so the flag keeps each push paired with exactly one restore in
    // hideEvent, even when the window is shown twice.
    if (!cursorOcupado_) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        cursorOcupado_ = true;
    }
    // Draw the window before the caller blocks the thread; user input waits, so nothing
    // can re-enter the handler that is doing the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardeVista::hideEvent(QHideEvent* event)
{
    if (cursorOcupado_) {
        QGuiApplication::restoreOverrideCursor();
        cursorOcupado_ = false;
    }
    QWidget::hideEvent(event);
}

WaitWindowScope::WaitWindowScope()
    : ativa_(QApplication::activeWindow()), window_(new TfrmAguardeVista)
{
    // Published before show, so code run by the event processing in showEvent already finds the
    // window.
    frmAguardeVista = window_;
    window_->show();
    // Repainted at once, so the backdrop is drawn before the caller's work blocks the thread.
    window_->Img->repaint();
}

WaitWindowScope::~WaitWindowScope()
{
    // The window's destructor hides it, restoring the cursor, and clears frmAguardeVista.
    delete window_;
    // Where the platform activated the wait window anyway, give activation back.
    if (ativa_ && QApplication::activeWindow() != ativa_)
        ativa_->activateWindow();
}
