#pragma once
// A year database with a data module on it, and the few rows generator tests write.
#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "shell/core/base_dados.h"
#include "support/temp_year_db.h"

class BaseDiario {
public:
    explicit BaseDiario(int ano = 2013) : db_(std::make_unique<TempYearDb>(ano)) {}
    ~BaseDiario()
    {
        if (dm == modulo_.get())
            dm = nullptr;
    }

    TempYearDb& db() { return *db_; }

    // Connects the data module (as the program block does) once the rows are in.
    void conecta()
    {
        modulo_ = std::make_unique<Tdm>();
        dm = modulo_.get();
    }

    // One journal entry; `codre` as the journal keeps it (digits only).
    void lanca(const QDate& data, const QString& balco, const QString& codre, double debito, double credito)
    {
        db_->journal({.datae = data, .balco = balco, .codre = codre, .debit = debito, .credi = credito});
    }

    // A revenue of the register, with its digits-only code as the refresh leaves it, or with
    // another text (empty for Null) to see the refresh at work.
    void receita(const QString& codre, const QString& nome, std::optional<QString> codrenumero = std::nullopt)
    {
        db_->rectab(codre, nome, codrenumero);
    }

private:
    std::unique_ptr<TempYearDb> db_;
    std::unique_ptr<Tdm> modulo_;
};

// Lets the journal hold entries without an amount, as the suite's own databases may.
inline void AceitaValorNulo(TempYearDb& db)
{
    for (const char* coluna : {"DEBIT", "CREDI"}) {
        db.exec(QStringLiteral("ALTER TABLE CONDIA_TCE ALTER COLUMN %1 DROP NOT NULL").arg(QLatin1String(coluna)));
        db.exec(QStringLiteral("ALTER TABLE CONDIA_TCE ALTER COLUMN %1 DROP DEFAULT").arg(QLatin1String(coluna)));
    }
}

// Lets the journal hold entries without a date, as the suite's own databases may.
inline void AceitaDataNula(TempYearDb& db)
{
    db.exec("ALTER TABLE CONDIA_TCE ALTER COLUMN DATAE DROP NOT NULL");
}

// One journal entry without a date (AceitaDataNula first): written dated, then its date taken away.
inline void LancaSemData(TempYearDb& db, const JournalRow& row)
{
    db.journal(row);
    db.exec("UPDATE CONDIA_TCE SET DATAE = NULL WHERE ID = (SELECT MAX(ID) FROM CONDIA_TCE)");
}

// A small journal for table 1 whose figures are worked out by hand in the tests: every detail
// line, the excluded codes and accounts, a code with only a collection, a revenue without a
// name in the register, and an entry after 31/03/2013.
inline void DiarioQuadro1(BaseDiario& b)
{
    const QDate jan(2013, 1, 15), mar(2013, 3, 31), abr(2013, 4, 2);
    // Line 4: IPTU forecast 1000.00, updated by +200.00 -50.00, collected 300.00 - 20.00.
    b.lanca(jan, "521110101", "11120200", 1000.00, 0);
    b.lanca(jan, "521210000", "11120200", 200.00, 50.00);
    b.lanca(jan, "621200000", "11120200", 0, 300.00);
    b.lanca(mar, "621200000", "11120200", 20.00, 0);
    b.lanca(abr, "621200000", "11120200", 0, 999.00);   // after the end date
    b.lanca(jan, "291130000", "11120200", 777.00, 0);   // closing account: no column
    b.lanca(jan, "621200000", "11130500", 0, 75.50);    // ISS: collection only, no name
    // Line 11.
    b.lanca(jan, "521110000", "19311100", 500.00, 0);
    b.lanca(jan, "621200000", "19311100", 0, 120.00);
    // Line 21: 1911/1913 less the 35, 36, 98 and 99 codes.
    b.lanca(jan, "621200000", "19113800", 0, 40.00);
    b.lanca(jan, "621200000", "19131100", 0, 10.00);
    b.lanca(jan, "521110000", "19113500", 5000.00, 0);
    b.lanca(jan, "621200000", "19113500", 0, 1000.00);
    b.lanca(jan, "621200000", "19119900", 0, 88.00);
    b.lanca(jan, "621200000", "19133600", 0, 66.00);
    b.lanca(jan, "621200000", "19139800", 0, 55.00);
    // Line 32 and its reduction, line 63.
    b.lanca(jan, "521110000", "17210102", 10000.00, 0);
    b.lanca(jan, "521120100", "17210102", 2000.00, 0);  // 5211201: line 63's forecasts only
    b.lanca(jan, "621200000", "17210102", 0, 3000.00);
    b.lanca(jan, "621310000", "17210102", 600.00, 0);
    // Line 41 and its reduction, line 71.
    b.lanca(jan, "521110000", "17220101", 8000.00, 0);
    b.lanca(jan, "521210000", "17220101", 500.00, 0);
    b.lanca(jan, "621200000", "17220101", 0, 2500.45);
    b.lanca(jan, "521120100", "17220101", 1600.00, 0);
    b.lanca(mar, "621310000", "17220101", 500.09, 0);
    b.lanca(jan, "521110000", "17220113", 444.00, 0);  // excluded from line 41
    b.lanca(jan, "621200000", "17220113", 0, 999.00);
    b.lanca(jan, "621200000", "17220199", 0, 111.00);

    b.receita("1112.02.00.00", "Imposto Predial e Territorial Urbano");
    b.receita("1931.11.00.00", "Receita da Dívida Ativa do IPTU");
    b.receita("1911.38.00.00", "Multas e Juros de Mora do IPTU");
    b.receita("1913.11.00.00", "Multas da Dívida Ativa do IPTU");
    b.receita("1721.01.02.00", "Cota-Parte do FPM, \"mensal\"");
    b.receita("1722.01.01.00", "Cota-Parte do ICMS");
}
