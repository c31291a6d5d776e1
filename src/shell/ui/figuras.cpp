/*
 * Draws the program's banner, buttons and icons with QPainter instead of image files. Two shape
 * helpers, an open book and a sheet with grid and bars, derive every coordinate and stroke width
 * from the rectangle they receive, so one drawing serves the banner, the program icon and the
 * table pictures. Icons built through iconeDeDesenho() carry the same drawing at 16, 24 and 32
 * pixels, and the exit button has a separate pressed picture shifted by one pixel.
 */
#include "shell/ui/figuras.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace figuras {
namespace {

QPixmap transparente(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// An open book: two pages meeting at the spine, the emblem of the education module.
void desenhaLivro(QPainter& p, const QRectF& r, const QColor& folha, const QColor& traco)
{
    const qreal meio = r.center().x();
    QPainterPath esquerda;
    // The left page leaves the spine 18% below the top, curves up to the outer edge, runs down it
    // and curves back to the spine's bottom; all points are fractions of r, so the book scales
    // with it.
    esquerda.moveTo(meio, r.top() + r.height() * 0.18);
    esquerda.cubicTo(meio - r.width() * 0.18, r.top(), meio - r.width() * 0.38, r.top(),
                     r.left(), r.top() + r.height() * 0.10);
    esquerda.lineTo(r.left(), r.bottom() - r.height() * 0.08);
    esquerda.cubicTo(meio - r.width() * 0.38, r.bottom() - r.height() * 0.18,
                     meio - r.width() * 0.18, r.bottom() - r.height() * 0.18, meio, r.bottom());
    esquerda.closeSubpath();
    // The right page is the left one mirrored about the spine: x becomes 2 * meio - x.
    QTransform espelho;
    espelho.translate(2 * meio, 0);
    espelho.scale(-1, 1);
    const QPainterPath direita = espelho.map(esquerda);

    // Pen widths follow the rectangle but never fall below one pixel: 40 wide or less gives 1.0,
    // 80 wide gives 2.0.
    p.setPen(QPen(traco, qMax<qreal>(1.0, r.width() / 40.0)));
    p.setBrush(folha);
    p.drawPath(esquerda);
    p.drawPath(direita);
    // lines of text on each page
    p.setPen(QPen(traco, qMax<qreal>(1.0, r.width() / 60.0)));
    for (int i = 1; i <= 3; ++i) {
        // The three lines sit at 42%, 59% and 76% of the height, each dropping 3% toward the spine
        // on both pages.
        const qreal y = r.top() + r.height() * (0.25 + 0.17 * i);
        p.drawLine(QPointF(r.left() + r.width() * 0.08, y), QPointF(meio - r.width() * 0.08, y + r.height() * 0.03));
        p.drawLine(QPointF(meio + r.width() * 0.08, y + r.height() * 0.03), QPointF(r.right() - r.width() * 0.08, y));
    }
}

// A small sheet with a table grid and a bar chart: a statutory table.
void desenhaQuadro(QPainter& p, const QRectF& r, const QColor& folha, const QColor& traco,
                   const QColor& barra)
{
    p.setPen(QPen(traco, qMax<qreal>(1.0, r.width() / 24.0)));
    p.setBrush(folha);
    p.drawRoundedRect(r, r.width() * 0.08, r.width() * 0.08);
    // A 16% margin on every side leaves the inner area for three rules at its quarters and one
    // vertical rule at 45% of its width.
    const qreal m = r.width() * 0.16;
    const QRectF dentro = r.adjusted(m, m, -m, -m);
    p.setPen(QPen(traco, qMax<qreal>(1.0, r.width() / 40.0)));
    for (int i = 1; i < 4; ++i) {
        const qreal y = dentro.top() + dentro.height() * i / 4.0;
        p.drawLine(QPointF(dentro.left(), y), QPointF(dentro.right(), y));
    }
    p.drawLine(QPointF(dentro.left() + dentro.width() * 0.45, dentro.top()),
               QPointF(dentro.left() + dentro.width() * 0.45, dentro.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(barra);
    const qreal base = dentro.bottom();
    const qreal largura = dentro.width() * 0.12;
    const qreal alturas[] = {0.35, 0.6, 0.85};
    for (int i = 0; i < 3; ++i) {
        // The bars start at 55%, 70% and 85% of the inner width, each 12% wide and rising from the
        // inner bottom by 35%, 60% and 85% of its height.
        const qreal x = dentro.left() + dentro.width() * (0.55 + 0.15 * i);
        p.drawRect(QRectF(x, base - dentro.height() * alturas[i], largura, dentro.height() * alturas[i]));
    }
}

QPixmap figuraQuadro(int lado, const QRectF& folha, const QColor& traco)
{
    QPixmap pm = transparente(lado, lado);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    desenhaQuadro(p, folha, Qt::white, traco, kTeal);
    return pm;
}

QPixmap botaoSairEstado(bool pressionado)
{
    QPixmap pm = transparente(43, 60);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed, the door and arrow shift one pixel right and down and the door darkens.
    const QPointF d = pressionado ? QPointF(1, 1) : QPointF(0, 0);
    // a door frame with an arrow leaving it
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(pressionado ? kTealBorda.darker(130) : kTeal.darker(115));
    p.drawRoundedRect(QRectF(8, 8, 20, 30).translated(d), 2, 2);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(18, 23) + d, QPointF(36, 23) + d);
    p.drawPolyline(QPolygonF({QPointF(30, 17) + d, QPointF(36, 23) + d, QPointF(30, 29) + d}));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 42, 43, 14).translated(d), Qt::AlignCenter, QStringLiteral("Sair"));
    return pm;
}

QIcon iconeDeDesenho(const std::function<void(QPainter&, const QRectF&)>& desenho)
{
    QIcon icone;
    // Each size is drawn on its own pixmap from the same function, so small sizes keep sharp lines
    // instead of being scaled down.
    for (int lado : {16, 24, 32}) {
        QPixmap pm = transparente(lado, lado);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        desenho(p, QRectF(0, 0, lado, lado));
        icone.addPixmap(pm);
    }
    return icone;
}

}  // namespace

