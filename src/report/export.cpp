#include "report/export.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>

#include <xlsxwriter.h>

#include "platform/app_error.h"
#include "platform/files.h"
#include "platform/platform_names.h"
#include "report/fonts.h"
#include "report/render.h"

namespace report {

namespace {

constexpr double kPdfDpi = 1200.0;
constexpr double kPictureDpi = 150.0;

// Which file and why: a folder that is not there is named, anything else is the system's reason.
platform::AppError cannotWrite(const QString& path, const QString& systemReason) {
    const QFileInfo fi(path);
    const QString reason = !QFileInfo::exists(fi.absolutePath())
                               ? QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(fi.absolutePath()))
                           : fi.isDir() ? QStringLiteral("é uma pasta")
                                        : systemReason;
    return platform::AppError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason));
}

void checkWritable(const QString& path) {
    QFile f(path);
    const bool existed = f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) throw cannotWrite(path, f.errorString());
    f.close();
    if (!existed) f.remove();
}

// Written whole or not at all: a failed export never leaves half a file behind.
void saveFile(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw cannotWrite(path, f.errorString());
    if (f.write(data) != data.size() || !platform::commitWhole(f)) throw cannotWrite(path, f.errorString());
}

// What `write` puts out, in memory: files are then written whole by saveFile.
QByteArray inMemory(const std::function<void(QIODevice&)>& write) {
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    write(buf);
    return data;
}

QByteArray pngOf(const QImage& image) {
    return inMemory([&](QIODevice& out) { image.save(&out, "PNG"); });
}

QPageLayout layoutFor(const Document& doc) {
    const bool landscape = doc.pageSize.width() > doc.pageSize.height();
    const QSizeF portrait(std::min(doc.pageSize.width(), doc.pageSize.height()),
                          std::max(doc.pageSize.width(), doc.pageSize.height()));
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void writePictures(const Document& doc, const QString& path, const char* format, QStringList& written) {
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QString file = pageFileName(path, i);
        bool drawn = false;
        const QByteArray data = inMemory([&](QIODevice& out) {
            drawn = pageImage(doc, i, kPictureDpi).save(&out, format, format[0] == 'J' ? 90 : -1);
        });
        if (!drawn) throw cannotWrite(file, QStringLiteral("a imagem da página %1 não pôde ser gerada").arg(i + 1));
        saveFile(file, data);
        written << file;
    }
}

// XML 1.0 admits no control characters but tab, line feed and carriage return: a stray one
// from the database would make the XHTML page unreadable, so it is dropped.
QString withoutControls(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') out += c;
    return out;
}

// A blank kept as a blank: "&nbsp;" for HTML, its number for XHTML, which knows no named
// entity beyond XML's own.
QString htmlEscape(const QString& s, bool xhtml) {
    QString e = (xhtml ? withoutControls(s) : s).toHtmlEscaped();
    return e.replace(QLatin1Char(' '), xhtml ? QStringLiteral("&#160;") : QStringLiteral("&nbsp;"));
}

QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

