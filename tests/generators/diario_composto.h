#pragma once
// Journal entries that feed the composite tables through tables 1, 2 and 3, named by what
// they are, so that a test reads as the figures it works out by hand.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "apoio_diario.h"
#include "generators/ensino_q5.h"
#include "generators/ensino_q51.h"
#include "generators/ensino_q6.h"

// The fields of the shared layouts, in their order.
inline const QStringList kCamposReceitas{"ORDEM", "GRUPO", "SUBGRUPO", "TITULO", "VALOR1", "VALOR2"};
inline const QStringList kCamposColunas{"ORDEM", "GRUPO", "COLUNA1", "COLUNA2", "VALOR1", "VALOR2"};
inline const QStringList kCamposDespesas{"QUADRO",        "ORDEM",     "GRUPO",         "SUBGRUPO", "TITULO",
                                         "DOTACAO",       "DOTACAO_PER", "EMPENHADO",   "EMPENHADO_PER",
                                         "LIQUIDADO",     "LIQUIDADO_PER", "PAGO",      "PAGO_PER"};

// The part totals as a fresh program holds them.
inline void ZeraTotais()
{
    TEnsinoQ5::TotalPrevisaoFundeb = 0;
    TEnsinoQ5::TotalArrecadacaoFundeb = 0;
    TEnsinoQ5::TotalArrecadacaoFundebBruto = 0;
    TEnsinoQ51::TotalAAplicar = 0;
    TEnsinoQ51::EmpenhadoLiquido = 0;
    TEnsinoQ6::TotalPrevisaoImpostos = 0;
    TEnsinoQ6::TotalArrecadacaoImpostos = 0;
}

class DiarioComposto {
public:
    explicit DiarioComposto(BaseDiario& base) : db_(base.db()) {}

    // Table 1: a revenue's updated forecast and collection ('521...' debit, '6212...' credit).
    void receita(const char* codre, double previsao, double arrecadado)
    {
        if (previsao != 0)
            db_.journal({.datae = dia_, .balco = "521110000", .codre = codre, .debit = previsao});
        if (arrecadado != 0)
            db_.journal({.datae = dia_, .balco = "621200000", .codre = codre, .credi = arrecadado});
    }
    // Table 1, line 61: a reduction of a transfer for FUNDEB. Table 1 keeps both as debit minus
    // credit of the forecast and credit minus debit of the collection, so a retention booked as
    // a debit reads negative.
    void retencao(const char* codre, double previsao, double retido)
    {
        if (previsao != 0)
            db_.journal({.datae = dia_, .balco = "521120100", .codre = codre, .debit = previsao > 0 ? previsao : 0,
                         .credi = previsao < 0 ? -previsao : 0});
        if (retido != 0)
            db_.journal({.datae = dia_, .balco = "621310000", .codre = codre, .debit = retido});
    }
    // Table 2: a linked revenue with its source and linkage groups.
    void vinculada(const char* codre, const char* fonte, const char* vingrupo, double previsao, double arrecadado)
    {
        if (previsao != 0)
            db_.journal({.datae = dia_, .balco = "521110000", .codre = codre, .debit = previsao, .fongrupo = fonte,
                         .vingrupo = vingrupo, .vincodigo = "000"});
        if (arrecadado != 0)
            db_.journal({.datae = dia_, .balco = "621200000", .codre = codre, .credi = arrecadado,
                         .fongrupo = fonte, .vingrupo = vingrupo, .vincodigo = "000"});
    }
    // Table 3: an education expense (function 12) with its appropriation and its three stages.
    void despesa(const char* sub, const char* catec, const char* fonte, const char* vingrupo, double dotacao,
                 double empenhado, double liquidado, double pago, const char* vincodigo = "000")
    {
        auto lanca = [&](const char* balco, double debito, double credito) {
            if (debito != 0 || credito != 0)
                db_.journal({.datae = dia_, .balco = balco, .debit = debito, .credi = credito, .fongrupo = fonte,
                             .vingrupo = vingrupo, .vincodigo = vincodigo, .cdfuncao = "12", .cdsubfuncao = sub,
                             .cdcatec = catec});
        };
        lanca("522110000", dotacao, 0);
        lanca("622130100", 0, empenhado);
        lanca("622130100", liquidado, 0);
        lanca("622130300", 0, liquidado);
        lanca("622130300", pago, 0);
        lanca("622130400", 0, pago);
    }

private:
    TempYearDb& db_;
    QDate dia_{2013, 2, 10};
};
