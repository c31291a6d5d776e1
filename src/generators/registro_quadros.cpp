// The tables that the print run knows, in the order of the table list.
#include <vector>

#include "generators/ensino_q1.h"
#include "generators/execucao_quadro.h"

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

const std::vector<QuadroRegistrado>& registros()
{
    static const std::vector<QuadroRegistrado> lista = [] {
        std::vector<QuadroRegistrado> r;

        QuadroRegistrado q1 = registro<TEnsinoQ1>(QStringLiteral("1"), {QStringLiteral("cdsQ1")});
        q1.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ1::GeraQuadro(*d[0]); };
        q1.aguardeAntesDaVerificacao = true;
        q1.atualizaCodigoReceita = true;
        r.push_back(q1);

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
