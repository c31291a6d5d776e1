#pragma once
// Table 5: applications of FUNDEB resources. Part A, the FUNDEB receipts and their 60 % share
// (from table 2); part B, the retention of tax transfers against the FUNDEB transfers
// received (tables 1 and 2); part C, the expenses paid from FUNDEB resources, their
// deductions and the net expenses as shares of the receipts (table 3).
#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "dataset/dataset.h"
#include "generators/dataset_quadro.h"
#include "generators/parametros_periodo.h"

// Unit UClasseEnsinoQuadro5.
class TEnsinoQ5 : public UnidadeGeradora<TEnsinoQ5> {
public:
    // Shared with tables 5.1 and 6.
    static const Layout LayoutReceitas;
    static const Layout LayoutColunas;
    static const Layout LayoutDespesas;
    static const char* const ArquivoSnapshotB;  // "QUORVELQ5B.XML"

    // Left by part A for part C; they keep the last run's values (0 before the first).
    static inline double TotalPrevisaoFundeb = 0;
    static inline double TotalArrecadacaoFundeb = 0;
    static inline double TotalArrecadacaoFundebBruto = 0;

    static void GeraQuadroA(ds::Dataset& CDS);
    static void GeraQuadroB(ds::Dataset& CDS);
    static void GeraQuadroC(ds::Dataset& CDS);
};

// The rows the three layouts hold, as the composite tables write them. Every amount lands
// rounded to the cent; an absent one stays Null.
void InsereReceita(ds::Dataset& cds, int ordem, const char* grupo, const char* subgrupo, const char* titulo,
                   Centavos valor1, Centavos valor2);
void InsereColunas(ds::Dataset& cds, int ordem, const char* grupo, const char* coluna1, const char* coluna2,
                   std::optional<Centavos> valor1, std::optional<Centavos> valor2);

// Stage sums as added up in binary, row after row: stored rounded, while the percentages are
// taken of these unrounded values (their last bits can tip a half-cent percentage).
struct Estagios {
    double empenhado = 0, liquidado = 0, pago = 0;
    Estagios operator-(const Estagios& o) const
    {
        return {empenhado - o.empenhado, liquidado - o.liquidado, pago - o.pago};
    }
};
struct LinhaDespesa {
    int quadro = 0;
    int ordem = 0;
    const char* grupo = "";
    const char* subgrupo = nullptr;  // nullptr: Null
    const char* titulo = "";
    std::optional<double> dotacao;  // unrounded; none: DOTACAO and DOTACAO_PER Null
    Estagios estagios;
};
// Each percentage is taken of the unrounded amount against its base, Null when the base is 0.
void InsereDespesa(ds::Dataset& cds, const LinhaDespesa& linha, double baseDotacao, double baseEstagios);

// EMPENHADO, LIQUIDADO and PAGO added up over the rows that pass `filtro`.
Estagios SomaEstagios(ds::Dataset& cds, const char* filtro);

// A net row: the stages of the rows of `mais` less those of `menos` (nullptr: none).
struct LinhaLiquida {
    int ordem;
    const char* grupo;
    const char* subgrupo;  // nullptr: Null
    const char* titulo;
    const char* mais;
    const char* menos;
};
// Appends the net rows with DOTACAO Null. They read a copy of the rows posted so far, taken
// once, never the dataset being filled. `aposLinha` sees each row's stages once it is posted.
void InsereLiquidas(ds::Dataset& cds, int quadro, std::span<const LinhaLiquida> linhas, double baseEstagios,
                    const std::function<void(int ordem, const Estagios&)>& aposLinha = {});
