#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// Numbers and dates written the Brazilian way (1.234,56; dd/mm/yyyy) whatever the machine's
// locale.

// The framework's FormatFloat: sections "positive;negative;zero", "0" and "#" digit
// placeholders, "," asks for thousands separators, the first "." places the decimal point,
// quoted or other text kept as it stands ("%" does not scale). Halves round away from zero
// on the value's 18-digit decimal text, as Arredonda does.
QString formatFloat(const QString& pattern, double value);

// "R$ 1.234,56"; negative amounts "-R$ 1.234,56".
QString formatCurrency(double value);

// "dd/mm/yyyy"; empty for an invalid date.
QString formatDate(const QDate& date);
// "dd/mm/yyyy hh:mm:ss", the time left out when it is exactly midnight.
QString formatDateTime(const QDateTime& dateTime);
// "dd/mm/yyyy" (day and month may have one digit) -> the date; an invalid date on bad text.
QDate parseDateBr(const QString& text);

}  // namespace platform
