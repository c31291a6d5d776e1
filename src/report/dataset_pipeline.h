#pragma once
// A report pipeline over an in-memory dataset (the original's ppDados over dsQ1 over cdsQ1).
#include "report/pipeline.h"

namespace ds { class Dataset; }

namespace report {

class DatasetPipeline : public Pipeline {
public:
    explicit DatasetPipeline(ds::Dataset& dataset) : dataset_(dataset) {}
    ds::Dataset& dataset() const { return dataset_; }

    void first() override;  // opens a closed dataset first
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    // Numbers as double or integer, texts, dates, BLOBs as bytes; Null as an invalid QVariant.
    QVariant value(const QString& field) const override;

private:
    ds::Dataset& dataset_;
};

}  // namespace report
