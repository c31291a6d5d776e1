// The dataset's own file format, all big-endian through QDataStream (Qt 6.0 encoding):
//   "QVDS", quint16 version, QString dataset name,
//   quint32 field count, per field: QString name, quint8 type, qint32 size,
//   quint32 row count, per row and field: quint8 0 (Null) or 1 followed by the value
//   (qint64 for Integer and Decimal units, double, QString, QDate, QDateTime, QByteArray).
// Calculated fields are not stored: their owner computes them.
#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include "dataset/dataset.h"
#include "dataset/dataset_impl.h"
#include "platform/app_error.h"
#include "platform/file_set.h"

namespace ds {

namespace {

// The four bytes every saved file starts with; loadFromFile compares them before it reads anything
// else.
constexpr char kMagic[4] = {'Q', 'V', 'D', 'S'};
// Only files written with exactly this version load; any other number is refused, not converted.
constexpr quint16 kVersion = 1;
// Set on both the writing and the reading stream, so both sides use the same encoding of strings,
// dates and doubles.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Writes one presence byte, then, for a non-Null cell, the value through the stream operator of
// whatever alternative the variant holds. readCell chooses what to read from the field's type, so
// the two agree only while each cell holds its field's storage type.
void writeCell(QDataStream& out, const detail::Cell& cell)
{
    if (detail::isNull(cell)) {
        out << quint8(0);
        return;
    }
    out << quint8(1);
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The visitor must compile for every alternative, and monostate has no stream
            // operator, so that alternative is excluded at compile time.
            if constexpr (!std::is_same_v<T, std::monostate>)
                out << v;
        },
        cell);
}

// Default-constructs T, so a failed read still yields a defined value; the caller's stream status
// check tells whether it was real.
template <typename T>
detail::Cell readValue(QDataStream& in)
{
    T v{};
    in >> v;
    return v;
}

// The field's declared type, not anything in the file, decides what follows a present marker, and
// any marker other than 0 counts as present. For example, a Decimal cell with marker 1 reads one
// qint64 of units.
detail::Cell readCell(QDataStream& in, FieldType type)
{
    quint8 present = 0;
    in >> present;
    if (present == 0)
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::Decimal:
        return readValue<qint64>(in);
    case FieldType::Float:
        return readValue<double>(in);
    case FieldType::String:
        return readValue<QString>(in);
    case FieldType::Date:
        return readValue<QDate>(in);
    case FieldType::DateTime:
        return readValue<QDateTime>(in);
    case FieldType::Blob:
        return readValue<QByteArray>(in);
    }
    // Reached only for a type byte outside the enum, and loadFromFile rejects those while reading
    // the header.
    return {};
}

[[noreturn]] void unreadable(const QString& path, const QString& reason)
{
    throw platform::AppError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, reason));
}

}  // namespace

// Collects the numbers of the non-calculated fields once, so the header and every row write the
// same columns in the same order. A field's position in the file can differ from its number in the
// dataset.
void Dataset::saveToFile(const QString& path) const
{
    const Impl& d = *d_;
    std::vector<int> stored;
    for (std::size_t i = 0; i < d.specs.size(); ++i) {
        if (!d.calcs[i])
            stored.push_back(int(i));
    }

    // The whole content is built in memory first, so nothing touches the file until it is
    // complete.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(kStreamVersion);
    out.writeRawData(kMagic, sizeof kMagic);
    out << kVersion << name_ << quint32(stored.size());
    for (int f : stored) {
        const detail::FieldSpec& spec = d.specs[std::size_t(f)];
        out << spec.name << quint8(spec.type) << qint32(spec.size);
    }
    // Every stored row is counted and written; the filter has no effect on what is saved.
    out << quint32(d.rows.size());
    for (const detail::Cells& row : d.rows) {
        for (int f : stored)
            writeCell(out, row[std::size_t(f)]);
    }
    // An existing file is replaced whole or left as it was.
    platform::FileSet file;
    file.write(path, bytes);
    file.commit();
}

void Dataset::loadFromFile(const QString& path)
{
    // Reads and checks the whole file into local vectors; the dataset itself changes only after
    // every check has passed.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable(path, file.errorString());
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    char magic[sizeof kMagic] = {};
    // A short read and wrong magic bytes are reported the same way.
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic) || !std::equal(magic, magic + 4, kMagic))
        unreadable(path, QStringLiteral("não é um arquivo de conjunto de dados"));
    quint16 version = 0;
    QString savedName;
    quint32 fieldCount = 0;
    in >> version;
    if (version != kVersion)
        unreadable(path, QStringLiteral("versão %1 do formato não suportada").arg(version));
    in >> savedName >> fieldCount;
    // The upper bound keeps a damaged header from driving a huge allocation of field specs; a file
    // with zero fields is refused too.
    if (in.status() != QDataStream::Ok || fieldCount == 0 || fieldCount > 100000)
        unreadable(path, QStringLiteral("arquivo danificado"));

    std::vector<detail::FieldSpec> specs;
    for (quint32 i = 0; i < fieldCount; ++i) {
        QString name;
        quint8 type = 0;
        qint32 size = 0;
        in >> name >> type >> size;
        // The type byte must name an enum value, so the FieldType cast below and readCell's switch
        // only ever see known types.
        if (in.status() != QDataStream::Ok || name.trimmed().isEmpty() || type > quint8(FieldType::Blob) ||
            size < 0 || (FieldType(type) == FieldType::Decimal && size > 18))
            unreadable(path, QStringLiteral("arquivo danificado"));
        specs.push_back(detail::FieldSpec{name, FieldType(type), size});
    }
    quint32 rowCount = 0;
    in >> rowCount;
    std::vector<detail::Cells> rows;
    // Stops at the first stream error instead of trusting rowCount, so a damaged count ends as
    // soon as the data runs out; the status check below then rejects the file.
    for (quint32 r = 0; r < rowCount && in.status() == QDataStream::Ok; ++r) {
        detail::Cells row;
        row.reserve(specs.size());
        for (const detail::FieldSpec& spec : specs)
            row.push_back(readCell(in, spec.type));
        rows.push_back(std::move(row));
    }
    if (in.status() != QDataStream::Ok)
        unreadable(path, QStringLiteral("arquivo danificado"));

    // Only now, with the whole file read, does the dataset change.
    if (state() == DatasetState::Insert || state() == DatasetState::Edit)
        cancel();
    std::vector<std::unique_ptr<Field>> fields;
    // One empty function per field: every loaded field is a data field.
    std::vector<CalcFn> calcs(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Compares each name with the earlier ones without regard to case, as field lookup by name
        // does.
        if (std::any_of(specs.begin(), specs.begin() + qsizetype(i), [&](const detail::FieldSpec& s) {
                return s.name.compare(specs[i].name, Qt::CaseInsensitive) == 0;
            }))
            unreadable(path, QStringLiteral("campo '%1' repetido").arg(specs[i].name));
        fields.push_back(std::unique_ptr<Field>(new Field(this, int(i), specs[i].name, specs[i].type, specs[i].size, false)));
    }
    // Fields, specs, calculation functions and rows are handed over together.
    d_->replaceContents(std::move(fields), std::move(specs), std::move(calcs), std::move(rows));
}

}  // namespace ds
