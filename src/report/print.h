#pragma once
// Printing: the pages, copies and order the print dialog asked for, to a PDF file or to a queue
// of the system's print scheduler, which answers with the job it made or why it made none.
#include <QByteArray>
#include <QList>
#include <QPageRanges>
#include <QPrinter>
#include <QString>
#include <utility>

#include "report/page_model.h"

namespace report {

using PrintOptions = QList<std::pair<QByteArray, QByteArray>>;

// What a print asks for, as the print dialog leaves it on the printer.
struct PrintRequest {
    QString queue;  // the scheduler's queue; empty when printing to `file`
    QString file;
    QPageRanges pages;  // from 1; empty: every page
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;
    bool queueMakesCopies = false;  // else the program puts every copy in the print
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    PrintOptions queueOptions;  // those the dialog left for the queue

    static PrintRequest of(QPrinter& printer);
};

// The pages a print holds, from 1, in the order they go out: those of `pages` (every page when
// empty) that the report has, last first when asked, `copies` times: the whole set again when
// collated, else each page again before the next.
QList<int> printedPages(int pageCount, const QPageRanges& pages, bool lastPageFirst, int copies, bool collate);

// The system's print scheduler as the program speaks to it; tests stand in for it.
class PrintScheduler {
public:
    struct Answer {
        int job = 0;      // the job the scheduler made, 0 when it gives none
        QString refusal;  // the scheduler's reason when the print did not go out
    };
    virtual ~PrintScheduler() = default;
    virtual Answer submit(const QString& queue, const QString& title, const QByteArray& pdf,
                          const PrintOptions& options) = 0;

    static PrintScheduler& current();
    // Puts `scheduler` in the system's place (nullptr: the system's again); returns the one before.
    static PrintScheduler* install(PrintScheduler* scheduler);
};

// Prints `doc` as asked and returns what the preview's status line tells of it; a print that did
// not go out throws platform::AppError with the reason.
QString printDocument(const Document& doc, const PrintRequest& request);

}  // namespace report