// One file per page, linked with "<<" and ">>". XHTML is the same page written as
// well-formed XML (closed empty elements, the XHTML namespace, numeric entities).
void writeHtml(const Document& doc, const QString& path, bool xhtml, QStringList& written) {
    const int n = doc.pageCount();
    const char* close = xhtml ? " />" : ">";
    for (int i = 0; i < n; ++i) {
        QString html;
        QTextStream out(&html);
        if (xhtml)
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-BR\" lang=\"pt-BR\"><head>"
                   "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\" />";
        else
            out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">";
        out << "<title>" << htmlEscape(doc.title, xhtml)
            << "</title>\n<style>body{background:#888;margin:0}"
               ".nav{font:12pt sans-serif;padding:4px;background:#ddd}"
               ".page{position:relative;background:#fff;margin:8px auto;overflow:hidden;width:"
            << mm(doc.pageSize.width()) << ";height:" << mm(doc.pageSize.height())
            << "}.page div,.page img{position:absolute;white-space:pre}</style></head><body>\n<div class=\"nav\">";
        if (i > 0) out << "<a href=\"" << QFileInfo(pageFileName(path, i - 1)).fileName().toHtmlEscaped() << "\">&lt;&lt;</a> ";
        out << "Página " << (i + 1) << " de " << n;
        if (i + 1 < n) out << " <a href=\"" << QFileInfo(pageFileName(path, i + 1)).fileName().toHtmlEscaped() << "\">&gt;&gt;</a>";
        out << "</div>\n<div class=\"page\">\n";
        for (const PageItem& it : doc.pages[i].items) {
            const QRectF& r = it.rect;
            switch (it.kind) {
            case PageItem::Kind::Text: {
                const char* align = it.align == Align::Left ? "left" : it.align == Align::Right ? "right" : "center";
                out << "<div style=\"left:" << mm(r.left()) << ";top:" << mm(r.top()) << ";width:" << mm(r.width())
                    << ";text-align:" << align << ";font-family:'" << physicalFamily(it.font.family) << "';font-size:"
                    << QString::number(it.font.size, 'f', 1) << "pt;" << (it.font.bold ? "font-weight:bold;" : "")
                    << (it.font.italic ? "font-style:italic;" : "") << "color:" << it.color.name() << "\">"
                    << htmlEscape(it.text, xhtml) << "</div>\n";
                break;
            }
            case PageItem::Kind::Line:
                out << "<div style=\"left:" << mm(r.left()) << ";top:" << mm(r.top() - it.penWidth / 2)
                    << ";width:" << mm(std::max(r.width(), it.penWidth)) << ";height:"
                    << mm(std::max(r.height(), it.penWidth)) << ";background:" << it.color.name() << "\"></div>\n";
                break;
            case PageItem::Kind::Rect:
                out << "<div style=\"left:" << mm(r.left()) << ";top:" << mm(r.top()) << ";width:" << mm(r.width())
                    << ";height:" << mm(r.height()) << ";box-sizing:border-box;"
                    << (it.fill.isValid() ? "background:" + it.fill.name() + ";" : QString())
                    << (it.penWidth > 0 ? "border:" + mm(it.penWidth) + " solid " + it.color.name() : QString())
                    << "\"></div>\n";
                break;
            case PageItem::Kind::Image:
                out << "<img alt=\"\" style=\"left:" << mm(r.left()) << ";top:" << mm(r.top())
                    << ";width:" << mm(r.width()) << ";height:" << mm(r.height())
                    << "\" src=\"data:image/png;base64," << pngOf(it.image).toBase64() << "\"" << close << "\n";
                break;
            }
        }
        out << "</div>\n</body></html>\n";
        out.flush();
        const QString file = pageFileName(path, i);
        saveFile(file, html.toUtf8());
        written << file;
    }
}

// A text that goes into a worksheet as a number ("1.234,56", "-12,50", "12,50 %", "02"), with
// what it takes to show it as the report does.
struct NumberText {
    double value = 0;
    bool percent = false;
    bool grouped = false;  // thousands separators in the text
    int decimals = 0;
    int intDigits = 0;     // digits before the decimal comma, leading zeros included
    bool leadingZeros = false;  // "02", "007"
};

// More digits than a double holds exactly: the text stays a text.
bool parseNumber(const QString& text, NumberText& n) {
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+)(?:,(\\d+))?( %)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const QString digits = m.captured(2).remove(QLatin1Char('.'));
    const QString frac = m.captured(3);
    if (digits.size() + frac.size() > 15) return false;
    bool ok = false;
    n.value = (digits + QLatin1Char('.') + (frac.isEmpty() ? QStringLiteral("0") : frac)).toDouble(&ok);
    if (m.captured(1) == QLatin1String("-")) n.value = -n.value;
    n.percent = !m.captured(4).isEmpty();
    n.grouped = m.captured(2).contains(QLatin1Char('.'));
    n.decimals = int(frac.size());
    n.intDigits = int(digits.size());
    n.leadingZeros = digits.size() > 1 && digits.startsWith(QLatin1Char('0'));
    return ok;
}

// The spreadsheet's number format that shows `n` as its text: thousands separators only where
// the text has them, its decimals, its leading zeros, " %" after a percentage.
QString excelFormat(const NumberText& n) {
    QString f;
    if (n.leadingZeros) {
        for (int i = n.intDigits; i > 0; --i) {
            f += QLatin1Char('0');
            if (n.grouped && i > 1 && (i - 1) % 3 == 0) f += QLatin1Char(',');
        }
    } else {
        f = n.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    }
    if (n.decimals > 0) f += QLatin1Char('.') + QString(n.decimals, QLatin1Char('0'));
    if (n.percent) f += QStringLiteral("\" %\"");
    return f;
}

// Where a text stands in its line: the edge it is aligned to, or its centre.
double anchorOf(const PageItem& it) {
    return it.align == Align::Left ? it.rect.left() : it.align == Align::Right ? it.rect.right() : it.rect.center().x();
}

struct TextRow {
    int row;  // from 0, across all pages
    std::vector<const PageItem*> texts;
};

