// The tables that the print run knows, in the order of the table list.
#include <vector>

#include "generators/ensino_q1.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q4.h"
#include "generators/ensino_q5.h"
#include "generators/ensino_q51.h"
#include "generators/ensino_q6.h"
#include "generators/ensino_q7.h"
#include "generators/ensino_q8.h"
#include "generators/ensino_q9.h"
#include "generators/execucao_quadro.h"
#include "shell/core/base_dados.h"

namespace {

// Fills the fields every table shares. The dataset names are listed in the order gera receives
// them. The two parameter functions come from the unit's own class, so each table reads and sets
// its own copy of the period values.
template <class Unidade>
QuadroRegistrado registro(const QString& id, const QStringList& datasets, std::vector<Layout> layouts)
{
    QuadroRegistrado q;
    q.id = id;
    q.datasets = datasets;
    q.layouts = std::move(layouts);
    q.defineParametros = &Unidade::defineParametros;
    q.parametros = &Unidade::parametros;
    return q;
}

// A table of three parts: datasets <prefixo>A, B and C, its parts run in that order (a later
// part reads the totals an earlier one leaves).
template <class Unidade>
QuadroRegistrado registroPartes(const QString& id, const QString& prefixo, std::vector<Layout> layouts)
{
    QuadroRegistrado q = registro<Unidade>(
        id, {prefixo + QLatin1Char('A'), prefixo + QLatin1Char('B'), prefixo + QLatin1Char('C')}, std::move(layouts));
    // The captureless lambda indexes d[0] to d[2], so the span must hold datasets A, B and C in
    // the order of the list above.
    q.gera = [](std::span<ds::Dataset* const> d) {
        Unidade::GeraQuadroA(*d[0]);
        Unidade::GeraQuadroB(*d[1]);
        Unidade::GeraQuadroC(*d[2]);
    };
    return q;
}

// Table 9's part A in two columns: lines 1 to 21 on the left, the rest on the right. The copy
// takes every row of part A, whatever filter the left-hand dataset kept from an earlier print.
void DivideColunas(ds::Dataset& esquerda, ds::Dataset& direita)
{
    // The copy comes before the filters are set, so both datasets start from the same full set of
    // rows.
    direita.copyDataFrom(esquerda);
    // Each dataset gets one half of SEQ: a row with SEQ 21 stays on the left and SEQ 22 goes to
    // the right. Both are indexed by SEQ and opened.
    for (auto [cds, filtro] : {std::pair{&esquerda, " (SEQ  <= 21) "}, std::pair{&direita, " (SEQ  > 21) "}}) {
        cds->setFilter(QString::fromLatin1(filtro));
        cds->setFiltered(true);
        cds->setIndexFieldNames(QStringLiteral("SEQ"));
        cds->open();
    }
}

const std::vector<QuadroRegistrado>& registros()
{
    // Built once, on the first call, as a function-local static. Its order is the order
    // QuadrosRegistrados returns.
    static const std::vector<QuadroRegistrado> lista = [] {
        std::vector<QuadroRegistrado> r;

        QuadroRegistrado q1 = registro<TEnsinoQ1>(QStringLiteral("1"), {QStringLiteral("cdsQ1")},
                                                  {TEnsinoQ1::LayoutQuadro1});
        q1.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ1::GeraQuadro(*d[0]); };
        // Of all the tables listed here, only table 1 sets these two flags.
        q1.aguardeAntesDaVerificacao = true;
        q1.atualizaCodigoReceita = true;
        r.push_back(q1);

        QuadroRegistrado q2 = registro<TEnsinoQ2>(QStringLiteral("2"), {QStringLiteral("cdsQ2")},
                                                  {TEnsinoQ2::LayoutQuadro2});
        q2.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ2::GeraQuadro(*d[0], TipoQuadro2); };
        r.push_back(q2);

