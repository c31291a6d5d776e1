/*
 * Maps the font families that layouts name to installed families and measures text in millimetres,
 * always against one offscreen 1×1 image set to 1200 dots per inch, so results do not depend on
 * the screen. Every measuring function goes through a cache of QFontMetricsF keyed by family,
 * size, bold and italic, each built once from toQFont. fitToWidth cuts a text by a binary search
 * over its prefixes. fontToFit shrinks the point size until the text fits. wrapToWidth fills lines
 * word by word and cuts any line that is still too wide with fitToWidth.
 */
#include "report/fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Widths are measured in pixels at this resolution and turned back into millimetres by pxToMm, so
// one measuring pixel is 25.4/1200 ≈ 0.021 mm.
constexpr double kMeasureDpi = 1200.0;

const QHash<QString, QString>& substitutions() {
    // Keys are trimmed and lower-case because physicalFamily lowers the name before the lookup; a
    // key with capitals would never match.
    static const QHash<QString, QString> table{
        {QStringLiteral("roman 20cpi"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("draft 10cpi"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("bookman old style"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
    };
    return table;
}

const QPaintDevice* measureDevice() {
    // Built once, on the first call; metrics measured against this device report pixels at
    // kMeasureDpi instead of the screen's resolution.
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // Qt takes resolution in dots per metre: 1200 / 0.0254 = 47244.09, rounded to 47244.
        const int dpm = int(kMeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

// Layout measures every text of every band: keep one metrics object per font.
const QFontMetricsF& metrics(const FontSpec& spec) {
    // Nothing is ever evicted, so the cache grows by one entry for each distinct spec measured.
    // Callers use the returned reference at once, because a later insert may rehash the table.
    static QHash<QString, QFontMetricsF> cache;
    // Example: family "Arial", size 8, bold and not italic gives the key "Arial|8b-".
    const QString key = spec.family + QLatin1Char('|') + QString::number(spec.size) +
                        (spec.bold ? QLatin1Char('b') : QLatin1Char('-')) +
                        (spec.italic ? QLatin1Char('i') : QLatin1Char('-'));
    auto it = cache.find(key);
    // Built through toQFont, so the family substitution and the 8 pt default for sizes of zero or
    // less apply to measuring exactly as to drawing.
    if (it == cache.end()) it = cache.insert(key, QFontMetricsF(toQFont(spec), measureDevice()));
    return *it;
}

// Example: 1200 measuring pixels are 25.4 mm.
double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }

}  // namespace

QString physicalFamily(const QString& family) {
    // The lookup uses the trimmed, lower-case name, but a miss returns the name unchanged: " Roman
    // 20cpi " maps to Liberation Serif, while "Helvetica" stays "Helvetica".
    return substitutions().value(family.trimmed().toLower(), family);
}

QFont toQFont(const FontSpec& spec) {
    QFont f(physicalFamily(spec.family));
    // A size of zero or less becomes 8 pt.
    f.setPointSizeF(spec.size > 0 ? spec.size : 8.0);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    // With hinting and kerning off, glyph advances follow the point size and do not shift with the
    // device's resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double textWidthMm(const FontSpec& spec, const QString& text) {
    return pxToMm(metrics(spec).horizontalAdvance(text));
}

double lineHeightMm(const FontSpec& spec) {
    return pxToMm(metrics(spec).height());
}

double ascentMm(const FontSpec& spec) {
    return pxToMm(metrics(spec).ascent());
}

QString fitToWidth(const FontSpec& spec, const QString& text, double widthMm) {
    const QFontMetricsF& fm = metrics(spec);
    // The target width in measuring pixels, plus 0.01 px of slack, so that a text exactly as wide
    // as the box is not cut by rounding. Example: 10 mm gives 472.44 px.
    const double limit = widthMm * kMeasureDpi / 25.4 + 0.01;
    if (fm.horizontalAdvance(text) <= limit) return text;
    int lo = 0, hi = int(text.size());  // text.left(lo) fits, text.left(hi) does not
    // Each pass halves hi − lo, so a 100-character text needs about 7 measurements. If even the
    // first character is too wide, lo stays 0 and the result is empty.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= limit) lo = mid; else hi = mid;
    }
    return text.left(lo);
}

FontSpec fontToFit(const FontSpec& spec, const QString& text, double widthMm) {
    FontSpec f = spec;
    double w = textWidthMm(f, text);
    // Widths scale with the size; a step of a tenth more covers what the scaling misses.
    while (w > widthMm + 0.01 && f.size > 1.0) {
        // Example: at 10 pt, a text 66 mm wide for a 60 mm box gives 10 × 60/66 × 10 = 90.9,
        // floored to 90, so the next try is 9.0 pt.
        const double scaled = std::floor(f.size * widthMm / w * 10.0) / 10.0;
        // Taking the minimum with size − 0.1 makes every pass shrink, even when the scaled size
        // rounds back to the current one. At 1 pt the loop stops whether or not the text fits.
        f.size = std::max(1.0, std::min(scaled, f.size - 0.1));
        w = textWidthMm(f, text);
    }
    return f;
}

QStringList wrapToWidth(const FontSpec& spec, const QString& text, double widthMm) {
    QStringList lines;
    // Each '\n' starts a new line; an empty paragraph yields one empty line.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Splitting on single spaces turns runs of blanks into empty words, so repeated spaces
        // survive in the output.
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word of a line is always taken, even when it is too wide; fitToWidth cuts
            // it when the line is emitted.
            if (line.isEmpty() || textWidthMm(spec, candidate) <= widthMm + 0.01) {
                line = candidate;
            } else {
                lines << fitToWidth(spec, line, widthMm);
                line = word;
            }
        }
        // Flushes the paragraph's last line, cut to the width if one long word made it too wide.
        lines << fitToWidth(spec, line, widthMm);
    }
    return lines;
}

}  // namespace report
