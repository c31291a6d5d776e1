/*
 * Builds a dataset's structure and rows from one query result. The connection source runs the
 * statement first. Each result column then becomes a field definition, with its type mapped by
 * fieldTypeOf and its name made unique by uniqueNames. Each result row is appended and posted, its
 * values converted by assign. The target is closed and its definitions cleared only after the
 * query has returned, and it ends on its first record.
 */
#include "dataset/sql_provider.h"

#include <QSet>
#include <utility>

namespace {

// Merges lambdas into one visitor, so std::visit calls the one that matches the variant's held
// type.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Size holds the text width for String and the number of decimals for Decimal; it is 0 otherwise.
std::pair<ds::FieldType, int> fieldTypeOf(const fbdriver::Column& column)
{
    using fbdriver::ColumnType;
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Boolean:
        return {ds::FieldType::Integer, 0};
    case ColumnType::Decimal:
        return {ds::FieldType::Decimal, column.scale};
    case ColumnType::Double:
        return {ds::FieldType::Float, 0};
    case ColumnType::String:
        return {ds::FieldType::String, column.size};
    case ColumnType::Date:
        return {ds::FieldType::Date, 0};
    case ColumnType::Time:
        // TIME is kept as text, the way assign writes it: 8 characters, or 12 with milliseconds.
        return {ds::FieldType::String, 12};  // "HH:mm:ss.zzz"
    case ColumnType::Timestamp:
        return {ds::FieldType::DateTime, 0};
    case ColumnType::Blob:
        return {ds::FieldType::Blob, 0};
    case ColumnType::Text:
        return {ds::FieldType::String, 0};
    }
    return {ds::FieldType::String, 0};
}

// Expressions without an alias can repeat a name ("SUM", "CAST"); each field needs its own.
QStringList uniqueNames(const std::vector<fbdriver::Column>& columns)
{
    QStringList names;
    QSet<QString> taken;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        QString base = columns[i].name.trimmed();
        if (base.isEmpty())
            base = QStringLiteral("CAMPO%1").arg(i + 1);
        QString name = base;
        // Names compare in lower case, so columns SUM, sum and an unnamed third give SUM, sum_1
        // and CAMPO3.
        for (int n = 1; taken.contains(name.toLower()); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

void assign(ds::Field& field, const fbdriver::Value& value)
{
    // Decimal passes through its text form so its exact digits reach the field; booleans become 0
    // or 1 for the Integer field they map to.
    std::visit(Overloaded{
                   [&](std::monostate) { field.clear(); },
                   [&](qint64 v) { field.setValue(QVariant::fromValue<qlonglong>(v)); },
                   [&](const fbdriver::Decimal& v) { field.setAsString(v.toString()); },
                   [&](double v) { field.setAsFloat(v); },
                   [&](const QString& v) { field.setAsString(v); },
                   [&](const QDate& v) { field.setAsDate(v); },
                   [&](const QTime& v) { field.setAsString(v.toString(v.msec() ? Qt::ISODateWithMs : Qt::ISODate)); },
                   [&](const QDateTime& v) { field.setAsDateTime(v); },
                   [&](const QByteArray& v) { field.setAsBytes(v); },
                   [&](bool v) { field.setAsInteger(v ? 1 : 0); },
               },
               value);
}

}  // namespace

SqlProvider::SqlProvider(ConnectionSource source) : source_(std::move(source)) {}

void SqlProvider::fill(ds::Dataset& target, const QString& commandText)
{
    // If the query throws, nothing below runs and the target keeps its data.
    const fbdriver::ResultSet result = source_().query(commandText);

    target.close();
    target.clearFieldDefs();
    const QStringList names = uniqueNames(result.columns);
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        const auto [type, size] = fieldTypeOf(result.columns[i]);
        target.addFieldDef(names[qsizetype(i)], type, size);
    }
    target.createDataset();

    std::vector<ds::Field*> fields;
    for (int i = 0; i < target.fieldCount(); ++i)
        fields.push_back(&target.field(i));
    for (const auto& row : result.rows) {
        target.append();
        // Only positions present in both the row and the field list are filled.
        for (std::size_t i = 0; i < fields.size() && i < row.size(); ++i)
            assign(*fields[i], row[i]);
        target.post();
    }
    target.first();
}
