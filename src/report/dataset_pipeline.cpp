/*
 * Adapts a ds::Dataset to the report Pipeline interface. first() opens an inactive dataset, eof()
 * treats an inactive dataset as exhausted, and value() returns each field as a QVariant chosen by
 * its declared type.
 */
#include "report/dataset_pipeline.h"

#include "dataset/dataset.h"

namespace report {

void DatasetPipeline::first() {
    if (!dataset_.isActive()) dataset_.open();
    dataset_.first();
}

void DatasetPipeline::next() { dataset_.next(); }

bool DatasetPipeline::eof() const { return !dataset_.isActive() || dataset_.eof(); }

QStringList DatasetPipeline::fieldNames() const { return dataset_.fieldNames(); }

QVariant DatasetPipeline::value(const QString& name) const {
    const ds::Field* f = const_cast<ds::Dataset&>(dataset_).findField(name);
    // A field name that is not found and a Null value both give an invalid QVariant.
    if (!f || f->isNull()) return {};
    switch (f->dataType()) {
    case ds::FieldType::Integer: return QVariant(f->asLargeInt());
    case ds::FieldType::Float:
    case ds::FieldType::Decimal: return QVariant(f->asFloat());
    case ds::FieldType::Date: return QVariant(f->asDate());
    case ds::FieldType::DateTime: return QVariant(f->asDateTime());
    case ds::FieldType::Blob: return QVariant(f->asBytes());
    case ds::FieldType::String: break;
    }
    return QVariant(f->asString());
}

}  // namespace report