        QuadroRegistrado q3 = registro<TEnsinoQ3>(QStringLiteral("3"), {QStringLiteral("cdsQ3")},
                                                  {TEnsinoQ3::LayoutQuadro3});
        q3.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ3::GeraQuadro(*d[0]); };
        r.push_back(q3);

        QuadroRegistrado q4 = registro<TEnsinoQ4>(QStringLiteral("4"), {QStringLiteral("cdsQ4")},
                                                  {TEnsinoQ4::LayoutQuadro4});
        q4.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ4::GeraQuadro(*d[0]); };
        r.push_back(q4);

        QuadroRegistrado q5 = registroPartes<TEnsinoQ5>(
            QStringLiteral("5"), QStringLiteral("cdsQ5"),
            {TEnsinoQ5::LayoutReceitas, TEnsinoQ5::LayoutColunas, TEnsinoQ5::LayoutDespesas});
        // Only table 5 sets this flag.
        q5.parametrosAposAguarde = true;
        r.push_back(q5);
        // Table 5.1 uses its own LayoutValor for parts A and C and borrows table 5's
        // LayoutDespesas for part B.
        r.push_back(registroPartes<TEnsinoQ51>(
            QStringLiteral("5.1"), QStringLiteral("cdsQ51"),
            {TEnsinoQ51::LayoutValor, TEnsinoQ5::LayoutDespesas, TEnsinoQ51::LayoutValor}));
        // Table 6 reuses table 5's three layouts unchanged.
        r.push_back(registroPartes<TEnsinoQ6>(
            QStringLiteral("6"), QStringLiteral("cdsQ6"),
            {TEnsinoQ5::LayoutReceitas, TEnsinoQ5::LayoutColunas, TEnsinoQ5::LayoutDespesas}));

        QuadroRegistrado q7 = registro<TEnsinoQ7>(QStringLiteral("7"), {QStringLiteral("cdsQ7")},
                                                  {TEnsinoQ7::LayoutQuadro7});
        // Only tables 7 and 8 set preparaDatasets.
        q7.preparaDatasets = [](std::span<ds::Dataset* const> d) { TEnsinoQ7::DefineCamposDialogo(*d[0]); };
        q7.gera = [](std::span<ds::Dataset* const> d) {
            TEnsinoQ7::GeraQuadro(*d[0]);
            // The index is set after generation, so the rows come out in fund, link-group and
            // link-code order.
            d[0]->setIndexFieldNames(QStringLiteral("FONGRUPO;VINGRUPO;VINCODIGO"));
        };
        r.push_back(q7);

        QuadroRegistrado q8 = registro<TEnsinoQ8>(QStringLiteral("8"), {QStringLiteral("cdsQ8")},
                                                  {TEnsinoQ8::LayoutQuadro8});
        q8.preparaDatasets = [](std::span<ds::Dataset* const> d) { PreparaDataset(*d[0], TEnsinoQ8::LayoutQuadro8); };
        q8.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ8::GeraQuadro(*d[0]); };
        r.push_back(q8);

        // Three datasets but only two generators. d[1] is filled by DivideColunas from d[0], so
        // GeraQuadroA must run before the split. Both halves print with LayoutQuadro9A.
        QuadroRegistrado q9 = registro<TEnsinoQ9>(
            QStringLiteral("9"), {QStringLiteral("cdsQ9A1"), QStringLiteral("cdsQ9A2"), QStringLiteral("cdsQ9B")},
            {TEnsinoQ9::LayoutQuadro9A, TEnsinoQ9::LayoutQuadro9A, TEnsinoQ9::LayoutQuadro9B});
        q9.gera = [](std::span<ds::Dataset* const> d) {
            TEnsinoQ9::GeraQuadroA(*d[0]);
            TEnsinoQ9::GeraQuadroB(*d[2]);
            DivideColunas(*d[0], *d[1]);
        };
        r.push_back(q9);

        return r;
    }();
    return lista;
}

}  // namespace

// A linear search that returns the first match. The pointer refers to the static list and stays
// valid for the rest of the run. An unknown id gives nullptr.
const QuadroRegistrado* ProcuraQuadro(const QString& id)
{
    for (const QuadroRegistrado& q : registros()) {
        if (q.id == id)
            return &q;
    }
    return nullptr;
}

// The ids in registration order: "1" to "5", "5.1", then "6" to "9".
QStringList QuadrosRegistrados()
{
    QStringList ids;
    for (const QuadroRegistrado& q : registros())
        ids << q.id;
    return ids;
}
