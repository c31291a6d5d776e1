/*
 * Paints the wait window's background and hourglass, the search and calendar glyphs, and supplies
 * a font with fallbacks, all at run time. Each picture gets a fresh pixmap and a QPainter local to
 * its function; the icons start transparent, while the wait background is filled edge to edge.
 */
#include "shell/ui/desenhos.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace desenhos {

namespace {

const QColor kTeal(0, 123, 123);
const QColor kMoneyGreen(192, 220, 192);

QPixmap transparente(int w, int h)
{
    QPixmap pix(w, h);
    pix.fill(Qt::transparent);
    return pix;
}

}  // namespace

QFont tahoma(int pixels, bool bold)
{
    // Where Tahoma is not installed, a face of about its width keeps the design's columns
    // readable.
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QPixmap fundoAguarde()
{
    QPixmap pix(400, 105);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, pix.height());
    g.setColorAt(0.0, kMoneyGreen.lighter(112));
    g.setColorAt(1.0, kMoneyGreen.darker(108));
    p.fillRect(pix.rect(), g);
    p.setPen(kTeal);
    // The frame stops six pixels above the bottom, leaving a strip of gradient below it; the -1
    // keeps the right and bottom edges inside the pixmap.
    p.drawRect(pix.rect().adjusted(0, 0, -1, -6));
    return pix;
}

QPixmap ampulheta()
{
    QPixmap pix = transparente(76, 77);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTeal, 3));
    p.drawLine(22, 12, 54, 12);
    p.drawLine(22, 65, 54, 65);
    QPainterPath vidro;
    vidro.moveTo(26, 14);
    vidro.lineTo(50, 14);
    vidro.lineTo(40, 38);
    vidro.lineTo(50, 63);
    vidro.lineTo(26, 63);
    // The glass is two triangles meeting at the waist, y 38, traced as one closed outline.
    vidro.lineTo(36, 38);
    vidro.closeSubpath();
    p.setPen(QPen(kTeal, 2));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(vidro);
    QPainterPath areia;
    // The sand is a small triangle in the lower bulb, resting just above the glass's base at y 63.
    areia.moveTo(30, 62);
    areia.lineTo(46, 62);
    areia.lineTo(38, 50);
    areia.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 60));
    p.drawPath(areia);
    return pix;
}

QIcon lupa()
{
    QPixmap pix = transparente(18, 18);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTeal, 2));
    p.setBrush(QColor(220, 240, 240));
    p.drawEllipse(QRectF(2, 2, 10, 10));
    p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 11.5), QPointF(16, 16));
    return QIcon(pix);
}

QIcon calendario()
{
    QPixmap pix = transparente(16, 16);
    QPainter p(&pix);
    p.setPen(kTeal);
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(1, 2, 14, 4, kTeal);
    p.setPen(Qt::darkGray);
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.drawPoint(x, y);
    return QIcon(pix);
}

}  // namespace desenhos
