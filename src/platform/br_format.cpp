/*
 * Writes doubles, amounts and dates in the Brazilian form with no reliance on the machine's
 * locale, and reads dates back. formatFloat splits the pattern into sections and picks one by the
 * value's sign and by whether it rounds to zero. analyze reads that section into a Layout, and
 * toDecimalText rounds the value to the section's decimal places. render then walks the section a
 * second time, writing digits, separators and literal text. Values that no fixed-point text can
 * hold go to generalForm, as does an empty pattern.
 */
#include "platform/br_format.h"

#include "platform/decimal_text.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace platform {

namespace {

constexpr QChar kThousands = QLatin1Char('.');
constexpr QChar kDecimal = QLatin1Char(',');

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Splits at ";" outside quotes; the quotes stay in the sections.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Visits the characters of a section: quote marks are dropped, and what they enclose comes
// with `quoted` set.
template <typename Visit>
void scanSection(const QString& section, Visit visit)
{
    // A quote that is never closed turns the rest of the section into literal text.
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                visit(c, true);
        } else if (isQuote(c)) {
            quote = c;
        } else {
            visit(c, false);
        }
    }
}

// intPlaceholders and fracPlaceholders count the '0' and '#' marks before and after the point.
// minInt is how many integer digits are always written. minFrac runs up to the last '0' after the
// point. thousands is set by a ',' anywhere outside quotes.
struct Layout {
    int intPlaceholders = 0;
    int minInt = 0;
    int fracPlaceholders = 0;
    int minFrac = 0;
    bool thousands = false;
};

Layout analyze(const QString& section)
{
    Layout layout;
    int firstZero = -1;
    bool afterPoint = false;
    scanSection(section, [&](QChar c, bool quoted) {
        if (quoted)
            return;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++layout.fracPlaceholders;
                if (c == QLatin1Char('0'))
                    layout.minFrac = layout.fracPlaceholders;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = layout.intPlaceholders;
                ++layout.intPlaceholders;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            layout.thousands = true;
        }
    });
    // Every integer placeholder from the first '0' onward is forced. Example "#,#00.0#": four
    // integer placeholders with the first '0' at index 2, so minInt 2; fracPlaceholders 2 and
    // minFrac 1.
    layout.minInt = firstZero < 0 ? 0 : layout.intPlaceholders - firstZero;
    return layout;
}

// The framework's general form, 15 significant digits ("1234,5", "1E18", "1,5E-20"): for an
// empty pattern and for values that fixed-point text cannot hold.
QString generalForm(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buf[64];
    // Fifteen significant digits with the shortest form, e.g. "1e+18". The steps below drop the
    // '+' and any leading exponent zeros, and swap the point for a comma: "1E18", "1,5E-20".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool minus = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(0, (minus || exponent.startsWith(QLatin1Char('+'))) ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = text.left(e) + QLatin1Char('E') + (minus ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QLatin1Char('.'), kDecimal);
    return text;
}

