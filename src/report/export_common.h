#pragma once
// What the export writers share: the files of an export written whole (platform::FileSet), the
// grid of texts by rows that the worksheets read, and the cells a worksheet row makes of it.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <vector>

#include "platform/file_set.h"
#include "report/page_model.h"

class QIODevice;

namespace report::detail {

using platform::cannotWrite;
using platform::FileSet;

// What `write` puts out, in memory.
QByteArray inMemory(const std::function<void(QIODevice&)>& write);

QByteArray pngOf(const QImage& image);

// Where a text stands in its line: the edge it is aligned to, or its centre.
double anchorOf(const PageItem& it);

// The non-blank texts of a page by lines, top to bottom: texts whose tops lie within 1 mm of
// the line's first share it. Each line is in reading order, by the edge or centre each text is
// aligned to (texts that do not overlap on the page read in that order).
std::vector<std::vector<const PageItem*>> textLines(const Page& page);

struct TextRow {
    int row;  // from 0, across all pages
    std::vector<const PageItem*> texts;  // in reading order
};

// The lines of every page as worksheet rows; one empty row separates the pages.
std::vector<TextRow> textRows(const Document& doc);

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
bool parseNumber(const QString& text, NumberText& n);

// The texts of one report line that one cell of a worksheet row holds: an amount alone, or
// texts joined with a blank.
struct RowCell {
    int col;
    bool number;
    std::vector<const PageItem*> texts;

    QString text() const;
    bool bold() const;
};

// The cells of a row, left to right in the report's reading order. Each text goes to the column
// under its anchor. Where that cell is taken, a text takes the next column to the right when the
// next amount of the row keeps its own, and else is joined to the text before it with a blank,
// so that every text stays and in its order. An amount is never joined: where it meets a text in
// its column, the text gives way to a free column on its left, or else the amount takes the next
// column to the right.
std::vector<RowCell> rowCells(const std::vector<const PageItem*>& texts,
                              const std::function<int(const PageItem&)>& columnOf,
                              const std::function<bool(const PageItem&)>& isNumber);

// The writers of each family.
QByteArray pdfOf(const Document& doc, const QString& path, const QList<int>& pages);  // pages from 1
QPageLayout pageLayoutOf(const Document& doc);  // the report's pages, without margins
void writePictures(const Document& doc, const QString& path, const char* format, FileSet& files);
void writeHtml(const Document& doc, const QString& path, bool xhtml, FileSet& files);
void writeXlsx(const Document& doc, const QString& path, FileSet& files);
void writeWorksheet(const Document& doc, const QString& path, bool quattro, FileSet& files);
QByteArray rtfOf(const Document& doc);

}  // namespace report::detail
