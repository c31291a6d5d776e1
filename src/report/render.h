#pragma once
// Draws pages with QPainter: the preview, the printer, PDF and picture files all go through here.
#include <QPainter>

#include "report/page_model.h"

namespace report {

// Draws `page` with its top-left corner at the painter's origin, at `dpi` device pixels per
// inch (the painter's device resolution, so that point sizes come out right).
void renderPage(QPainter& painter, const Page& page, double dpi);

// The page as a picture at `dpi`, white background.
QImage pageImage(const Document& doc, int pageIndex, double dpi);

}  // namespace report
