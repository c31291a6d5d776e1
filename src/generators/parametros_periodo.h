#pragma once
// The period parameters that every generator unit keeps for the whole run of the program.
#include <QDate>
#include <QString>
#include <QtGlobal>

struct ParametrosPeriodo {
    QString Exercicio;       // the financial year, e.g. "2013"
    QString DataInicialSQL;  // 'dd.mm.yyyy', apostrophes included
    QString DataFinalSQL;
    qint32 DivisorUnidade = 0;  // 1 or 1000
};

// The date as the SQL literal the generators append to their WHERE texts: '31.03.2013'.
QString DataSQL(const QDate& data);

// Each generator class derives from UnidadeGeradora<itself>, so that every unit holds its own
// set of values: TEnsinoQ1::DataFinalSQL and TEnsinoQ2::DataFinalSQL are different variables.
template <class Unidade>
struct UnidadeGeradora {
    static inline QString Exercicio;
    static inline QString DataInicialSQL;
    static inline QString DataFinalSQL;
    static inline qint32 DivisorUnidade = 0;

    static ParametrosPeriodo parametros()
    {
        return {Exercicio, DataInicialSQL, DataFinalSQL, DivisorUnidade};
    }
    static void defineParametros(const ParametrosPeriodo& p)
    {
        Exercicio = p.Exercicio;
        DataInicialSQL = p.DataInicialSQL;
        DataFinalSQL = p.DataFinalSQL;
        DivisorUnidade = p.DivisorUnidade;
    }
};