QPixmap banner(const QSize& size)
{
    // Expanded to at least 1 x 1 so an empty size still yields a pixmap that can be painted.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, pm.width(), 0);
    // ends in the banner's own teal, where the panels at its right take over
    fundo.setColorAt(0, kTeal.darker(125));
    fundo.setColorAt(0.55, kTeal.lighter(110));
    fundo.setColorAt(1, kTeal);
    p.fillRect(pm.rect(), fundo);

    const qreal h = pm.height();
    // The book is h * 0.9 wide starting at x 14; the text starts 10 pixels past it, at 24 + h *
    // 0.9.
    desenhaLivro(p, QRectF(14, h * 0.18, h * 0.9, h * 0.64), QColor(255, 255, 255), kTeal.darker(160));

    QFont titulo(QStringLiteral("Liberation Sans"));
    // Title and subtitle follow the height with floors of 10 and 8 pixels: a banner 60 high gives
    // 20 and 12.
    titulo.setPixelSize(qMax(10, int(h * 0.34)));
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(Qt::white);
    const qreal x = 24 + h * 0.9;
    // The title fills the upper 62%, bottom-aligned, and the subtitle the next 34%, top-aligned,
    // so both meet at one line.
    p.drawText(QRectF(x, 0, pm.width() - x, h * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Módulo Ensino"));
    QFont sub(titulo);
    sub.setBold(false);
    sub.setPixelSize(qMax(8, int(h * 0.2)));
    p.setFont(sub);
    p.setPen(kMoneyGreen);
    p.drawText(QRectF(x + 2, h * 0.62, pm.width() - x, h * 0.34), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Plano de Contas Audesp"));
    return pm;
}

QIcon botaoSair()
{
    QIcon icone;
    icone.addPixmap(botaoSairEstado(false), QIcon::Normal, QIcon::Off);
    icone.addPixmap(botaoSairEstado(true), QIcon::Active, QIcon::On);
    icone.addPixmap(botaoSairEstado(true), QIcon::Selected, QIcon::Off);
    return icone;
}

QPixmap demonstrativos()
{
    // A 48-pixel picture with the sheet in a 40 x 42 rectangle; itemQuadro() draws the same sheet
    // at 16 pixels with a lighter outline.
    return figuraQuadro(48, QRectF(4, 3, 40, 42), kTeal.darker(160));
}

QPixmap itemQuadro()
{
    return figuraQuadro(16, QRectF(1, 1, 14, 14), kTeal.darker(130));
}

QIcon ajuda()
{
    QIcon icone;
    for (int lado : {16, 32}) {
        QPixmap pm = transparente(lado, lado);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawEllipse(QRectF(0.5, 0.5, lado - 1, lado - 1));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        // The question mark takes 72% of the disc: 11 pixels at size 16, 23 at size 32.
        f.setPixelSize(int(lado * 0.72));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("?"));
        icone.addPixmap(pm);
    }
    return icone;
}

QIcon imprimir()
{
    return iconeDeDesenho([](QPainter& p, const QRectF& r) {
        // Laid out on a 16-unit grid scaled by u: at 24 pixels u is 1.5, so the body spans 1.5 to
        // 22.5.
        const qreal u = r.width() / 16.0;
        p.setPen(QPen(kTeal.darker(160), u));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4 * u, 1 * u, 8 * u, 5 * u));            // paper in
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(1 * u, 6 * u, 14 * u, 6 * u), u, u);  // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 5 * u));            // paper out
    });
}

QIcon sair()
{
    return iconeDeDesenho([](QPainter& p, const QRectF& r) {
        const qreal u = r.width() / 16.0;
        // The cross spans units 4 to 12 at every size, with a round-capped stroke of 2.2 units.
        p.setPen(QPen(QColor(170, 30, 30), 2.2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4 * u, 4 * u), QPointF(12 * u, 12 * u));
        p.drawLine(QPointF(12 * u, 4 * u), QPointF(4 * u, 12 * u));
    });
}

QIcon iconePrograma()
{
    return iconeDeDesenho([](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() * 0.18, r.width() * 0.18);
        desenhaLivro(p, r.adjusted(r.width() * 0.15, r.height() * 0.25, -r.width() * 0.15, -r.height() * 0.2),
                     Qt::white, kTeal.darker(160));
    });
}

}  // namespace figuras
