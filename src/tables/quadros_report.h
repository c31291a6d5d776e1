#pragma once
// What the tables' report bodies share: their font and their amount formats.
#include <QString>

#include "report/page_model.h"

namespace tables {

// Amounts with their sign, and without it (some totals of tables 4 and 6).
inline const QString kFormatoValor = QStringLiteral("#,0.00;-#,0.00");
inline const QString kFormatoSemSinal = QStringLiteral("#,0.00;#,0.00");

inline report::FontSpec roman(double size = 8.0, bool bold = false)
{
    return {QStringLiteral("Roman 20cpi"), size, bold, false};
}

}  // namespace tables
