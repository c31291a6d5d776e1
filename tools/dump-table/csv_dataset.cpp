/*
 * Turns a dataset into CSV text. CsvDataset writes the field names as a header, then walks the
 * rows from first to eof. Each value is formatted by valorCsv, which sends strings through
 * campoCsv for quoting. Fields are joined by commas and each line ends with kFimLinha.
 */
#include "csv_dataset.h"

#include <QStringList>

namespace {

QString campoCsv(const QString& texto)
{
    if (!texto.contains(QLatin1Char(',')) && !texto.contains(QLatin1Char('"'))
        && !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')))
        return texto;
    QString q = texto;
    // Inner quotes are doubled, then the whole field is wrapped: a"b becomes "a""b".
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString valorCsv(const ds::Field& f)
{
    if (f.isNull())
        return QString();
    switch (f.dataType()) {
    case ds::FieldType::Integer:
        return QString::number(f.asLargeInt());
    case ds::FieldType::Float:
        // Adding 0.0 turns a negative zero into positive zero.
        return QString::number(f.asFloat() + 0.0, 'f', 2);  // + 0.0: no "-0.00"
    case ds::FieldType::Date:
        return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return campoCsv(f.asString());
    }
}

const QLatin1String kFimLinha("\r\n");

}  // namespace

QString CsvDataset(ds::Dataset& cds)
{
    QStringList cabecalho;
    for (int i = 0; i < cds.fieldCount(); ++i)
        cabecalho << campoCsv(cds.field(i).fieldName());
    QString saida = cabecalho.join(QLatin1Char(',')) + kFimLinha;
    for (cds.first(); !cds.eof(); cds.next()) {
        QStringList linha;
        for (int i = 0; i < cds.fieldCount(); ++i)
            linha << valorCsv(cds.field(i));
        saida += linha.join(QLatin1Char(',')) + kFimLinha;
    }
    return saida;
}
