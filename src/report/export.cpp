#include "report/export.h"

#include <QBuffer>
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
#include <cmath>
#include <map>

#include <xlsxwriter.h>

#include "platform/app_error.h"
#include "platform/platform_names.h"
#include "report/fonts.h"
#include "report/render.h"

namespace report {

namespace {

constexpr double kPdfDpi = 1200.0;
constexpr double kPictureDpi = 150.0;

platform::AppError cannotWrite(const QString& path) {
    return platform::AppError(QStringLiteral("Não foi possível gravar o arquivo: ") + path);
}

void checkWritable(const QString& path) {
    QFile f(path);
    const bool existed = f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) throw cannotWrite(path);
    f.close();
    if (!existed) f.remove();
}

// Written whole or not at all: a failed export never leaves half a file behind.
void saveFile(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw cannotWrite(path);
    f.write(data);
    if (!f.commit()) throw cannotWrite(path);
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return png;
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
        if (!pageImage(doc, i, kPictureDpi).save(file, format, format[0] == 'J' ? 90 : -1)) throw cannotWrite(file);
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
                out << "<img alt=\"\" style=\"left:" << mm(r.left()) << ";top:" << mm(r.top()) << ";width:" << mm(r.width())
                    << ";height:" << mm(r.height()) << "\" src=\"data:image/png;base64," << pngOf(it.image).toBase64()
                    << "\"" << close << "\n";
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

// "1.234,56", "-12,50", "12,50 %": the texts that go into the spreadsheet as numbers.
bool parseNumber(const QString& text, double& value, bool& percent, int& decimals) {
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+)(?:,(\\d+))?( %)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    QString digits = m.captured(2).remove(QLatin1Char('.'));
    const QString frac = m.captured(3);
    decimals = int(frac.size());
    bool ok = false;
    value = (digits + QLatin1Char('.') + (frac.isEmpty() ? QStringLiteral("0") : frac)).toDouble(&ok);
    if (m.captured(1) == QLatin1String("-")) value = -value;
    percent = !m.captured(4).isEmpty();
    return ok;
}

void writeXlsx(const Document& doc, const QString& path) {
    // Columns: the anchors (left, right or centre edge, as aligned) of every text, clustered.
    std::vector<double> anchors;
    auto anchorOf = [](const PageItem& it) {
        return it.align == Align::Left ? it.rect.left() : it.align == Align::Right ? it.rect.right() : it.rect.center().x();
    };
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items)
            if (it.isText()) anchors.push_back(anchorOf(it));
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> columns;  // representative anchor of each column
    for (double a : anchors)
        if (columns.empty() || a - columns.back() > 1.5) columns.push_back(a);
    auto columnOf = [&](double a) {
        auto it = std::lower_bound(columns.begin(), columns.end(), a - 1.5);
        return int(std::min<ptrdiff_t>(it - columns.begin(), ptrdiff_t(columns.size()) - 1));
    };

    const QByteArray file = path.toUtf8();
    checkWritable(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) throw cannotWrite(path);
    QByteArray program(platform::kProgramFile), title = doc.title.toUtf8();
    lxw_doc_properties props{};
    props.title = title.data();
    props.subject = title.data();
    props.author = program.data();
    props.company = program.data();
    props.comments = program.data();
    workbook_set_properties(wb, &props);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    std::map<QString, lxw_format*> formats;
    auto formatFor = [&](bool bold, bool number, bool percent, int decimals) {
        const QString key = QStringLiteral("%1%2%3%4").arg(bold).arg(number).arg(percent).arg(decimals);
        auto it = formats.find(key);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        if (bold) format_set_bold(f);
        if (number) {
            QString pattern = decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'))
                                           : QStringLiteral("#,##0");
            if (percent) pattern = (decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0'))
                                                 : QStringLiteral("0")) + QStringLiteral("\" %\"");
            format_set_num_format(f, pattern.toUtf8().constData());
        }
        formats.emplace(key, f);
        return f;
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        const double width = c + 1 < columns.size() ? std::max(4.0, (columns[c + 1] - columns[c]) / 2.0) : 14.0;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(width, 60.0), nullptr);
    }
    lxw_row_t row = 0;
    for (const Page& p : doc.pages) {
        std::vector<const PageItem*> texts;
        for (const PageItem& it : p.items)
            if (it.isText() && !it.text.trimmed().isEmpty()) texts.push_back(&it);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.top() < b->rect.top();
        });
        double lineTop = -1e9;
        bool first = true;
        for (const PageItem* it : texts) {
            if (!first && it->rect.top() - lineTop > 1.0) { ++row; lineTop = it->rect.top(); }
            if (first) { lineTop = it->rect.top(); first = false; }
            const lxw_col_t col = lxw_col_t(columnOf(anchorOf(*it)));
            double value = 0;
            bool percent = false;
            int decimals = 0;
            if (parseNumber(it->text, value, percent, decimals)) {
                worksheet_write_number(ws, row, col, value, formatFor(it->font.bold, true, percent, decimals));
            } else {
                const QByteArray s = it->text.toUtf8();
                worksheet_write_string(ws, row, col, s.constData(), formatFor(it->font.bold, false, false, 0));
            }
        }
        row += 2;
    }
    if (workbook_close(wb) != LXW_NO_ERROR) throw cannotWrite(path);
}

}  // namespace