// The non-blank texts of every page as worksheet rows: texts whose tops lie within 1 mm share
// a row; one empty row separates the pages.
std::vector<TextRow> textRows(const Document& doc) {
    std::vector<TextRow> rows;
    int row = 0;
    for (const Page& p : doc.pages) {
        std::vector<const PageItem*> texts;
        for (const PageItem& it : p.items)
            if (it.isText() && !it.text.trimmed().isEmpty()) texts.push_back(&it);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.top() < b->rect.top();
        });
        double lineTop = 0;
        for (const PageItem* it : texts) {
            if (rows.empty() || rows.back().row < row || it->rect.top() - lineTop > 1.0) {
                if (!rows.empty() && rows.back().row >= row) row = rows.back().row + 1;
                rows.push_back({row, {}});
                lineTop = it->rect.top();
            }
            rows.back().texts.push_back(it);
        }
        if (!rows.empty()) row = rows.back().row + 2;
    }
    return rows;
}

void writeXlsx(const Document& doc, const QString& path) {
    // Columns: the anchors of every text, clustered.
    std::vector<double> anchors;
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items)
            if (it.isText()) anchors.push_back(anchorOf(it));
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> columns;  // representative anchor of each column
    for (double a : anchors)
        if (columns.empty() || a - columns.back() > 1.5) columns.push_back(a);
    auto columnOf = [&columns](double a) {
        auto it = std::lower_bound(columns.begin(), columns.end(), a - 1.5);
        return int(std::min<ptrdiff_t>(it - columns.begin(), ptrdiff_t(columns.size()) - 1));
    };

    const QByteArray file = path.toUtf8();
    checkWritable(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) throw cannotWrite(path, QStringLiteral("sem memória para a planilha"));
    QByteArray program(platform::kProgramFile), title = doc.title.toUtf8();
    lxw_doc_properties props{};
    props.title = title.data();
    props.subject = title.data();
    props.author = program.data();
    props.company = program.data();
    props.comments = program.data();
    workbook_set_properties(wb, &props);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    std::map<std::pair<bool, QString>, lxw_format*> formats;  // (bold, number format)
    auto formatFor = [&](bool bold, const QString& numFormat) {
        auto it = formats.find({bold, numFormat});
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        if (bold) format_set_bold(f);
        if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
        formats.emplace(std::pair{bold, numFormat}, f);
        return f;
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        const double width = c + 1 < columns.size() ? std::max(4.0, (columns[c + 1] - columns[c]) / 2.0) : 14.0;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(width, 60.0), nullptr);
    }
    for (const TextRow& r : textRows(doc)) {
        const lxw_row_t row = lxw_row_t(r.row);
        for (const PageItem* it : r.texts) {
            const lxw_col_t col = lxw_col_t(columnOf(anchorOf(*it)));
            NumberText n;
            if (parseNumber(it->text, n)) {
                worksheet_write_number(ws, row, col, n.value, formatFor(it->font.bold, excelFormat(n)));
            } else {
                const QByteArray s = it->text.toUtf8();
                worksheet_write_string(ws, row, col, s.constData(), formatFor(it->font.bold, QString()));
            }
        }
    }
    if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR)
        throw cannotWrite(path, QString::fromUtf8(lxw_strerror(e)));
}

// The DOS code page of Lotus and Quattro files in Brazil (850, Latin 1): the upper half.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Control characters would end or break a label; a character the code page lacks becomes "?".
QByteArray toCp850(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20) continue;
        if (u < 0x80) { out += char(u); continue; }
        const char16_t* hit = std::find(std::begin(kCp850High), std::end(kCp850High), u);
        out += hit == std::end(kCp850High) ? '?' : char(0x80 + (hit - std::begin(kCp850High)));
    }
    return out;
}

// Lotus 1-2-3 (WK1) and Quattro Pro for DOS (WQ1) share one record layout: type, length,
// then the body, little-endian.
class WorksheetFile {
public:
    void record(quint16 type, const QByteArray& body) {
        put16(type);
        put16(quint16(body.size()));
        data_ += body;
    }
    const QByteArray& data() const { return data_; }

    static QByteArray u16(quint16 v) {
        QByteArray b;
        b += char(v & 0xFF);
        b += char(v >> 8);
        return b;
    }
    static QByteArray f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        QByteArray b;
        for (int i = 0; i < 8; ++i) b += char((bits >> (8 * i)) & 0xFF);
        return b;
    }

private:
    void put16(quint16 v) { data_ += u16(v); }
    QByteArray data_;
};

// The column spacing of the worksheet exports: a text goes to the column under its anchor
// (left edge, right edge or centre, as aligned), one column every 16.934 mm of the page.
constexpr double kWorksheetColumnMm = 16.934;
constexpr int kWorksheetRows = 8192;    // what 1-2-3 release 2 and Quattro Pro for DOS hold
constexpr int kWorksheetColumns = 256;
constexpr int kLabelMax = 239;          // characters in one label cell

