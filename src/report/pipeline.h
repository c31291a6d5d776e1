#pragma once
// Where a report reads its rows: a pipeline walks a data source from the first row on.
// DatasetPipeline (dataset_pipeline.h) reads a ds::Dataset; TablePipeline holds rows itself.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The current row's value; an invalid QVariant is Null.
    virtual QVariant value(const QString& field) const = 0;
};

// Rows held in memory: fixtures, and the engine's copy of each pipeline's rows.
class TablePipeline : public Pipeline {
public:
    TablePipeline() = default;
    explicit TablePipeline(QStringList fields) : fields_(std::move(fields)) { reindex(); }

    void setFields(const QStringList& fields) { fields_ = fields; rows_.clear(); reindex(); }
    void addRow(std::vector<QVariant> row) { row.resize(fields_.size()); rows_.push_back(std::move(row)); }
    void clearRows() { rows_.clear(); pos_ = 0; }
    int rowCount() const { return int(rows_.size()); }
    int position() const { return pos_; }
    void setPosition(int row) { pos_ = row; }

    // Copies every row of `source` from its first.
    static TablePipeline snapshot(Pipeline& source);

    void first() override { pos_ = 0; }
    void next() override { if (pos_ < int(rows_.size())) ++pos_; }
    bool eof() const override { return pos_ >= int(rows_.size()); }
    QStringList fieldNames() const override { return fields_; }
    QVariant value(const QString& field) const override { return valueAt(pos_, field); }

    int fieldIndex(const QString& field) const { return index_.value(field.toUpper(), -1); }
    QVariant valueAt(int row, const QString& field) const;
    QVariant valueAt(int row, int fieldIndex) const;

private:
    void reindex();
    QStringList fields_;
    QHash<QString, int> index_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
};

// How a value prints: Null as nothing; numbers through the display format ("#,0.00;-#,0.00",
// "0.00 %"...) with Brazilian separators, or as they stand when there is none; texts as they
// stand; dates dd/mm/yyyy.
QString displayText(const QVariant& value, const QString& displayFormat);

// The value read as a number for sums (Null and non-numbers add 0).
double numericValue(const QVariant& value);

}  // namespace report
