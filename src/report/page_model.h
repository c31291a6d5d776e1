#pragma once
// The laid-out report: pages of positioned texts, lines, rectangles and images, in
// millimetres from the page's top-left corner. Every device draws from this; tests read it.
#include <QColor>
#include <QImage>
#include <QIODevice>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace report {

enum class Align : quint8 { Left, Center, Right };

// A font as the layouts name it ("Roman 20cpi", "Courier New", ...); devices map the
// family to an installed one through the substitution table (fonts.h).
struct FontSpec {
    QString family = QStringLiteral("Roman 20cpi");
    double size = 8.0;  // points
    bool bold = false;
    bool italic = false;

    FontSpec withSize(double s) const { FontSpec f = *this; f.size = s; return f; }
    FontSpec withBold(bool b = true) const { FontSpec f = *this; f.bold = b; return f; }
    FontSpec withItalic(bool i = true) const { FontSpec f = *this; f.italic = i; return f; }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct PageItem {
    enum class Kind : quint8 { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    QRectF rect;          // Text: its box (one line, clipped to it); Line: from top-left to
                          // bottom-right corner (a horizontal line has height 0); Rect, Image: area
    QString text;
    FontSpec font;
    Align align = Align::Left;
    QColor color = Qt::black;  // text or pen
    QColor fill;               // Rect: invalid colour = not filled
    double penWidth = 0.0;     // mm; Rect: 0 = no outline
    QImage image;
    QString element;           // name of the element that drew it
    QString band;              // name of its band

    bool isText() const { return kind == Kind::Text; }
};

struct OutlineEntry {
    int level = 0;    // 0 = outermost group
    QString text;
    int page = 0;     // index into pages
};

struct Page {
    std::vector<PageItem> items;

    std::vector<const PageItem*> textsOf(const QString& element) const;
    const PageItem* firstText(const QString& element) const;  // nullptr when none
    QStringList texts() const;
};

struct Document {
    QString title = QStringLiteral("Report");  // the document's name in files and the print queue
    QString caption;  // what the preview window is titled (the table's caption); empty: the title
    QSizeF pageSize{297.0, 210.0};  // mm
    std::vector<Page> pages;
    std::vector<OutlineEntry> outline;

    int pageCount() const { return int(pages.size()); }

    QString shownTitle() const { return caption.isEmpty() ? title : caption; }

    // The report archive: our own binary format (magic, version, pages).
    void save(QIODevice& out) const;
    static Document load(QIODevice& in);  // throws platform::AppError on a foreign or damaged file
    static Document loadFromFile(const QString& path);
};

}  // namespace report