struct WorksheetCell {
    QByteArray label;  // empty for a number
    char prefix = '\'';
    double value = 0;
    quint8 format = 0;
    int shownWidth = 0;  // characters the number shows
};

platform::AppError worksheetTooLarge(const QString& path, const QString& what) {
    return platform::AppError(QStringLiteral("O relatório não cabe numa planilha Lotus ou Quattro (") + what +
                              QStringLiteral("): ") + path);
}

void writeWorksheet(const Document& doc, const QString& path, bool quattro) {
    std::map<std::pair<int, int>, WorksheetCell> cells;  // (row, column)
    int lastRow = 0, lastCol = 0;
    for (const TextRow& r : textRows(doc)) {
        if (r.row >= kWorksheetRows)
            throw worksheetTooLarge(path, QString::number(kWorksheetRows) + QStringLiteral(" linhas"));
        struct Piece { int col; const PageItem* item; WorksheetCell cell; };
        std::vector<Piece> pieces;
        for (const PageItem* it : r.texts) {
            // A box ending on a column boundary belongs to the column it covers.
            const double a = anchorOf(*it) - (it->align == Align::Right ? 0.01 : 0.0);
            const int col = std::clamp(int(std::floor(a / kWorksheetColumnMm)), 0, kWorksheetColumns - 1);
            WorksheetCell c;
            NumberText n;
            // These formats know no leading zeros: a code such as "02" stays a label.
            if (parseNumber(it->text, n) && !n.leadingZeros) {
                c.value = n.percent ? n.value / 100.0 : n.value;
                const quint8 kind = n.percent ? 0x30 : n.grouped ? 0x40 : 0x00;  // percent, comma or fixed
                c.format = quint8(kind | std::min(n.decimals, 15));
                c.shownWidth = int(it->text.trimmed().size());
                pieces.push_back({col, it, c});
                continue;
            }
            c.prefix = it->align == Align::Right ? '"' : it->align == Align::Center ? '^' : '\'';
            c.format = 0xFF;
            const QByteArray text = toCp850(it->text);
            for (int from = 0; from < text.size(); from += kLabelMax) {  // a long text runs on in the next cells
                c.label = text.mid(from, kLabelMax);
                pieces.push_back({col, it, c});
            }
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) { return x.col < y.col; });
        for (Piece& p : pieces) {
            // Two texts under one column: the later one takes the nearest free cell, to the left
            // for a right-aligned text, else to the right, so that nothing is overwritten.
            const int dir = p.item->align == Align::Right ? -1 : 1;
            int col = -1;
            for (int d = 0; d < 2 * kWorksheetColumns && col < 0; ++d) {
                const int c = p.col + (d % 2 == 1 ? dir : -dir) * ((d + 1) / 2);
                if (c >= 0 && c < kWorksheetColumns && !cells.count({r.row, c})) col = c;
            }
            if (col < 0) throw worksheetTooLarge(path, QString::number(kWorksheetColumns) + QStringLiteral(" colunas"));
            cells[{r.row, col}] = p.cell;
            lastRow = std::max(lastRow, r.row);
            lastCol = std::max(lastCol, col);
        }
    }

    WorksheetFile f;
    f.record(0x0000, WorksheetFile::u16(quattro ? 0x5120 : 0x0406));  // BOF with the file's version
    f.record(0x0006, WorksheetFile::u16(0) + WorksheetFile::u16(0) + WorksheetFile::u16(quint16(lastCol)) +
                         WorksheetFile::u16(quint16(lastRow)));
    std::vector<int> widths(size_t(lastCol) + 1, 9);  // 9 characters: the programs' default
    for (const auto& [pos, c] : cells)
        if (c.label.isEmpty()) {
            int& w = widths[size_t(pos.second)];
            w = std::clamp(c.shownWidth + 2, w, 40);
        }
    for (int c = 0; c <= lastCol; ++c)
        f.record(0x0008, WorksheetFile::u16(quint16(c)) + QByteArray(1, char(widths[size_t(c)])));
    for (const auto& [pos, c] : cells) {
        const QByteArray where = QByteArray(1, char(c.format)) + WorksheetFile::u16(quint16(pos.second)) +
                                 WorksheetFile::u16(quint16(pos.first));
        if (c.label.isEmpty()) {
            f.record(0x000E, where + WorksheetFile::f64(c.value));
        } else {
            // Quattro keeps the label's length after its prefix; 1-2-3 only ends it with a zero.
            QByteArray body = where + c.prefix;
            if (quattro) body += char(c.label.size());
            f.record(0x000F, body + c.label + '\0');
        }
    }
    f.record(0x0001, {});  // EOF
    saveFile(path, f.data());
}

