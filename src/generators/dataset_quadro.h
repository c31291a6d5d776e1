#pragma once
// What every generator does with its table dataset: the layout and the skeleton around the
// rows, the snapshot file, the amount conventions, the sums over filtered rows, and the
// running of another table on a dataset of the caller's own.
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

#include "dataset/dataset.h"
#include "generators/parametros_periodo.h"

struct CampoLayout {
    const char* nome;
    ds::FieldType tipo;
    int tamanho = 0;
};
using Layout = std::span<const CampoLayout>;

// Close; when the dataset has no field definitions, define the layout and create it; open.
void PreparaDataset(ds::Dataset& cds, Layout layout);

// Saves the dataset under `arquivo` in the year's data folder, replacing an earlier file.
void SalvaSnapshot(const ds::Dataset& cds, const QString& arquivo);

// An amount of the journal in the period's unit, unrounded, and rounded: Arredonda(valor / divisor, 2).
double DivideUnidade(double valor, qint32 divisor);
double ValorUnidade(double valor, qint32 divisor);

// Arredonda(valor / base * 100, 2); Null when the base is 0.
void DefinePercentual(ds::Field& campo, double valor, double base);

// Texts of the tables that store their values as text: "#,##0.00" and "0.00 %" (no scaling).
QString FormataValor(double valor);
QString FormataPercentual(double valor);

// Sets the filter, switches filtering on and adds up each field over the rows that pass
// (an empty amount adds 0). Filtering stays on.
std::vector<double> SomaFiltrada(ds::Dataset& cds, const QString& filtro, const QStringList& campos);

// Amounts in whole cents. Every stored amount has two decimals, so the sums, differences and
// shares that the composite tables make of them come out to the cent; binary sums and
// quotients can land a hair below a half cent and lose it (25 % of 10.02 is 2.505 -> 2.51).
using Centavos = qint64;
Centavos EmCentavos(double valor);  // a stored amount; anything finer is rounded to the cent
double EmReais(Centavos valor);     // the double nearest the exact amount
// numerador / denominador rounded half away from zero; the denominator is not 0.
qint64 DivideArredondando(qint64 numerador, qint64 denominador);
// The share `percentual` % of an amount, rounded to the cent.
Centavos Parcela(Centavos valor, int percentual);
// Arredonda(valor / base * 100, 2) on the exact amounts; Null when the base is 0.
void DefinePercentualCentavos(ds::Field& campo, Centavos valor, Centavos base);
// SomaFiltrada in cents.
std::vector<Centavos> SomaCentavos(ds::Dataset& cds, const QString& filtro, const QStringList& campos);

// Runs a table of unit Destino on a new dataset after copying the four period parameters of
// unit Origem into it. The caller owns the result: it is released when the pointer goes,
// also when the run itself raises.
template <class Origem, class Destino, class Operacao>
std::unique_ptr<ds::Dataset> GeraEmNovoDataset(Operacao&& operacao)
{
    auto cds = std::make_unique<ds::Dataset>();
    Destino::defineParametros(Origem::parametros());
    operacao(*cds);
    return cds;
}
