#pragma once
// Small helpers for building hand datasets in tests.
#include <QStringList>
#include <ostream>
#include <QVariantList>
#include <utility>
#include <vector>

#include "dataset/dataset.h"

QT_BEGIN_NAMESPACE
// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testds {

struct FieldDef {
    const char* name;
    ds::FieldType type;
    int size = 0;
};

inline void define(ds::Dataset& d, const std::vector<FieldDef>& defs)
{
    d.close();
    d.clearFieldDefs();
    for (const auto& f : defs)
        d.addFieldDef(QString::fromUtf8(f.name), f.type, f.size);
    d.createDataset();
}

// Appends one row, the values in field order (an invalid QVariant leaves the field Null).
inline void addRow(ds::Dataset& d, const QVariantList& values)
{
    d.append();
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].isValid())
            d.field(i).setValue(values[i]);
    }
    d.post();
}

// The texts of `field` for every row from the first, in the current order.
inline QStringList walk(ds::Dataset& d, const QString& field)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(field).asString();
    return out;
}

}  // namespace testds
