/*
 * Keeps rows in memory for TablePipeline and turns field values into printed text or into numbers
 * for sums. snapshot walks any Pipeline from first() to eof() and copies each row's values in the
 * order of the source's field names. Lookups by name go through index_, a map from upper-cased
 * names to columns that reindex rebuilds. displayText picks the printed form by the value's type:
 * Null gives an empty text, numbers use the display format or plain digits with a comma, dates go
 * through the platform formatters, and anything else prints as its string.
 */
#include "report/pipeline.h"

#include <QDate>
#include <QDateTime>

#include "platform/br_format.h"

namespace report {

TablePipeline TablePipeline::snapshot(Pipeline& source) {
    // A closed source knows its fields only once first() has opened it.
    source.first();
    TablePipeline t(source.fieldNames());
    for (; !source.eof(); source.next()) {
        std::vector<QVariant> row;
        row.reserve(t.fields_.size());
        // Values are read by name, one lookup per field for each row.
        for (const QString& f : t.fields_) row.push_back(source.value(f));
        t.rows_.push_back(std::move(row));
    }
    return t;
}

void TablePipeline::reindex() {
    index_.clear();
    // Upper-case keys make lookups ignore case; when two fields share a name, the later column
    // wins.
    for (int i = 0; i < fields_.size(); ++i) index_.insert(fields_[i].toUpper(), i);
}

QVariant TablePipeline::valueAt(int row, const QString& field) const {
    return valueAt(row, fieldIndex(field));
}

QVariant TablePipeline::valueAt(int row, int fieldIndex) const {
    // A row out of range or an unknown field (index −1) gives an invalid QVariant, which reads as
    // Null.
    if (row < 0 || row >= int(rows_.size()) || fieldIndex < 0) return {};
    return rows_[row][fieldIndex];
}

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant& v) {
    // Doubles and floats go on to the 'g' formatting; every other numeric type prints as a whole
    // number.
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

}  // namespace

QString displayText(const QVariant& value, const QString& displayFormat) {
    if (!value.isValid() || value.isNull()) return {};
    if (isNumber(value)) {
        // A display format applies to integers too, after conversion to double.
        if (!displayFormat.isEmpty()) return platform::formatFloat(displayFormat, value.toDouble());
        if (isInteger(value)) return QString::number(value.toLongLong());
        // Gives 15 significant digits, drops trailing zeros and swaps the point for a comma, with
        // no thousands separators: 1234.5 gives "1234,5".
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (value.typeId() == QMetaType::QDate) return platform::formatDate(value.toDate());
    if (value.typeId() == QMetaType::QDateTime) return platform::formatDateTime(value.toDateTime());
    return value.toString();
}

double numericValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Texts that do not convert to a number, and other types that do not convert, count as 0.
    return ok ? d : 0.0;
}

}  // namespace report
