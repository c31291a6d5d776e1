/*
 * Draws a laid-out page's items onto a painter, converting their millimetre boxes to pixels at a
 * given dpi. pageImage builds a white image of the document's page size tagged with that
 * resolution, then has renderPage draw one page onto it. An index outside the document gives a
 * blank page.
 */
#include "report/render.h"

#include "report/fonts.h"

namespace report {

void renderPage(QPainter& p, const Page& page, double dpi) {
    // Millimetres to pixels: at 96 dpi k is about 3.78, so a 10 mm box is about 37.8 px wide.
    const double k = dpi / 25.4;
    auto px = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    // save and restore leave the caller's pen, brush, font and hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            p.setFont(toQFont(it.font));
            p.setPen(it.color);
            QRectF r = px(it.rect);
            // Texts were fitted to their box at layout; never cut a glyph at the box's edges.
            const double slack = r.width() * 0.05 + 2 * k;
            int a = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
            if (it.align == Align::Left) { a |= Qt::AlignLeft; r.setRight(r.right() + slack); }
            else if (it.align == Align::Right) { a |= Qt::AlignRight; r.setLeft(r.left() - slack); }
            else a |= Qt::AlignHCenter;
            // The box is grown to at least one line of the font, so a box laid out shorter than
            // its font still holds a full line.
            r.setHeight(std::max(r.height(), lineHeightMm(it.font) * k));
            p.drawText(r, a, it.text);
            break;
        }
        case PageItem::Kind::Line: {
            QPen pen(it.color);
            // Widths are kept at one pixel or more, so thin lines still show at low zoom.
            pen.setWidthF(std::max(it.penWidth * k, 1.0));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            const QRectF r = px(it.rect);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PageItem::Kind::Rect: {
            const QRectF r = px(it.rect);
            if (it.penWidth > 0) {
                QPen pen(it.color);
                pen.setWidthF(std::max(it.penWidth * k, 1.0));
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            // The brush is cleared afterwards, so no later item inherits this fill.
            p.setBrush(Qt::NoBrush);
            break;
        }
        case PageItem::Kind::Image:
            p.drawImage(px(it.rect), it.image);
            break;
        }
    }
    p.restore();
}

QImage pageImage(const Document& doc, int pageIndex, double dpi) {
    const double k = dpi / 25.4;
    // Sizes round to the nearest pixel: a 210 mm page at 96 dpi is 793.7 px, so the image is 794
    // wide.
    QImage img(QSize(int(doc.pageSize.width() * k + 0.5), int(doc.pageSize.height() * k + 0.5)),
               QImage::Format_RGB32);
    // 96 dpi is 96 / 0.0254 ≈ 3779.5 dots per metre, stored as 3780, so the image carries its
    // resolution.
    const int dpm = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    // An index outside the document leaves the image as a blank white page rather than failing.
    if (pageIndex >= 0 && pageIndex < doc.pageCount()) {
        QPainter p(&img);
        renderPage(p, doc.pages[pageIndex], dpi);
    }
    return img;
}

}  // namespace report
