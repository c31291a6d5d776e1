#include "generators/dataset_quadro.h"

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

std::vector<double> SomaFiltrada(ds::Dataset& cds, const QString& filtro, const QStringList& campos)
{
    cds.setFilter(filtro);
    cds.setFiltered(true);
    std::vector<double> somas(size_t(campos.size()), 0.0);
    std::vector<ds::Field*> fields;
    for (const QString& nome : campos)
        fields.push_back(&cds.fieldByName(nome));
    for (cds.first(); !cds.eof(); cds.next()) {
        for (size_t i = 0; i < fields.size(); ++i)
            somas[i] += fields[i]->asFloat();
    }
    return somas;
}
