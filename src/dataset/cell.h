#pragma once
// One stored value of a dataset row, and the conversions between it and what callers
// hand in or read out. Every write goes through the field's type, so a value is always
// held in the form the field stores: texts cut to the field's size, "" as Null, numbers
// of a Decimal field as exact scaled integers.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <variant>
#include <vector>

#include "dataset/dataset.h"

namespace ds::detail {

// Integer fields and the units of Decimal fields are qint64; Float is double.
using Cell = std::variant<std::monostate, qint64, double, QString, QDate, QDateTime, QByteArray>;
using Cells = std::vector<Cell>;

struct FieldSpec {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // String: characters (0 = unbounded); Decimal: digits after the point
};

inline bool isNull(const Cell& c) { return std::holds_alternative<std::monostate>(c); }

// At most `chars` characters (code points, a surrogate pair counting once).
QString cutToChars(const QString& text, int chars);
// Three-way comparison by code point.
int compareText(const QString& a, const QString& b);
// Three-way comparison of two values of one field; Null sorts first.
int compareCells(const Cell& a, const Cell& b);
bool cellsEqual(const Cell& a, const Cell& b);
std::size_t hashCell(const Cell& c);

// Into a field's stored form; a value that does not convert throws platform::AppError.
Cell fromText(const QString& text, const FieldSpec& spec);
Cell fromInteger(qint64 value, const FieldSpec& spec);
Cell fromFloat(double value, const FieldSpec& spec);
Cell fromDate(const QDate& value, const FieldSpec& spec);
Cell fromDateTime(const QDateTime& value, const FieldSpec& spec);
Cell fromBytes(const QByteArray& value, const FieldSpec& spec);
Cell fromVariant(const QVariant& value, const FieldSpec& spec);

// Out of a field's stored form. Null reads as 0, "" or an invalid date.
QString toText(const Cell& c, const FieldSpec& spec);
qint64 toInteger(const Cell& c, const FieldSpec& spec);
double toFloat(const Cell& c, const FieldSpec& spec);
QDate toDate(const Cell& c, const FieldSpec& spec);
QDateTime toDateTime(const Cell& c, const FieldSpec& spec);
QByteArray toBytes(const Cell& c, const FieldSpec& spec);
QVariant toVariant(const Cell& c, const FieldSpec& spec);

// Parses a plain decimal text ("-12.345", "7", ".5") into units of 10^-scale, halves
// rounded away from zero. False when the text is not such a number or does not fit.
bool parseDecimal(const QString& text, int scale, qint64& units);
// Parses a number in C form, blanks around it allowed.
bool parseFloat(const QString& text, double& value);
bool parseInteger(const QString& text, qint64& value);
bool parseDate(const QString& text, QDate& value);
bool parseDateTime(const QString& text, QDateTime& value);

// units / 10^scale as the double nearest the decimal text.
double decimalToDouble(qint64 units, int scale);

}  // namespace ds::detail
