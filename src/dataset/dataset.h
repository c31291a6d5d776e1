#pragma once
// The in-memory dataset: typed fields, ordered rows, Null, append/edit/post, filter
// expressions, locate, index, copy, save to file, aggregates and calculated fields.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ds {

enum class FieldType { Integer, String, Float, Date, DateTime, Decimal, Blob };

class Dataset;

// A field reads and writes the dataset's current row. Reading when there is no current row
// gives Null. Null reads as 0 for numbers and "" for texts.
class Field {
public:
    const QString& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    int size() const { return size_; }      // characters of a String field (0: unbounded); decimals of a Decimal
    bool isCalculated() const { return calculated_; }

    bool isNull() const;
    QString asString() const;   // numbers in C form ("12.5"), dates ISO
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    QVariant value() const;     // invalid QVariant for Null

    // Writes need the dataset in append or edit state (AppError otherwise).
    void setAsString(const QString& v);  // converted to the field's type; a String is cut to size
    void setAsInteger(int v);
    void setAsFloat(double v);
    void setAsDate(const QDate& v);
    void setAsDateTime(const QDateTime& v);
    void setAsBytes(const QByteArray& v);
    void setValue(const QVariant& v);    // invalid/null QVariant clears
    void clear();                        // sets Null

private:
    friend class Dataset;
    Field(Dataset* owner, int index, QString name, FieldType type, int size, bool calculated)
        : owner_(owner), index_(index), name_(std::move(name)), type_(type), size_(size),
          calculated_(calculated) {}
    Dataset* owner_;
    int index_;
    QString name_;
    FieldType type_;
    int size_;
    bool calculated_;
};

// Fills a dataset from its command text (the provider of a query-backed dataset).
class DatasetProvider {
public:
    virtual ~DatasetProvider() = default;
    // Replaces `target`'s fields with the result's columns and its rows with the result's rows.
    virtual void fill(Dataset& target, const QString& commandText) = 0;
};

enum class DatasetState { Inactive, Browse, Insert, Edit };

class Dataset {
public:
    explicit Dataset(QString name = {});
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return name_; }

    // --- definitions
    bool hasFieldDefs() const;
    int fieldDefCount() const;
    void clearFieldDefs();
    void addFieldDef(const QString& name, FieldType type, int size = 0);
    // A calculated field: its value is computed by `calc` for the current row when read.
    using CalcFn = std::function<QVariant(const Dataset&)>;
    void addCalculatedField(const QString& name, FieldType type, CalcFn calc, int size = 0);
    // Creates the (empty) storage from the definitions and opens the dataset.
    void createDataset();

    // --- state
    void open();    // with a provider: fetches the command text's rows anew
    void close();   // keeps the rows (a provider-backed dataset drops them)
    bool isActive() const;
    DatasetState state() const;
    void emptyDataset();  // removes all rows; keeps fields, index and filter settings

    // --- rows
    void append();  // new current row, all Null, in Insert state
    void edit();
    void post();    // commits the current row; under an index it takes its sorted place
    void cancel();
    void first();
    void next();
    bool eof() const;
    bool isEmpty() const;
    int recordCount() const;  // rows passing the filter

    // --- fields (names without regard to case; an unknown name throws AppError)
    int fieldCount() const;
    Field& field(int index);
    const Field& field(int index) const;
    Field& fieldByName(const QString& name);
    const Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    // --- filter, locate, index
    // Grammar: OR, AND, NOT, parentheses, comparisons = <> < <= > >= of a field with an
    // integer literal or a quoted text ('x*' with = or <> is a prefix test), LIKE with % and _.
    // A text that does not parse throws AppError naming it (when filtering is switched on).
    void setFilter(const QString& expression);
    const QString& filter() const;
    void setFiltered(bool on);  // on: moves to the first passing row
    bool filtered() const;

    // "A;B": the first row in the current order whose key fields equal the values.
    // Texts exact and case-sensitive, Null equal to ""; values compared as the field would
    // store them. Moves to the row and returns true when found.
    bool locate(const QString& keyFields, const QVariantList& values);

    // "A;B": ascending, stable; integers and floats numerically, texts by code point,
    // Null/"" first. Empty text: append order. Survives empty, close and open.
    void setIndexFieldNames(const QString& fields);
    const QString& indexFieldNames() const;

    // --- whole-dataset operations
    // Takes `source`'s fields and all its rows (ignoring its filter); keeps own filter/index.
    void copyDataFrom(const Dataset& source);
    // Our own binary format (magic, version, fields, rows); replaces an existing file;
    // throws AppError naming the file when it cannot be written.
    void saveToFile(const QString& path) const;
    void loadFromFile(const QString& path);
    // SUM of a numeric field over all rows (whatever the filter); Null rows add 0.
    double sum(const QString& fieldName) const;

    // --- provider-backed datasets (the data module's query channels)
    void setProvider(DatasetProvider* provider);  // not owned
    void setCommandText(const QString& sql);
    const QString& commandText() const;

    // For providers and readers that walk rows directly.
    int rowCountAll() const;  // every stored row, filter ignored

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d_;
    QString name_;
};

}  // namespace ds
