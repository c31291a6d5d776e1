#pragma once
// A table dataset's rows as texts, for comparing with the rows worked out by hand: the named
// fields joined by "|", Null as nothing, floats with two decimals, in the dataset's order.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "dataset/dataset.h"

inline std::vector<std::string> LinhasDataset(ds::Dataset& cds, const QStringList& campos)
{
    std::vector<ds::Field*> fields;
    for (const QString& c : campos)
        fields.push_back(&cds.fieldByName(c));
    std::vector<std::string> linhas;
    for (cds.first(); !cds.eof(); cds.next()) {
        QStringList valores;
        for (const ds::Field* f : fields) {
            if (f->isNull())
                valores << QString();
            else if (f->dataType() == ds::FieldType::Float)
                valores << QString::number(f->asFloat(), 'f', 2);
            else
                valores << f->asString();
        }
        linhas.push_back(valores.join(QLatin1Char('|')).toStdString());
    }
    return linhas;
}
