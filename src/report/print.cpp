/*
 * Turns the print dialog's choices into a PrintRequest, works out which pages go out in what
 * order, and sends them to a PDF file or to a scheduler queue. printDocument is the main path.
 * printedPages picks the page sequence. The file branch then writes it through FileSet, while the
 * queue branch builds scheduler options and hands the PDF to PrintScheduler::current(). That
 * scheduler is the libcups one unless install has put another in its place. A refusal becomes a
 * thrown AppError, and a success returns the status-line text.
 */
#include "report/print.h"

#include <QDir>
#include <QPrintEngine>
#include <QPrinter>
#include <cups/cups.h>

#include "platform/app_error.h"
#include "report/export_common.h"

namespace report {

using namespace detail;

namespace {

// Where Qt's print dialog leaves the scheduler's options it gathered (Qt's PPK_CupsOptions):
// name and value in turn.
constexpr auto kDialogQueueOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Replaces the value of an option already named, keeping its place, or else appends it, so a later
// call overrides an earlier one and a list built only through it holds each name once.
void setOption(PrintOptions& options, const QByteArray& name, const QByteArray& value) {
    for (auto& o : options)
        if (o.first == name) {
            o.second = value;
            return;
        }
    options.append({name, value});
}

// Maps Qt's duplex mode to the scheduler's sides value; DuplexAuto picks the short edge in
// landscape and the long edge in portrait, and the trailing return covers values outside the
// switch.
QByteArray sidesOf(QPrinter::DuplexMode duplex, bool landscape) {
    switch (duplex) {
    case QPrinter::DuplexNone: return "one-sided";
    case QPrinter::DuplexAuto: return landscape ? "two-sided-short-edge" : "two-sided-long-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    }
    return "one-sided";
}

// The scheduler of this system, through libcups: its answer, not Qt's silence, tells whether the
// print went out.
class CupsScheduler : public PrintScheduler {
public:
    // Creates a job with the options, then streams the whole PDF as its single document; the job
    // number is returned only when every step succeeded, and otherwise the failing step's reason
    // becomes the refusal.
    Answer submit(const QString& queue, const QString& title, const QByteArray& pdf,
                  const PrintOptions& options) override {
        // cupsAddOption grows this array and returns the new count; it is freed right after the
        // job is created, since only cupsCreateJob reads the options.
        cups_option_t* cupsOptions = nullptr;
        int count = 0;
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
        const QByteArray name = queue.toUtf8(), jobTitle = title.toUtf8();
        Answer answer;
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), count, cupsOptions);
        cupsFreeOptions(count, cupsOptions);
        // A job number of 0 or less means the scheduler made no job, so there is nothing to
        // cancel.
        if (job <= 0) {
            answer.refusal = lastError();
            return answer;
        }
        // The final 1 marks this as the job's last document; a finishing status above the
        // conflicting-OK range counts as failure.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
                != HTTP_STATUS_CONTINUE
            || cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE
            || cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING) {
            answer.refusal = lastError();
            // A job left without its document would wait in the queue for ever.
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
            return answer;
        }
        answer.job = job;
        return answer;
    }

private:
    // Prefers libcups' text for the last failure and falls back to the generic description of its
    // status code when that text is null or empty.
    static QString lastError() {
        const char* why = cupsLastErrorString();
        return QString::fromUtf8(why && *why ? why : ippErrorString(cupsLastError()));
    }
};

// Null while the libcups scheduler is the one in use.
PrintScheduler* installed = nullptr;

}  // namespace

// The libcups scheduler is a function-local static, built on first use and kept for the program's
// life.
PrintScheduler& PrintScheduler::current() {
    static CupsScheduler system;
    return installed ? *installed : system;
}

// std::exchange stores the new pointer and hands back the previous one, so a caller can put it
// back afterwards; the installed object stays owned by the caller.
PrintScheduler* PrintScheduler::install(PrintScheduler* scheduler) {
    return std::exchange(installed, scheduler);
}