// RTF: every text a text box of its own at its place on the page, lines and rectangles as
// drawing shapes, pictures as picture shapes (8 bits per pixel at 96 pixels per inch).
class RtfWriter {
public:
    explicit RtfWriter(const Document& doc) : doc_(doc) { fontIndex(QStringLiteral("Arial")); }

    QByteArray build() {
        QByteArray body;
        for (int i = 0; i < doc_.pageCount(); ++i) {
            if (i > 0) body += "\\page\n";
            // Each page's shapes hang on one empty paragraph of that page.
            body += "\\pard\\plain\\f0\\fs20\n";
            for (const PageItem& it : doc_.pages[size_t(i)].items) body += shape(it);
            body += "\\par\n";
        }
        const bool landscape = doc_.pageSize.width() > doc_.pageSize.height();
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int f = 0; f < fonts_.size(); ++f)
            out += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset0 " + escape(fonts_[f]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QColor& c : colors_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ";";
        out += "}\n{\\info{\\title " + escape(doc_.title) + "}{\\author " + QByteArray(platform::kProgramFile) + "}}\n";
        out += "\\paperw" + twips(doc_.pageSize.width()) + "\\paperh" + twips(doc_.pageSize.height()) +
               (landscape ? "\\landscape" : "") + "\\margl0\\margr0\\margt0\\margb0\\viewkind1\n";
        return out + body + "}\n";
    }

private:
    static QByteArray twips(double mm) { return QByteArray::number(qRound64(mm * 1440.0 / 25.4)); }
    static QByteArray emu(double mm) { return QByteArray::number(qRound64(mm * 36000.0)); }
    static QByteArray prop(const char* name, const QByteArray& value) {
        return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    }
    static QByteArray colorValue(const QColor& c) {  // shapes take colours as 0xBBGGRR
        return QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16));
    }

    static QByteArray escape(const QString& s) {
        QByteArray out;
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') out += '\\', out += char(u);
            else if (u >= 0x20 && u < 0x80) out += char(u);
            else if (u >= 0x80) out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
        return out;
    }

    int fontIndex(const QString& family) {
        const int i = int(fonts_.indexOf(family));
        if (i >= 0) return i;
        fonts_ << family;
        return int(fonts_.size()) - 1;
    }
    int colorIndex(const QColor& c) {
        const auto it = std::find(colors_.begin(), colors_.end(), c);
        if (it != colors_.end()) return int(it - colors_.begin()) + 1;
        colors_.push_back(c);
        return int(colors_.size());
    }

    QByteArray shapeStart(const QRectF& r, int type) {
        ++id_;
        return "{\\shp{\\*\\shpinst\\shpleft" + twips(r.left()) + "\\shptop" + twips(r.top()) + "\\shpright" +
               twips(r.right()) + "\\shpbottom" + twips(r.bottom()) +
               "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" +
               QByteArray::number(id_) + "\\shplid" + QByteArray::number(1024 + id_) +
               prop("shapeType", QByteArray::number(type));
    }

    QByteArray shape(const PageItem& it) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            const char* align = it.align == Align::Left ? "\\ql" : it.align == Align::Right ? "\\qr" : "\\qc";
            // The reader measures the text with its own metrics: room on the side away from
            // the alignment keeps a text that just fits from wrapping out of sight.
            const double room = std::max(3.0, it.rect.width() * 0.1);
            QRectF box = it.rect;
            if (it.align != Align::Left) box.setLeft(std::max(0.0, box.left() - room));
            if (it.align != Align::Right) box.setRight(box.right() + room);
            if (it.align == Align::Center) box.moveCenter(QPointF(it.rect.center().x(), box.center().y()));
            return shapeStart(box, 202) + prop("fFilled", "0") + prop("fLine", "0") + prop("dxTextLeft", "0") +
                   prop("dyTextTop", "0") + prop("dxTextRight", "0") + prop("dyTextBottom", "0") +
                   prop("WrapText", "2") + prop("fFitShapeToText", "0") + "{\\shptxt\\pard\\plain" + align +
                   "\\f" + QByteArray::number(fontIndex(physicalFamily(it.font.family))) + "\\fs" +
                   QByteArray::number(qRound(it.font.size * 2)) + (it.font.bold ? "\\b" : "") +
                   (it.font.italic ? "\\i" : "") + "\\cf" + QByteArray::number(colorIndex(it.color)) + ' ' +
                   escape(it.text) + "\\par}}}\n";
        }
        case PageItem::Kind::Line:
            return shapeStart(it.rect, 20) + prop("lineColor", colorValue(it.color)) +
                   prop("lineWidth", emu(it.penWidth)) + "}}\n";
        case PageItem::Kind::Rect:
            return shapeStart(it.rect, 1) + prop("fFilled", it.fill.isValid() ? "1" : "0") +
                   (it.fill.isValid() ? prop("fillColor", colorValue(it.fill)) : QByteArray()) +
                   prop("fLine", it.penWidth > 0 ? "1" : "0") + prop("lineColor", colorValue(it.color)) +
                   prop("lineWidth", emu(it.penWidth)) + "}}\n";
        case PageItem::Kind::Image: {
            const QSize px(std::max(1, qRound(it.rect.width() / 25.4 * 96)),
                           std::max(1, qRound(it.rect.height() / 25.4 * 96)));
            const QImage img = it.image.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_Indexed8);
            const QByteArray pict = "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich" +
                                    QByteArray::number(img.height()) + "\\picwgoal" + twips(it.rect.width()) +
                                    "\\pichgoal" + twips(it.rect.height()) + '\n' + pngOf(img).toHex() + '}';
            return shapeStart(it.rect, 75) + prop("fLine", "0") + prop("pib", pict) + "}}\n";
        }
        }
        return {};
    }

    const Document& doc_;
    QStringList fonts_;
    std::vector<QColor> colors_;
    int id_ = 0;
};

}  // namespace

