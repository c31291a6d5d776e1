#pragma once
// Lays a report out into pages: generation of band instances in data order (events, texts,
// sums, heights), then pagination (headers, footers, new-page and keep-together groups,
// reprinted headers, the no-data page) and the page numbers once the count is known.
#include "report/page_model.h"
#include "report/report.h"

namespace report {

// Runs the report's before-print event, reads every pipeline from its first row and
// returns the laid-out document. Needs a QGuiApplication (fonts are measured).
Document layout(Report& report);

// The page numbering text: "Página 3 de 12".
QString pageSetText(int pageNo, int pageCount);

}  // namespace report