const std::vector<FormatInfo>& exportFormats() {
    static const std::vector<FormatInfo> list{
        {ExportFormat::Pdf, QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf")},
        {ExportFormat::Png, QStringLiteral("Imagem PNG, uma por página (*.png)"), QStringLiteral("png")},
        {ExportFormat::Jpeg, QStringLiteral("Imagem JPEG, uma por página (*.jpg)"), QStringLiteral("jpg")},
        {ExportFormat::Html, QStringLiteral("Página HTML, uma por página (*.html)"), QStringLiteral("html")},
        {ExportFormat::Xhtml, QStringLiteral("Página XHTML, uma por página (*.xhtml)"), QStringLiteral("xhtml")},
        {ExportFormat::Xlsx, QStringLiteral("Planilha Excel (*.xlsx)"), QStringLiteral("xlsx")},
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
    checkWritable(path);
    QPdfWriter writer(path);
    writer.setResolution(int(kPdfDpi));
    writer.setPageLayout(layoutFor(doc));
    writer.setTitle(doc.title);
    writer.setCreator(QString::fromLatin1(platform::kProgramFile));
    QPainter p;
    if (!p.begin(&writer)) throw cannotWrite(path);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        renderPage(p, doc.pages[i], kPdfDpi);
    }
    if (!p.end()) throw cannotWrite(path);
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

// Characters are wider than the proportional fonts of the layout: a text that would run
// into the one before it on its line moves right, and a row closer to the one above than a
// line pitch takes the next line, so that nothing is overwritten.
QString toPlainText(const Document& doc) {
    const double colMm = 2.54, lineMm = 25.4 / 6.0;
    QStringList pages;
    for (const Page& p : doc.pages) {
        std::vector<const PageItem*> texts;
        for (const PageItem& it : p.items)
            if (it.isText() && !it.text.isEmpty()) texts.push_back(&it);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.top() < b->rect.top();
        });
        QStringList out;
        int line = -1;
        size_t i = 0;
        while (i < texts.size()) {
            const double rowTop = texts[i]->rect.top();
            std::vector<std::pair<int, const PageItem*>> row;  // desired start column, item
            for (; i < texts.size() && texts[i]->rect.top() - rowTop <= 1.0; ++i) {
                const PageItem* it = texts[i];
                const int len = int(it->text.size());
                int col = int(std::lround(it->rect.left() / colMm));
                if (it->align == Align::Right) col = int(std::lround(it->rect.right() / colMm)) - len;
                else if (it->align == Align::Center) col = int(std::lround(it->rect.center().x() / colMm)) - len / 2;
                row.emplace_back(std::max(0, col), it);
            }
            std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            line = std::max(line + 1, int(std::lround(rowTop / lineMm)));
            while (out.size() < line) out << QString();
            QString text;
            for (const auto& [col, it] : row) {
                const int start = text.isEmpty() ? col : std::max(col, int(text.size()) + 1);
                text += QString(start - text.size(), QLatin1Char(' ')) + it->text;
            }
            out << text;
        }
        pages << out.join(QLatin1Char('\n'));
    }
    return pages.join(QStringLiteral("\n\f"));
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
    case ExportFormat::Text: saveFile(path, toPlainText(doc).toUtf8() + "\n"); written << path; break;
    case ExportFormat::Archive: doc.saveToFile(path); written << path; break;
    }
    return written;
}

}  // namespace report
