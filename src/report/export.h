#pragma once
// The report's output devices besides the screen: PDF, pictures per page, HTML and XHTML
// pages, spreadsheets (XLSX, Lotus WK1, Quattro WQ1), RTF with text boxes, plain text for
// character printers and the report archive.
#include <QString>
#include <QStringList>
#include <vector>

#include "report/page_model.h"

namespace report {

enum class ExportFormat { Pdf, Png, Jpeg, Html, Xhtml, Xlsx, Lotus, Quattro, Rtf, Text, Archive };

struct FormatInfo {
    ExportFormat format;
    QString description;  // shown in the format choice
    QString extension;    // without the dot
};

// Every format the preview offers, PDF first (the default).
const std::vector<FormatInfo>& exportFormats();
const FormatInfo& formatInfo(ExportFormat f);

// The format whose extension `extension` is (without the dot, any case); null for none.
const FormatInfo* formatOfExtension(const QString& extension);

// Writes `doc` to `path` in `format`; returns the files written (one per page for pictures
// and HTML or XHTML: "Report.png", "Report2.png"...). The files are put in place only when all
// are written: on failure the older files stay as they were, and platform::AppError names the
// file and the system's reason.
QStringList exportDocument(const Document& doc, ExportFormat format, const QString& path);

// The files that exportDocument would write.
QStringList exportFiles(const Document& doc, ExportFormat format, const QString& path);

// PDF: A4 pages as laid out, fonts embedded, text selectable, no encryption.
void writePdf(const Document& doc, const QString& path);

// The file of page `pageIndex` (from 0) when a format writes one file per page.
QString pageFileName(const QString& path, int pageIndex);

// Plain text for character printers: 20 characters per inch, 6 lines per inch, pages
// separated by form feeds.
QString toPlainText(const Document& doc);

}  // namespace report
