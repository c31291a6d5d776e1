// The tables that the print run knows, in the order of the table list.
#include <vector>

#include "generators/ensino_q1.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q4.h"
#include "generators/ensino_q5.h"
#include "generators/ensino_q51.h"
#include "generators/ensino_q6.h"
#include "generators/execucao_quadro.h"
#include "shell/core/base_dados.h"

namespace {

template <class Unidade>
QuadroRegistrado registro(const QString& id, const QStringList& datasets)
{
    QuadroRegistrado q;
    q.id = id;
    q.datasets = datasets;
    q.defineParametros = &Unidade::defineParametros;
    q.parametros = &Unidade::parametros;
    return q;
}

// A table of three parts: datasets <prefixo>A, B and C, its parts run in that order (a later
// part reads the totals an earlier one leaves).
template <class Unidade>
QuadroRegistrado registroPartes(const QString& id, const QString& prefixo)
{
    QuadroRegistrado q = registro<Unidade>(id, {prefixo + QLatin1Char('A'), prefixo + QLatin1Char('B'),
                                                prefixo + QLatin1Char('C')});
    q.gera = [](std::span<ds::Dataset* const> d) {
        Unidade::GeraQuadroA(*d[0]);
        Unidade::GeraQuadroB(*d[1]);
        Unidade::GeraQuadroC(*d[2]);
    };
    return q;
}

const std::vector<QuadroRegistrado>& registros()
{
    static const std::vector<QuadroRegistrado> lista = [] {
        std::vector<QuadroRegistrado> r;

        QuadroRegistrado q1 = registro<TEnsinoQ1>(QStringLiteral("1"), {QStringLiteral("cdsQ1")});
        q1.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ1::GeraQuadro(*d[0]); };
        q1.aguardeAntesDaVerificacao = true;
        q1.atualizaCodigoReceita = true;
        r.push_back(q1);

        QuadroRegistrado q2 = registro<TEnsinoQ2>(QStringLiteral("2"), {QStringLiteral("cdsQ2")});
        q2.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ2::GeraQuadro(*d[0], TipoQuadro2); };
        r.push_back(q2);

        QuadroRegistrado q3 = registro<TEnsinoQ3>(QStringLiteral("3"), {QStringLiteral("cdsQ3")});
        q3.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ3::GeraQuadro(*d[0]); };
        r.push_back(q3);

        QuadroRegistrado q4 = registro<TEnsinoQ4>(QStringLiteral("4"), {QStringLiteral("cdsQ4")});
        q4.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ4::GeraQuadro(*d[0]); };
        r.push_back(q4);

        QuadroRegistrado q5 = registroPartes<TEnsinoQ5>(QStringLiteral("5"), QStringLiteral("cdsQ5"));
        q5.parametrosAposAguarde = true;
        r.push_back(q5);
        r.push_back(registroPartes<TEnsinoQ51>(QStringLiteral("5.1"), QStringLiteral("cdsQ51")));
        r.push_back(registroPartes<TEnsinoQ6>(QStringLiteral("6"), QStringLiteral("cdsQ6")));

        return r;
    }();
    return lista;
}

}  // namespace

const QuadroRegistrado* ProcuraQuadro(const QString& id)
{
    for (const QuadroRegistrado& q : registros()) {
        if (q.id == id)
            return &q;
    }
    return nullptr;
}

QStringList QuadrosRegistrados()
{
    QStringList ids;
    for (const QuadroRegistrado& q : registros())
        ids << q.id;
    return ids;
}
