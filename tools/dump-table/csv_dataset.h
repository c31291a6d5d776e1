#pragma once
#include <QString>

#include "dataset/dataset.h"

// The dataset as CSV (RFC 4180): a header of the field names in layout order, then one line
// per row in the dataset's current order (its filter applies). Integers in decimal, floats
// with a point and two decimals, Null as an empty field; a field is quoted when it holds a
// comma, a quote or a line break. Lines end with CRLF.
QString CsvDataset(ds::Dataset& cds);
