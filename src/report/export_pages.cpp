// PDF, pictures of each page, and the printer: the pages drawn as the preview draws them.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "platform/platform_names.h"
#include "report/export.h"
#include "report/export_common.h"
#include "report/render.h"

namespace report {

using namespace detail;

namespace {

constexpr double kPdfDpi = 1200.0;
constexpr double kPictureDpi = 150.0;

QPageLayout layoutFor(const Document& doc) {
    const bool landscape = doc.pageSize.width() > doc.pageSize.height();
    const QSizeF portrait(std::min(doc.pageSize.width(), doc.pageSize.height()),
                          std::max(doc.pageSize.width(), doc.pageSize.height()));
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace

namespace detail {

void writePictures(const Document& doc, const QString& path, const char* format, FileSet& files) {
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QString file = pageFileName(path, i);
        bool drawn = false;
        const QByteArray data = inMemory([&](QIODevice& out) {
            drawn = pageImage(doc, i, kPictureDpi).save(&out, format, format[0] == 'J' ? 90 : -1);
        });
        if (!drawn) throw cannotWrite(file, QStringLiteral("a imagem da página %1 não pôde ser gerada").arg(i + 1));
        files.write(file, data);
    }
}

QByteArray pdfOf(const Document& doc, const QString& path, int from, int to) {
    return inMemory([&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setResolution(int(kPdfDpi));
        writer.setPageLayout(layoutFor(doc));
        writer.setTitle(doc.title);
        writer.setCreator(QString::fromLatin1(platform::kProgramFile));
        QPainter p;
        if (!p.begin(&writer)) throw cannotWrite(path, QStringLiteral("o PDF não pôde ser iniciado"));
        for (int i = from; i <= to; ++i) {
            if (i > from) writer.newPage();
            renderPage(p, doc.pages[i - 1], kPdfDpi);
        }
        if (!p.end()) throw cannotWrite(path, QStringLiteral("o PDF não pôde ser concluído"));
    });
}

}  // namespace detail

void writePdf(const Document& doc, const QString& path) { exportDocument(doc, ExportFormat::Pdf, path); }

void printDocument(const Document& doc, QPrinter& printer) {
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(doc));
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    // To a file, the print is written as every file the program writes: whole or not at all,
    // never over a read-only file, who may open it kept.
    if (const QString file = printer.outputFileName(); !file.isEmpty()) {
        FileSet files;
        files.write(file, pdfOf(doc, file, from, to));
        files.commit();
        return;
    }
    QPainter p;
    if (!p.begin(&printer)) throw platform::AppError(QStringLiteral("Não foi possível iniciar a impressão."));
    const double dpi = printer.resolution();
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        renderPage(p, doc.pages[i - 1], dpi);
    }
    if (!p.end() || printer.printerState() == QPrinter::Error)
        throw platform::AppError(QStringLiteral("A impressão não pôde ser concluída."));
}

}  // namespace report
