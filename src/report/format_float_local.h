#pragma once
// Stand-in for platform's formatFloat until src/platform/br_format.h is on main; remove this
// file then and call platform::formatFloat from display_format.cpp.
#include <QString>

namespace report::fallback {

// FormatFloat patterns ("#,##0.00", "#,0.00;-#,0.00", "0.00 %", sections positive;negative;zero)
// with Brazilian separators: 1.234,56.
QString formatFloat(const QString& pattern, double value);

}  // namespace report::fallback
