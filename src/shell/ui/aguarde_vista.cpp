#include "shell/ui/aguarde_vista.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

TfrmAguardeVista* frmAguardeVista = nullptr;

namespace {

const QColor kMoneyGreen(192, 220, 192);

QPixmap fundo()
{
    QPixmap pix(400, 105);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, pix.height());
    g.setColorAt(0.0, kMoneyGreen.lighter(112));
    g.setColorAt(1.0, kMoneyGreen.darker(108));
    p.fillRect(pix.rect(), g);
    p.setPen(QColor(0, 123, 123));
    p.drawRect(pix.rect().adjusted(0, 0, -1, -6));
    return pix;
}

// A small hourglass in the suite's teal.
QPixmap ampulheta()
{
    QPixmap pix(76, 77);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor teal(0, 123, 123);
    p.setPen(QPen(teal, 3));
    p.drawLine(22, 12, 54, 12);
    p.drawLine(22, 65, 54, 65);
    QPainterPath vidro;
    vidro.moveTo(26, 14);
    vidro.lineTo(50, 14);
    vidro.lineTo(40, 38);
    vidro.lineTo(50, 63);
    vidro.lineTo(26, 63);
    vidro.lineTo(36, 38);
    vidro.closeSubpath();
    p.setPen(QPen(teal, 2));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(vidro);
    QPainterPath areia;
    areia.moveTo(30, 62);
    areia.lineTo(46, 62);
    areia.lineTo(38, 50);
    areia.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 60));
    p.drawPath(areia);
    return pix;
}

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMoneyGreen);
    setPalette(pal);

    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, 400, 105);
    Img->setPixmap(fundo());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 12, 76, 77);
    Image1->setScaledContents(true);
    Image1->setPixmap(ampulheta());

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(8, 35, 384, 19);
    lblCaption->setAlignment(Qt::AlignCenter);
    QFont titulo(QStringLiteral("Tahoma"));
    titulo.setPixelSize(16);
    titulo.setBold(true);
    lblCaption->setFont(titulo);

    Lmens1 = new QLabel(QStringLiteral("..."), this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setGeometry(81, 56, 298, 17);
    Lmens1->setFont(QFont(QStringLiteral("MS Sans Serif")));

    for (QLabel* l : {lblCaption, Lmens1}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(lp);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    hide();  // gives the cursor back whatever ends the work
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

void TfrmAguardeVista::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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

WaitWindowScope::WaitWindowScope() : window_(new TfrmAguardeVista)
{
    frmAguardeVista = window_;
    window_->show();
    window_->Img->repaint();
}

WaitWindowScope::~WaitWindowScope()
{
    delete window_;
}