PrintRequest PrintRequest::of(QPrinter& printer) {
    PrintRequest r;
    r.file = printer.outputFileName();
    if (r.file.isEmpty()) r.queue = printer.printerName().section(QLatin1Char('/'), 0, 0);  // without the instance
    if (printer.printRange() == QPrinter::PageRange) r.pages = printer.pageRanges();
    // A copy count below 1 is raised to 1, so the copies themselves never empty the page sequence.
    r.copies = std::max(1, printer.copyCount());
    r.collate = printer.collateCopies();
    r.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    // Only a queue can make copies itself; for a file the program always writes every copy into
    // the PDF.
    r.queueMakesCopies = r.file.isEmpty() && printer.supportsMultipleCopies();
    r.duplex = printer.duplex();
    if (r.file.isEmpty()) {
        const QStringList dialog = printer.printEngine()->property(kDialogQueueOptions).toStringList();
        // The dialog leaves a flat name, value, name, value list; the i + 1 bound skips a trailing
        // name that has no value.
        for (int i = 0; i + 1 < dialog.size(); i += 2) setOption(r.queueOptions, dialog[i].toUtf8(), dialog[i + 1].toUtf8());
    }
    return r;
}

// With pageCount 3, pages 2-5, lastPageFirst and copies 2, the set is 3,2 because pages 4 and 5
// don't exist; collated this gives 3,2,3,2, uncollated 3,3,2,2. A copies of 0 yields an empty
// list.
QList<int> printedPages(int pageCount, const QPageRanges& pages, bool lastPageFirst, int copies, bool collate) {
    QList<int> set;
    for (int p = 1; p <= pageCount; ++p)
        if (pages.isEmpty() || pages.contains(p)) set.append(p);
    if (lastPageFirst) std::reverse(set.begin(), set.end());
    QList<int> printed;
    if (collate)
        for (int c = 0; c < copies; ++c) printed += set;
    else
        for (int p : set) printed += QList<int>(copies, p);
    return printed;
}

QString printDocument(const Document& doc, const PrintRequest& request) {
    // Copies go into the PDF itself when printing to a file or to a queue that cannot make them;
    // the queue is then left to print it once.
    const bool programCopies = request.queue.isEmpty() || !request.queueMakesCopies;
    const QList<int> pages = printedPages(doc.pageCount(), request.pages, request.lastPageFirst,
                                          programCopies ? request.copies : 1, request.collate);
    // An empty sequence means none of the requested pages exist, or the report has no pages; the
    // message names the ranges asked for and the page count.
    if (pages.isEmpty())
        throw platform::AppError(QStringLiteral("O relatório não tem as páginas pedidas (%1): ele tem %2.")
                                     .arg(request.pages.toString(), doc.pageCount() == 1
                                                                        ? QStringLiteral("1 página")
                                                                        : QStringLiteral("%1 páginas").arg(doc.pageCount())));
    // To a file, the print is written as every file the program writes: whole or not at all,
    // never over a read-only file, who may open it kept.
    if (request.queue.isEmpty()) {
        FileSet files;
        files.write(request.file, pdfOf(doc, request.file, pages));
        files.commit();
        return QStringLiteral("Gravado: ") + QDir::toNativeSeparators(request.file);
    }
    const QPageLayout layout = pageLayoutOf(doc);
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    // Options start from the report's own page size and sides; the dialog's options applied below
    // may override any of these, except page-ranges, which is dropped.
    PrintOptions options{{"media", layout.pageSize().key().toUtf8()}, {"sides", sidesOf(request.duplex, landscape)}};
    if (landscape) setOption(options, "landscape", "");
    // Only a queue that makes copies is told how many and whether to collate; otherwise the copies
    // are already pages of the PDF.
    if (!programCopies && request.copies > 1) {
        setOption(options, "copies", QByteArray::number(request.copies));
        if (request.collate) setOption(options, "Collate", "True");
    }
    for (const auto& [name, value] : request.queueOptions)
        // The pages are the program's to choose: a queue choosing again among those sent gave
        // the wrong page, or none.
        if (name != "page-ranges") setOption(options, name, value);
    const PrintScheduler::Answer answer =
        PrintScheduler::current().submit(request.queue, doc.title, pdfOf(doc, request.queue, pages), options);
    if (!answer.refusal.isEmpty())
        throw platform::AppError(
            QStringLiteral("A impressão não foi enviada à impressora \"%1\": %2").arg(request.queue, answer.refusal));
    const QString sent = QStringLiteral("Enviado à impressora \"%1\"").arg(request.queue);
    // A job of 0 means the scheduler gave no number, so the status text leaves the job out.
    return answer.job > 0 ? sent + QStringLiteral(": trabalho %1").arg(answer.job) : sent;
}

}  // namespace report