QString render(const QString& section, const Layout& layout, const DecimalText& number, bool sign)
{
    // The digits hold |value|·10^fracPlaceholders. Example: 1234.5 with two places gives "123450",
    // split into "1234" and "50". 0.05 gives "5", so the integer part is empty and the fraction is
    // padded to "05".
    const QString all = QString::fromLatin1(number.digits, number.length);
    QString intDigits;
    QString fracDigits;
    if (all.size() > layout.fracPlaceholders) {
        intDigits = all.left(all.size() - layout.fracPlaceholders);
        fracDigits = all.right(layout.fracPlaceholders);
    } else {
        fracDigits = QString(layout.fracPlaceholders - all.size(), QLatin1Char('0')) + all;
    }
    if (intDigits.size() < layout.minInt)
        intDigits.prepend(QString(layout.minInt - intDigits.size(), QLatin1Char('0')));
    // Zeros past minFrac are dropped, so "50" under "0.0#" becomes "5"; with no '0' after the
    // point a whole fraction of zeros disappears.
    while (fracDigits.size() > layout.minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    QString out;
    bool signDone = !sign;
    // The sign is written just before the first digit, so literal text before it comes first: "R$
    // 0.00" with -5 gives "R$ -5,00".
    const auto putSign = [&] {
        if (!signDone) {
            out += QLatin1Char('-');
            signDone = true;
        }
    };
    const int nInt = int(intDigits.size());
    const auto putIntDigit = [&](int pos) {  // pos counts from the units digit
        out += intDigits[nInt - 1 - pos];
        // A separator follows every digit whose position is a multiple of 3, e.g. 1234 gives "1",
        // ".", "234".
        if (layout.thousands && pos > 0 && pos % 3 == 0)
            out += kThousands;
    };
    // Integer digits beyond the placeholder count are all written at the first integer
    // placeholder, so 12345 under "#0" still gives "12345".
    const auto putSurplus = [&] {
        for (int pos = nInt - 1; pos >= layout.intPlaceholders; --pos)
            putIntDigit(pos);
    };

    int intIndex = 0;
    int fracIndex = 0;
    bool afterPoint = false;
    scanSection(section, [&](QChar c, bool quoted) {
        if (quoted) {
            out += c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            putSign();
            if (afterPoint) {
                if (fracIndex < fracDigits.size())
                    out += fracDigits[fracIndex];
                ++fracIndex;
            } else {
                if (intIndex == 0)
                    putSurplus();
                // Placeholders that point past the digits we have write nothing; forced zeros
                // already came from the minInt padding.
                const int pos = layout.intPlaceholders - 1 - intIndex;
                if (pos < nInt)
                    putIntDigit(pos);
                ++intIndex;
            }
        } else if (c == QLatin1Char('.')) {
            if (afterPoint)
                return;
            afterPoint = true;
            // A section with no integer placeholders, such as ".00", still writes the sign and any
            // integer digits before the comma, but only when there are digits to write.
            if (layout.intPlaceholders == 0 && (nInt > 0 || !fracDigits.isEmpty())) {
                putSign();
                putSurplus();
            }
            // The comma appears only when fraction digits are left after trimming, so 5 under
            // "0.##" gives "5".
            if (!fracDigits.isEmpty())
                out += kDecimal;
        } else if (c != QLatin1Char(',')) {
            out += c;
        }
    });
    return out;
}

}  // namespace

QString formatFloat(const QString& pattern, double value)
{
    if (pattern.isEmpty())
        return generalForm(value);
    const QStringList sections = splitSections(pattern);
    // A missing or empty section counts as absent: under "0.00;;" every value uses the first
    // section.
    const auto usable = [&](int i) { return sections.size() > i && !sections[i].isEmpty(); };

    int index = 0;
    bool sign = value < 0;
    if (value < 0 && usable(1)) {
        index = 1;
        // The digits are of |value|, so the negative section alone decides how the minus shows,
        // for example in parentheses.
        sign = false;  // the negative section writes its own sign, or none
    }
    Layout layout = analyze(sections[index]);
    DecimalText number = toDecimalText(value, layout.fracPlaceholders);
    if (!number.representable)
        return generalForm(value);
    if (number.length == 0) {
        // Zero, or rounds to zero: never "-0,00".
        index = usable(2) ? 2 : 0;
        sign = false;
        layout = analyze(sections[index]);
        number = toDecimalText(0.0, layout.fracPlaceholders);
    }
    return render(sections[index], layout, number, sign);
}

QString formatCurrency(double value)
{
    const QString amount = formatFloat(QStringLiteral("#,##0.00"), std::fabs(value));
    // An amount that rounds to zero loses its minus: -0.001 gives "R$ 0,00".
    const bool negative = value < 0 && amount != QLatin1String("0,00");
    return (negative ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + amount;
}

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    const QTime time = dateTime.time();
    QString text = formatDate(dateTime.date());
    if (time != QTime(0, 0))
        text += QStringLiteral(" %1:%2:%3")
                    .arg(time.hour(), 2, 10, QLatin1Char('0'))
                    .arg(time.minute(), 2, 10, QLatin1Char('0'))
                    .arg(time.second(), 2, 10, QLatin1Char('0'));
    return text;
}

QDate parseDateBr(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return QDate();
    // Only length and ASCII digits are checked, so "1/2/2013" passes while "01/02/13" and
    // "+1/2/2013" do not; QDate validates the actual day.
    const auto number = [](const QString& part, int minDigits, int maxDigits, bool* ok) {
        *ok = part.size() >= minDigits && part.size() <= maxDigits;
        for (QChar c : part)
            *ok = *ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        return *ok ? part.toInt() : 0;
    };
    bool okDay, okMonth, okYear;
    const int day = number(parts[0], 1, 2, &okDay);
    const int month = number(parts[1], 1, 2, &okMonth);
    const int year = number(parts[2], 4, 4, &okYear);
    if (!okDay || !okMonth || !okYear)
        return QDate();
    return QDate(year, month, day);  // invalid for 31/02 and the like
}

}  // namespace platform
