#pragma once
// What every generator does with its table dataset: the layout and the skeleton around the
// rows, the snapshot file, the amount conventions, the sums over filtered rows, and the
// running of another table on a dataset of the caller's own.
#include <QString>
#include <QStringList>
#include <functional>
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

// An amount of a row that a statement did return. Null there is a sum over entries that all
// lack their amount: read as 0 it would print a wrong figure, so the run stops, naming the
// table line `linha` ("Quadro 1, linha 4, RECEITA 11120200").
// `linha` is asked for only when the run stops.
double ValorLido(const ds::Dataset& resultado, const QString& coluna, const std::function<QString()>& linha);

// A code that tells rows apart (CODRE, VINCODIGO, CONTA...) must fit its field: cut, it would
// merge with another code's row. Stops the run naming the field and the value; blanks that
// only pad the code are no loss. Names and captions are cut to their width as usual.
void VerificaChave(const ds::Field& campo, const QString& valor, const std::function<QString()>& linha);

// Arredonda(valor / base * 100, 2); Null when the base is 0.
void DefinePercentual(ds::Field& campo, double valor, double base);

// Texts of the tables that store their values as text: "#,##0.00" and "0.00 %" (no scaling).
QString FormataValor(double valor);
QString FormataPercentual(double valor);

// Sets the filter, switches filtering on and adds up each field over the rows that pass
// (an empty amount adds 0). Filtering stays on.
std::vector<double> SomaFiltrada(ds::Dataset& cds, const QString& filtro, const QStringList& campos);

// Amounts in whole cents. Every stored amount has two decimals, so sums and differences of
// them are exact in cents and equal to Arredonda of the binary sums. Shares and percentages
// are not: they are taken on the amounts' binary values and rounded by Arredonda, as the
// suite's other modules print them (25 % of 10.02 is 2.50499... and gives 2.50).
using Centavos = qint64;
Centavos EmCentavos(double valor);  // a stored amount; anything finer is rounded to the cent
double EmReais(Centavos valor);     // the double nearest the exact amount
// Arredonda(valor * percentual / 100, 2). A total that feeds a share is the binary sum of its
// parts, unrounded (the double overload): its last bits decide a share that ends in half a cent.
Centavos Parcela(Centavos valor, int percentual);
Centavos Parcela(double valor, int percentual);
// Arredonda(valor / base * 100, 2); Null when the base is 0.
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
