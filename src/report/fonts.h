#pragma once
// The one substitution table from the printer fonts the layouts name to installed fonts,
// and text measurement in millimetres (needs a QGuiApplication).
#include <QFont>
#include <QString>

#include "report/page_model.h"

namespace report {

// The installed family that stands in for `family` ("Roman 20cpi" -> "Liberation Serif");
// a family not in the table is returned as given.
QString physicalFamily(const QString& family);

// A QFont for the spec, with hinting off so that widths do not depend on the resolution.
QFont toQFont(const FontSpec& spec);

double textWidthMm(const FontSpec& spec, const QString& text);
double lineHeightMm(const FontSpec& spec);
double ascentMm(const FontSpec& spec);

// The longest start of `text` that fits into `widthMm`.
QString fitToWidth(const FontSpec& spec, const QString& text, double widthMm);

// `spec`, or a smaller size of it at which `text` fits into `widthMm` (sizes in tenths of a
// point, no smaller than 1 pt).
FontSpec fontToFit(const FontSpec& spec, const QString& text, double widthMm);

// Words of `text` broken into lines no wider than `widthMm` (a word longer than the
// width stands alone and is cut).
QStringList wrapToWidth(const FontSpec& spec, const QString& text, double widthMm);

}  // namespace report