const std::vector<FormatInfo>& exportFormats() {
    static const std::vector<FormatInfo> list{
        {ExportFormat::Pdf, QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf")},
        {ExportFormat::Png, QStringLiteral("Imagem PNG, uma por página (*.png)"), QStringLiteral("png")},
        {ExportFormat::Jpeg, QStringLiteral("Imagem JPEG, uma por página (*.jpg)"), QStringLiteral("jpg")},
        {ExportFormat::Html, QStringLiteral("Página HTML, uma por página (*.html)"), QStringLiteral("html")},
        {ExportFormat::Xhtml, QStringLiteral("Página XHTML, uma por página (*.xhtml)"), QStringLiteral("xhtml")},
        {ExportFormat::Xlsx, QStringLiteral("Planilha Excel (*.xlsx)"), QStringLiteral("xlsx")},
        {ExportFormat::Lotus, QStringLiteral("Planilha Lotus 1-2-3 (*.wk1)"), QStringLiteral("wk1")},
        {ExportFormat::Quattro, QStringLiteral("Planilha Quattro Pro (*.wq1)"), QStringLiteral("wq1")},
        {ExportFormat::Rtf, QStringLiteral("Documento RTF (*.rtf)"), QStringLiteral("rtf")},
        {ExportFormat::Text, QStringLiteral("Texto para impressora matricial (*.txt)"), QStringLiteral("txt")},
        {ExportFormat::Archive, QStringLiteral("Arquivo de relatório (*.raf)"), QStringLiteral("raf")},
    };
    return list;
}

const FormatInfo& formatInfo(ExportFormat f) {
    for (const FormatInfo& i : exportFormats())
        if (i.format == f) return i;
    return exportFormats().front();
}

QString pageFileName(const QString& path, int pageIndex) {
    if (pageIndex == 0) return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    QString base = path;
    if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
    return base + QString::number(pageIndex + 1) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void writePdf(const Document& doc, const QString& path) {
    saveFile(path, inMemory([&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setResolution(int(kPdfDpi));
        writer.setPageLayout(layoutFor(doc));
        writer.setTitle(doc.title);
        writer.setCreator(QString::fromLatin1(platform::kProgramFile));
        QPainter p;
        if (!p.begin(&writer)) throw cannotWrite(path, QStringLiteral("o PDF não pôde ser iniciado"));
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0) writer.newPage();
            renderPage(p, doc.pages[i], kPdfDpi);
        }
        if (!p.end()) throw cannotWrite(path, QStringLiteral("o PDF não pôde ser concluído"));
    }));
}

void printDocument(const Document& doc, QPrinter& printer) {
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(doc));
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter p;
    if (!p.begin(&printer)) throw platform::AppError(QStringLiteral("Não foi possível iniciar a impressão."));
    const double dpi = printer.resolution();
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        renderPage(p, doc.pages[i - 1], dpi);
    }
    p.end();
}

