// The tables that the print run knows, in the order of the table list.
#include <vector>

#include "generators/ensino_q1.h"
#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q4.h"
#include "generators/ensino_q5.h"
#include "generators/ensino_q51.h"
#include "generators/ensino_q7.h"
#include "generators/ensino_q8.h"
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

        QuadroRegistrado q5 = registro<TEnsinoQ5>(
            QStringLiteral("5"), {QStringLiteral("cdsQ5A"), QStringLiteral("cdsQ5B"), QStringLiteral("cdsQ5C")});
        q5.gera = [](std::span<ds::Dataset* const> d) {
            TEnsinoQ5::GeraQuadroA(*d[0]);
            TEnsinoQ5::GeraQuadroB(*d[1]);
            TEnsinoQ5::GeraQuadroC(*d[2]);
        };
        r.push_back(q5);

        QuadroRegistrado q51 = registro<TEnsinoQ51>(
            QStringLiteral("5.1"), {QStringLiteral("cdsQ51A"), QStringLiteral("cdsQ51B"), QStringLiteral("cdsQ51C")});
        q51.gera = [](std::span<ds::Dataset* const> d) {
            TEnsinoQ51::GeraQuadroA(*d[0]);
            TEnsinoQ51::GeraQuadroB(*d[1]);
            TEnsinoQ51::GeraQuadroC(*d[2]);
        };
        r.push_back(q51);

        QuadroRegistrado q7 = registro<TEnsinoQ7>(QStringLiteral("7"), {QStringLiteral("cdsQ7")});
        q7.preparaDatasets = [](std::span<ds::Dataset* const> d) { TEnsinoQ7::DefineCamposDialogo(*d[0]); };
        q7.gera = [](std::span<ds::Dataset* const> d) {
            TEnsinoQ7::GeraQuadro(*d[0]);
            d[0]->setIndexFieldNames(QStringLiteral("FONGRUPO;VINGRUPO;VINCODIGO"));
        };
        r.push_back(q7);

        QuadroRegistrado q8 = registro<TEnsinoQ8>(QStringLiteral("8"), {QStringLiteral("cdsQ8")});
        q8.preparaDatasets = [](std::span<ds::Dataset* const> d) { PreparaDataset(*d[0], TEnsinoQ8::LayoutQuadro8); };
        q8.gera = [](std::span<ds::Dataset* const> d) { TEnsinoQ8::GeraQuadro(*d[0]); };
        r.push_back(q8);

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
