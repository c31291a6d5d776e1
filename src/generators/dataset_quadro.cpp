#include "generators/dataset_quadro.h"

#include <cmath>
#include <cstdlib>

#include "platform/app_error.h"
#include "platform/br_format.h"
#include "shell/core/funcoes.h"
#include "shell/core/trata_erros.h"

QString DataSQL(const QDate& data)
{
    return QLatin1Char('\'') + data.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

void PreparaDataset(ds::Dataset& cds, Layout layout)
{
    cds.close();
    if (!cds.hasFieldDefs()) {
        cds.clearFieldDefs();
        for (const CampoLayout& campo : layout)
            cds.addFieldDef(QString::fromUtf8(campo.nome), campo.tipo, campo.tamanho);
        cds.createDataset();
    }
    cds.open();
}

void SalvaSnapshot(const ds::Dataset& cds, const QString& arquivo)
{
    cds.saveToFile(RetornaCaminho(QStringLiteral("D")) + arquivo);
}

double DivideUnidade(double valor, qint32 divisor)
{
    // A unit that was never set would turn every amount into infinity.
    if (divisor <= 0)
        throw platform::AppError(QStringLiteral("Unidade dos valores não informada (divisor %1).").arg(divisor));
    return valor / divisor;
}

double ValorUnidade(double valor, qint32 divisor)
{
    return Arredonda(DivideUnidade(valor, divisor), 2);
}

void DefinePercentual(ds::Field& campo, double valor, double base)
{
    if (base == 0)
        campo.clear();
    else
        campo.setAsFloat(Arredonda(valor / base * 100, 2));
}

QString FormataValor(double valor)
{
    return platform::formatFloat(QStringLiteral("#,##0.00"), Arredonda(valor, 2));
}

QString FormataPercentual(double valor)
{
    return platform::formatFloat(QStringLiteral("0.00 %"), Arredonda(valor, 2));
}

namespace {

// Sets the filter, switches filtering on and adds up each field of the passing rows as `converte` reads it.
template <class T, class Converte>
std::vector<T> somaCampos(ds::Dataset& cds, const QString& filtro, const QStringList& campos, Converte converte)
{
    cds.setFilter(filtro);
    cds.setFiltered(true);
    std::vector<T> somas(size_t(campos.size()), T(0));
    std::vector<ds::Field*> fields;
    for (const QString& nome : campos)
        fields.push_back(&cds.fieldByName(nome));
    for (cds.first(); !cds.eof(); cds.next()) {
        for (size_t i = 0; i < fields.size(); ++i)
            somas[i] += converte(fields[i]->asFloat());
    }
    return somas;
}

quint64 modulo(qint64 v)
{
    return v < 0 ? 0 - quint64(v) : quint64(v);
}

}  // namespace

std::vector<double> SomaFiltrada(ds::Dataset& cds, const QString& filtro, const QStringList& campos)
{
    return somaCampos<double>(cds, filtro, campos, [](double v) { return v; });
}

std::vector<Centavos> SomaCentavos(ds::Dataset& cds, const QString& filtro, const QStringList& campos)
{
    return somaCampos<Centavos>(cds, filtro, campos, EmCentavos);
}

Centavos EmCentavos(double valor)
{
    const double centavos = Arredonda(valor, 2) * 100;
    // Far beyond any public budget: an amount that cannot be held to the cent is refused.
    if (!std::isfinite(centavos) || std::fabs(centavos) > 9e15)
        throw platform::AppError(QStringLiteral("Valor fora do intervalo: %1").arg(valor));
    return std::llround(centavos);
}

double EmReais(Centavos valor)
{
    // Both operands exact below 2^53: the quotient is the double nearest the decimal amount.
    return double(valor) / 100;
}

qint64 DivideArredondando(qint64 numerador, qint64 denominador)
{
    const bool negativo = (numerador < 0) != (denominador < 0);
    const quint64 n = modulo(numerador), d = modulo(denominador);
    const quint64 q = n / d, r = n % d;
    const quint64 arredondado = q + (r >= d - r ? 1 : 0);
    return negativo ? -qint64(arredondado) : qint64(arredondado);
}

Centavos Parcela(Centavos valor, int percentual)
{
    return DivideArredondando(valor * percentual, 100);
}

void DefinePercentualCentavos(ds::Field& campo, Centavos valor, Centavos base)
{
    if (base == 0) {
        campo.clear();
        return;
    }
    const quint64 v = modulo(valor), b = modulo(base);
    if (v / b > 100000000000000ULL) {  // a share no table shows; keep clear of overflow
        campo.setAsFloat(Arredonda(double(valor) / double(base) * 100, 2));
        return;
    }
    // valor * 10000 / base in hundredths of a percent, by long division so that no product
    // leaves 64 bits: the remainder stays below the base, itself below 1e16.
    static constexpr quint64 kPeso[] = {1000, 100, 10, 1};
    quint64 resto = v % b;
    quint64 centesimos = (v / b) * 10000;
    for (const quint64 peso : kPeso) {
        resto *= 10;
        centesimos += (resto / b) * peso;
        resto %= b;
    }
    if (resto >= b - resto)
        ++centesimos;
    const double percentual = double(centesimos) / 100;
    campo.setAsFloat((valor < 0) != (base < 0) && centesimos ? -percentual : percentual);
}