namespace {

// The plain text's grid: 10 characters and 6 lines per inch.
constexpr double kTextColumnMm = 2.54, kTextLineMm = 25.4 / 6.0;

int textColumn(double mm) { return std::max(0, int(std::lround(mm / kTextColumnMm))); }

bool hasLetter(const QString& s) {
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return s.contains(letter);
}

// A text placed on its line: columns [start, end).
struct PlacedText {
    const PageItem* item;
    QString text;
    int start, end;
    bool figure;  // amounts, codes, dates: no letters; cut, they would read as other figures
    int boxStart, boxEnd;
};

std::pair<int, int> boxColumns(const PageItem& it) { return {textColumn(it.rect.left()), textColumn(it.rect.right())}; }

// Where a text stands by its alignment in its box, moved `shift` columns right.
PlacedText place(const PageItem& it, int shift) {
    const auto [left, right] = boxColumns(it);
    const int len = int(it.text.size()), width = std::max(1, right - left);
    int start = left;
    if (it.align == Align::Right) start = left + width - len;
    else if (it.align == Align::Center) start = left + (width - len) / 2;
    start = std::max(0, start + shift);
    return {&it, it.text, start, start + len, !hasLetter(it.text), left + shift, left + width + shift};
}

// The texts of each line of a page, by their tops: tops within 1 mm share a line.
std::vector<std::vector<const PageItem*>> textLines(const Page& p) {
    std::vector<const PageItem*> texts;
    for (const PageItem& it : p.items)
        if (it.isText() && !it.text.trimmed().isEmpty()) texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PageItem*>> lines;
    for (const PageItem* it : texts) {
        if (lines.empty() || it->rect.top() - lines.back().front()->rect.top() > 1.0) lines.emplace_back();
        lines.back().push_back(it);
    }
    return lines;
}

std::vector<PlacedText> placeLine(const std::vector<const PageItem*>& line,
                                  const std::map<std::pair<int, int>, int>& shifts) {
    std::vector<PlacedText> placed;
    for (const PageItem* it : line) {
        const auto s = shifts.find(boxColumns(*it));
        placed.push_back(place(*it, s == shifts.end() ? 0 : s->second));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.start < b.start;
    });
    return placed;
}

// Figures are never cut: where the widest figure of a column would touch the figure before it
// on some line, that column moves right on every line of the document, so columns stay aligned.
std::map<std::pair<int, int>, int> figureShifts(const std::vector<std::vector<std::vector<const PageItem*>>>& pages) {
    std::map<std::pair<int, int>, int> shifts;
    // Moves the first figure found too close to the one before it; false when none is.
    auto shiftOne = [&shifts](const std::vector<const PageItem*>& line) {
        const PlacedText* before = nullptr;
        const std::vector<PlacedText> placed = placeLine(line, shifts);
        for (const PlacedText& t : placed) {
            if (!t.figure) continue;
            if (before && t.start <= before->end && boxColumns(*t.item) != boxColumns(*before->item)) {
                shifts[boxColumns(*t.item)] += before->end + 1 - t.start;
                return true;
            }
            before = &t;
        }
        return false;
    };
    // Boxes that change places from line to line could push each other for ever: a bound.
    for (int round = 0; round < 100; ++round) {
        bool changed = false;
        for (const auto& lines : pages)
            for (const auto& line : lines)
                for (int n = 0; n < 256 && shiftOne(line); ++n) changed = true;
        if (!changed) break;
    }
    return shifts;
}

// The most of `text` that `room` columns hold, cut between words on the side given: a cut
// word would read as another word or figure. A single word too long is cut unless it is a figure.
QString fitWords(const QString& text, int room, bool keepStart) {
    if (text.size() <= room) return text;
    if (room <= 0) return {};
    if (keepStart) {
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), room);
        if (blank > 0 && !text.left(blank).trimmed().isEmpty()) return text.left(blank);
        return hasLetter(text.left(room)) ? text.left(room) : QString();
    }
    const qsizetype blank = text.indexOf(QLatin1Char(' '), text.size() - room - 1);
    if (blank >= 0 && !text.mid(blank + 1).trimmed().isEmpty()) return text.mid(blank + 1);
    return hasLetter(text.right(room)) ? text.right(room) : QString();
}

