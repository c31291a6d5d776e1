/*
 * Formats a double by a pattern of up to three sections separated by ';' (positive, negative,
 * zero), with '.' grouping thousands and ',' before the decimals. formatFloat splits the pattern
 * and parses the first section into a Section. roundDigits then rounds the absolute value to that
 * section's decimals as decimal text. render pads, groups and trims those digits between the
 * section's literal prefix and suffix. A value that rounds to zero uses the third section when
 * there is one; a negative value uses the second section, which prints no sign of its own. Without
 * those sections, the first section is used and a negative value gets a '-' in front.
 */
#include "report/format_float_local.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace report::fallback {

namespace {

// Quoted text is kept with its quotes, so a ';' inside quotes does not split the pattern;
// parseSection strips the quotes later. An unclosed quote runs to the end. A pattern without ';'
// gives one section, and an empty pattern gives one empty section.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

struct Section {
    QString prefix, suffix;
    // minInt counts the '0' placeholders before the point; render pads the integer digits with
    // zeros up to this count.
    int minInt = 0;
    // maxDec counts every placeholder after the point, and minDec is the position of the last '0'
    // among them: "0.0#0#" gives minDec 3 and maxDec 4.
    int minDec = 0, maxDec = 0;
    // Set by any ',' after the first placeholder; where the commas stand does not matter, because
    // render always groups by three.
    bool thousands = false;
};

Section parseSection(const QString& s) {
    Section sec;
    bool seenPlaceholder = false, afterPoint = false;
    QString literal;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar(); else literal += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; continue; }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        // A ',' before any placeholder is plain text and becomes part of the prefix.
        if (placeholder || c == QLatin1Char('.') || (c == QLatin1Char(',') && seenPlaceholder)) {
            // The literal text collected before the first placeholder or point becomes the prefix;
            // text between placeholders is dropped.
            if (!seenPlaceholder) { sec.prefix = literal; literal.clear(); }
            seenPlaceholder = true;
            if (c == QLatin1Char('.')) afterPoint = true;
            else if (c == QLatin1Char(',')) sec.thousands = true;
            else if (afterPoint) { ++sec.maxDec; if (c == QLatin1Char('0')) sec.minDec = sec.maxDec; }
            else if (c == QLatin1Char('0')) ++sec.minInt;
            literal.clear();  // literals between placeholders are dropped
        } else {
            literal += c;
        }
    }
    // With no placeholder, the whole section is prefix text, so the pattern "abc" with the value 5
    // prints "abc5".
    if (seenPlaceholder) sec.suffix = literal; else sec.prefix = literal;
    return sec;
}

// |value| rounded half away from zero at `decimals`, on its 18-significant-digit decimal
// expansion; returns the integer and fraction digits.
void roundDigits(double value, int decimals, QString& intDigits, QString& decDigits) {
    // Seventeen digits after the point in scientific form give 18 significant digits, e.g. 1234.5
    // becomes "1.23450000000000000e+03".
    const QString e = QString::number(std::fabs(value), 'e', 17);  // d.ddddde+XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    QString mant = e.left(ePos);
    mant.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    // digits, with the decimal point after `pointPos` digits
    QString digits = mant;
    // pointPos is how many digits stand before the point: with e+03 it is 4, so
    // "123450000000000000" reads as 1234.50000…
    int pointPos = exp + 1;
    // Values below 1 get leading zeros: 0.05 is 5.0e-02, so pointPos is −1, two zeros are
    // prefixed, and the digits read 0.05… with pointPos 1.
    if (pointPos <= 0) { digits = QString(-pointPos + 1, QLatin1Char('0')) + digits; pointPos = 1; }
    const int keep = pointPos + decimals;
    // Pads with zeros so that the index keep exists even when more decimals are asked for than the
    // 18 digits provide.
    if (digits.size() < keep + 1) digits += QString(keep + 1 - digits.size(), QLatin1Char('0'));
    // digits.at(keep) is the first digit dropped; 5 or more rounds up, which is half away from
    // zero because fabs removed the sign. Example: 1234.5 at 0 decimals keeps "1234", sees 5, and
    // gives 1235.
    const bool up = digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    // Carry: trailing 9s turn into 0s; if every kept digit was 9, a 1 is prepended and the point
    // moves right. Example: 9.96 at one decimal gives "100" with pointPos 2, that is 10,0.
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) { digits[i] = QLatin1Char('0'); continue; }
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
        if (i < 0) { digits.prepend(QLatin1Char('1')); ++pointPos; }
    }
    intDigits = digits.left(pointPos);
    decDigits = digits.mid(pointPos);
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0'))) intDigits.remove(0, 1);
    // A zero integer part comes back empty. formatFloat's zero test counts on this, and render
    // pads it back to minInt zeros, so "#.0" with 0.5 prints ",5".
    if (intDigits == QLatin1String("0")) intDigits.clear();
}

QString render(const Section& sec, const QString& intIn, const QString& decIn) {
    QString intDigits = intIn;
    if (intDigits.size() < sec.minInt) intDigits = QString(sec.minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    if (sec.thousands) {
        // Inserts dots every three digits from the right: "1234567" becomes "1.234.567".
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3) intDigits.insert(i, QLatin1Char('.'));
    }
    QString dec = decIn;
    while (dec.size() > sec.minDec && dec.endsWith(QLatin1Char('0'))) dec.chop(1);
    QString out = sec.prefix + intDigits;
    if (!dec.isEmpty()) out += QLatin1Char(',') + dec;
    return out + sec.suffix;
}

}  // namespace

QString formatFloat(const QString& pattern, double value) {
    // NaN and the infinities bypass the pattern and print as QString::number gives them.
    if (std::isnan(value) || std::isinf(value)) return QString::number(value);
    const QStringList parts = splitSections(pattern);
    Section pos = parseSection(parts.value(0));
    QString intDigits, decDigits;
    // The positive section's decimals decide the zero test: −0.004 with "0.00" rounds to zero and
    // prints "0,00" without a sign.
    roundDigits(value, pos.maxDec, intDigits, decDigits);
    const bool zero = intDigits.isEmpty() && !decDigits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (zero) {
        if (parts.size() > 2 && !parts[2].isEmpty()) {
            const Section z = parseSection(parts[2]);
            // Re-rounding 0.0 at the zero section's own decimals yields an empty integer part and
            // that many zero decimals.
            roundDigits(0.0, z.maxDec, intDigits, decDigits);
            return render(z, intDigits, decDigits);
        }
        return render(pos, intDigits, decDigits);
    }
    if (value < 0) {
        if (parts.size() > 1 && !parts[1].isEmpty()) {
            const Section neg = parseSection(parts[1]);
            // The negative section re-rounds |value| at its own decimals; any '-' must be a
            // literal in that section, as in "#,0.00;-#,0.00".
            roundDigits(value, neg.maxDec, intDigits, decDigits);
            return render(neg, intDigits, decDigits);
        }
        // Without a negative section the sign goes before the prefix: "$ 0.00" with −3 gives "-$
        // 3,00".
        return QLatin1Char('-') + render(pos, intDigits, decDigits);
    }
    return render(pos, intDigits, decDigits);
}

}  // namespace report::fallback
