// Lotus 1-2-3 (WK1) and Quattro Pro for DOS (WQ1) worksheets, with the report's amounts as
// numbers shown as the report shows them.
#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "report/export_common.h"

namespace report::detail {

namespace {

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

}  // namespace

void writeWorksheet(const Document& doc, const QString& path, bool quattro, FileSet& files) {
    std::map<std::pair<int, int>, WorksheetCell> cells;  // (row, column)
    int lastRow = 0, lastCol = 0;
    for (const TextRow& r : textRows(doc)) {
        if (r.row >= kWorksheetRows)
            throw worksheetTooLarge(path, QString::number(kWorksheetRows) + QStringLiteral(" linhas"));
        const auto rowOfCells = rowCells(
            r.texts,
            [](const PageItem& it) {
                // A box ending on a column boundary belongs to the column it covers.
                const double a = anchorOf(it) - (it.align == Align::Right ? 0.01 : 0.0);
                return std::clamp(int(std::floor(a / kWorksheetColumnMm)), 0, kWorksheetColumns - 1);
            },
            // These formats know no leading zeros: a code such as "02" stays a label.
            [](const PageItem& it) { NumberText n; return parseNumber(it.text, n) && !n.leadingZeros; });
        int col = 0;  // a long label runs on in the next cells: the cells after it move right
        auto put = [&](const WorksheetCell& c) {
            if (col >= kWorksheetColumns)
                throw worksheetTooLarge(path, QString::number(kWorksheetColumns) + QStringLiteral(" colunas"));
            cells[{r.row, col}] = c;
            lastRow = std::max(lastRow, r.row);
            lastCol = std::max(lastCol, col);
            ++col;
        };
        for (const RowCell& cell : rowOfCells) {
            col = std::max(col, cell.col);
            WorksheetCell c;
            NumberText n;
            if (cell.number && parseNumber(cell.texts.front()->text, n)) {
                c.value = n.percent ? n.value / 100.0 : n.value;
                const quint8 kind = n.percent ? 0x30 : n.grouped ? 0x40 : 0x00;  // percent, comma or fixed
                c.format = quint8(kind | std::min(n.decimals, 15));
                c.shownWidth = int(cell.texts.front()->text.trimmed().size());
                put(c);
                continue;
            }
            const Align align = cell.texts.size() == 1 ? cell.texts.front()->align : Align::Left;
            c.prefix = align == Align::Right ? '"' : align == Align::Center ? '^' : '\'';
            c.format = 0xFF;
            const QByteArray text = toCp850(cell.text());
            for (int from = 0; from < text.size(); from += kLabelMax) {
                c.label = text.mid(from, kLabelMax);
                put(c);
            }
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
    files.write(path, f.data());
}

}  // namespace report::detail
