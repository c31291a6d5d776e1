#pragma once
// Fills a dataset from a SELECT run through the database driver: the query channels of the
// data module (cdsClasse and the like) use it as their provider.
#include <functional>

#include "dataset/dataset.h"
#include "fbdriver/db_api.h"

class SqlProvider : public ds::DatasetProvider {
public:
    using ConnectionSource = std::function<fbdriver::Connection&()>;
    explicit SqlProvider(ConnectionSource source);
    // Fields follow the result's columns: integers -> Integer (BIGINT too), NUMERIC/DECIMAL
    // -> Decimal (exact), DOUBLE/FLOAT -> Float, CHAR/VARCHAR -> String(size), DATE -> Date,
    // TIMESTAMP -> DateTime, TIME -> String(12), BOOLEAN -> Integer 0/1, BLOB -> Blob,
    // text BLOB -> String (unbounded). A repeated column name gets "_1", "_2"...
    // The statement runs before the target is touched: when it fails, the target stays as
    // it was.
    void fill(ds::Dataset& target, const QString& commandText) override;

private:
    ConnectionSource source_;
};
