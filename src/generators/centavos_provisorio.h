#pragma once
// Amounts in whole cents (until the shared helpers of the composite tables land).
#include <QString>
#include <QStringList>
#include <vector>

#include "dataset/dataset.h"

using Centavos = qint64;
Centavos EmCentavos(double valor);
double EmReais(Centavos valor);
Centavos Parcela(Centavos valor, int percentual);
void DefinePercentualCentavos(ds::Field& campo, Centavos valor, Centavos base);
std::vector<Centavos> SomaCentavos(ds::Dataset& cds, const QString& filtro, const QStringList& campos);