// One line of the plain text. Figures first, whole, at their places. Then every other text,
// narrower boxes first (a caption set inside a wider one), takes the free columns it wants
// from the edge it is aligned to, a blank apart from its neighbours.
QString renderLine(std::vector<PlacedText> placed, int pageColumns) {
    std::sort(placed.begin(), placed.end(), [](const PlacedText& a, const PlacedText& b) { return a.start < b.start; });
    const size_t n = placed.size();
    std::vector<std::pair<int, int>> run(n);  // the columns [lo, hi) each text holds
    auto isFree = [&](size_t self, int c, int limit) {
        if (c < 0 || c >= limit) return false;
        for (size_t j = 0; j < n; ++j)
            if (j != self && run[j].first < run[j].second && c >= run[j].first - 1 && c <= run[j].second) return false;
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        PlacedText& t = placed[i];
        if (!t.figure) continue;
        auto spanFree = [&] {
            for (int c = t.start; c < t.end; ++c)
                if (!isFree(i, c, INT_MAX)) return false;
            return true;
        };
        while (!spanFree()) ++t.start, ++t.end;  // only where the column shifts could not part them
        run[i] = {t.start, t.end};
    }
    // From its aligned edge (or the nearest free column inside), over the free columns it wants.
    auto grow = [&](size_t i) {
        const PlacedText& t = placed[i];
        const bool fromRight = t.item->align == Align::Right;
        int c = fromRight ? t.end - 1 : t.start;
        while (c >= t.start && c < t.end && !isFree(i, c, pageColumns)) c += fromRight ? -1 : 1;
        if (c < t.start || c >= t.end) return;
        int lo = c, hi = c + 1;
        if (fromRight)
            while (lo > t.start && isFree(i, lo - 1, pageColumns)) --lo;
        else
            while (hi < t.end && isFree(i, hi, pageColumns)) ++hi;
        run[i] = {lo, hi};
    };
    std::vector<size_t> labels;
    for (size_t i = 0; i < n; ++i)
        if (!placed[i].figure) labels.push_back(i);
    std::stable_sort(labels.begin(), labels.end(), [&](size_t a, size_t b) {
        return placed[a].boxEnd - placed[a].boxStart < placed[b].boxEnd - placed[b].boxStart;
    });
    for (size_t i : labels) grow(i);

    QString text;
    for (size_t i = 0; i < n; ++i) {
        const PlacedText& t = placed[i];
        const auto [lo, hi] = run[i];
        if (lo >= hi) continue;
        const bool fromRight = t.item->align == Align::Right;
        const QString shown = t.figure ? t.text : fitWords(t.text, hi - lo, !fromRight);
        const int start = fromRight ? hi - int(shown.size()) : lo;
        if (text.size() < start) text.resize(start, QLatin1Char(' '));
        text = text.left(start) + shown + text.mid(start + shown.size());
    }
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

}  // namespace

// Characters are wider than the proportional fonts of the layout. Each text keeps its place
// (the edge or centre of its box it is aligned to), so that columns stay aligned; a text that
// would run into another on its line is cut between words; figures are never cut. A row closer
// to the one above than a line pitch takes the next line.
QString toPlainText(const Document& doc) {
    std::vector<std::vector<std::vector<const PageItem*>>> pages;
    for (const Page& p : doc.pages) pages.push_back(textLines(p));
    const std::map<std::pair<int, int>, int> shifts = figureShifts(pages);
    const int pageColumns = textColumn(doc.pageSize.width());

    QStringList out;
    for (const auto& lines : pages) {
        QStringList page;
        int row = -1;
        for (const auto& line : lines) {
            row = std::max(row + 1, int(std::lround(line.front()->rect.top() / kTextLineMm)));
            while (page.size() < row) page << QString();
            const QString text = renderLine(placeLine(line, shifts), pageColumns);
            page << text;
        }
        out << page.join(QLatin1Char('\n'));
    }
    return out.join(QStringLiteral("\n\f"));
}

QStringList exportDocument(const Document& doc, ExportFormat format, const QString& path) {
    QStringList written;
    switch (format) {
    case ExportFormat::Pdf: writePdf(doc, path); written << path; break;
    case ExportFormat::Png: writePictures(doc, path, "PNG", written); break;
    case ExportFormat::Jpeg: writePictures(doc, path, "JPG", written); break;
    case ExportFormat::Html: writeHtml(doc, path, false, written); break;
    case ExportFormat::Xhtml: writeHtml(doc, path, true, written); break;
    case ExportFormat::Xlsx: writeXlsx(doc, path); written << path; break;
    case ExportFormat::Lotus: writeWorksheet(doc, path, false); written << path; break;
    case ExportFormat::Quattro: writeWorksheet(doc, path, true); written << path; break;
    case ExportFormat::Rtf: saveFile(path, RtfWriter(doc).build()); written << path; break;
    case ExportFormat::Text: saveFile(path, toPlainText(doc).toUtf8() + "\n"); written << path; break;
    case ExportFormat::Archive:
        saveFile(path, inMemory([&](QIODevice& out) { doc.save(out); }));
        written << path;
        break;
    }
    return written;
}

}  // namespace report
