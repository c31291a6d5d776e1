/*
 * Builds table 7 in one pass. Receipts from table 2 go in as one new row each. Then the earlier
 * balances and available balances from table 4, and the expense stages from table 3, are added
 * into the first row with the same source group, linkage group and linkage code, or appended when
 * no row has that key. Every row written has QUADRO 0, SEQ 1 and the title APLICAÇÃO; its six
 * amounts are zeroed before the step's own are set, and each amount is rounded to two places as it
 * is stored or added. DefineCamposDialogo builds a separate dataset with the same fields plus
 * calculated sums.
 */
#include "generators/ensino_q7.h"

#include <QVariantList>

#include "generators/ensino_q2.h"
#include "generators/ensino_q3.h"
#include "generators/ensino_q4.h"
#include "generators/insere_linhas.h"
#include "shell/core/base_dados.h"
#include "shell/core/funcoes.h"

namespace {

const CampoLayout kLayoutQuadro7[] = {
    {"QUADRO", ds::FieldType::Integer},
    {"SEQ", ds::FieldType::Integer},
    {"TITULO", ds::FieldType::String, 255},
    {"FONGRUPO", ds::FieldType::String, 3},
    {"FONGRUPODESC", ds::FieldType::String, 70},
    {"VINGRUPO", ds::FieldType::String, 3},
    {"VINCODIGO", ds::FieldType::String, 3},
    {"VINCODIGONOME", ds::FieldType::String, 70},
    {"ARRECADADO", ds::FieldType::Float},
    {"SALDO_ANT", ds::FieldType::Float},
    {"EMPENHADO", ds::FieldType::Float},
    {"LIQUIDADO", ds::FieldType::Float},
    {"PAGO", ds::FieldType::Float},
    {"DISPONIVEL", ds::FieldType::Float},
};

// All six amount fields. They are zeroed on every new row, so a row that gets only one step's
// amount reads 0 in the rest.
const char* const kValores[] = {"ARRECADADO", "SALDO_ANT", "EMPENHADO", "LIQUIDADO", "PAGO", "DISPONIVEL"};
// Copied as strings from the source row. A null source field is skipped and leaves the new row's
// field unset.
const char* const kCodigos[] = {"FONGRUPO", "FONGRUPODESC", "VINGRUPO", "VINCODIGO", "VINCODIGONOME"};
// The key that soma locates by. Its three fields are the ones soma reads from the source row, in
// the same order.
const QString kChave = QStringLiteral("FONGRUPO;VINGRUPO;VINCODIGO");

// Which field of the source row goes into which amount of table 7.
struct Parcela {
    const char* destino;
    const char* origem;
};

// A new row with the source row's codes and names, the step's amounts and 0 in the others.
void acrescenta(ds::Dataset& cds, const ds::Dataset& origem, std::initializer_list<Parcela> parcelas)
{
    cds.append();
    // Every row gets QUADRO 0 and SEQ 1, which is why table 9 can sum the whole of table 7 with
    // the filter SEQ = 1.
    cds.fieldByName(QStringLiteral("QUADRO")).setAsInteger(0);
    cds.fieldByName(QStringLiteral("SEQ")).setAsInteger(1);
    cds.fieldByName(QStringLiteral("TITULO")).setAsString(QStringLiteral("APLICAÇÃO"));
    for (const char* campo : kCodigos) {
        const ds::Field& f = origem.fieldByName(texto(campo));
        if (!f.isNull())
            cds.fieldByName(texto(campo)).setAsString(f.asString());
    }
    for (const char* campo : kValores)
        cds.fieldByName(texto(campo)).setAsFloat(0);
    for (const Parcela& p : parcelas)
        cds.fieldByName(texto(p.destino)).setAsFloat(Arredonda(origem.fieldByName(texto(p.origem)).asFloat(), 2));
    cds.post();
}

// Adds the source row into the first row with its key, or appends a row for it.
void soma(ds::Dataset& cds, const ds::Dataset& origem, std::initializer_list<Parcela> parcelas)
{
    QVariantList chave;
    for (const char* campo : {"FONGRUPO", "VINGRUPO", "VINCODIGO"})
        chave << origem.fieldByName(texto(campo)).asString();
    // locate matches the three key values as strings and finds only the first matching row.
    // Receipt rows that share a key therefore get every later amount added to the first of them.
    if (!cds.locate(kChave, chave)) {
        acrescenta(cds, origem, parcelas);
        return;
    }
    cds.edit();
    for (const Parcela& p : parcelas) {
        ds::Field& destino = cds.fieldByName(texto(p.destino));
        // Adds to the stored, already rounded value and rounds again. For example, 100.10 stored
        // plus 0.204 from the source gives 100.30.
        destino.setAsFloat(Arredonda(destino.asFloat() + origem.fieldByName(texto(p.origem)).asFloat(), 2));
    }
    cds.post();
}

template <class Operacao>
void mescla(ds::Dataset& cds, ds::Dataset& origem, const char* filtro, Operacao&& operacao)
{
    // The filter stays set on the source after the merge.
    origem.setFilter(texto(filtro));
    origem.setFiltered(true);
    origem.open();
    for (origem.first(); !origem.eof(); origem.next())
        operacao(cds, origem);
}

}  // namespace

const Layout TEnsinoQ7::LayoutQuadro7{kLayoutQuadro7};
const char* const TEnsinoQ7::ArquivoSnapshotQuadro2 = "QUORVELQ2.XML";

const char* const TEnsinoQ7::FiltroReceita =
    " (QUADRO = 1) AND (SEQ = 0001) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = "
    "'220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> "
    "'000') ";
// Unlike the other three filters, this one does not exclude linkage code 000.
const char* const TEnsinoQ7::FiltroSaldoAnterior =
    " (QUADRO = 2) AND (SEQ = 0007) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = "
    "'220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*')";
// Applied to table 3 with no QUADRO or SEQ condition.
const char* const TEnsinoQ7::FiltroDespesa =
    " (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR "
    "VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ";
// Applied to table 4 with no QUADRO or SEQ condition, so it can match table-4 rows that
// FiltroSaldoAnterior leaves out.
const char* const TEnsinoQ7::FiltroDisponivel =
    " (VINGRUPO = '2*') AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   "
    "VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ";

void TEnsinoQ7::GeraQuadro(ds::Dataset& CDS)
{
    PreparaDataset(CDS, LayoutQuadro7);

    // Receipts: one row per table-2 row, without look-up, so that a linkage code collected
    // under several revenue codes keeps them apart.
    {
        auto q2 = GeraEmNovoDataset<TEnsinoQ7, TEnsinoQ2>(
            [](ds::Dataset& d) { TEnsinoQ2::GeraQuadro(d, TipoQuadro2); });
        q2->setFilter(texto(FiltroReceita));
        q2->setFiltered(true);
        q2->open();
        SalvaSnapshot(*q2, QString::fromLatin1(ArquivoSnapshotQuadro2));
        for (q2->first(); !q2->eof(); q2->next())
            acrescenta(CDS, *q2, {{"ARRECADADO", "ACUMULADO"}});
    }
    {
        auto q4 = GeraEmNovoDataset<TEnsinoQ7, TEnsinoQ4>([](ds::Dataset& d) { TEnsinoQ4::GeraQuadro(d); });
        mescla(CDS, *q4, FiltroSaldoAnterior,
               [](ds::Dataset& cds, const ds::Dataset& o) { soma(cds, o, {{"SALDO_ANT", "SALDO_ANT"}}); });
    }
    {
        auto q3 = GeraEmNovoDataset<TEnsinoQ7, TEnsinoQ3>([](ds::Dataset& d) { TEnsinoQ3::GeraQuadro(d); });
        mescla(CDS, *q3, FiltroDespesa, [](ds::Dataset& cds, const ds::Dataset& o) {
            soma(cds, o, {{"EMPENHADO", "EMPENHADO"}, {"LIQUIDADO", "LIQUIDADO"}, {"PAGO", "PAGO"}});
        });
    }
    {
        auto q4 = GeraEmNovoDataset<TEnsinoQ7, TEnsinoQ4>([](ds::Dataset& d) { TEnsinoQ4::GeraQuadro(d); });
        // The available balance comes from the source's SALDO field, not from SALDO_ANT.
        mescla(CDS, *q4, FiltroDisponivel,
               [](ds::Dataset& cds, const ds::Dataset& o) { soma(cds, o, {{"DISPONIVEL", "SALDO"}}); });
    }
    CDS.open();
}

void TEnsinoQ7::DefineCamposDialogo(ds::Dataset& cdsQ7)
{
    // The definitions are rebuilt from nothing: close, clear, add the layout's fields, then the
    // calculated ones, and only then create the dataset.
    cdsQ7.close();
    cdsQ7.clearFieldDefs();
    for (const CampoLayout& campo : LayoutQuadro7)
        cdsQ7.addFieldDef(QString::fromUtf8(campo.nome), campo.tipo, campo.tamanho);
    auto valor = [](const ds::Dataset& d, const char* campo) { return d.fieldByName(texto(campo)).asFloat(); };
    // SOMAF is ARRECADADO plus SALDO_ANT, rounded to two places.
    auto total = [valor](const ds::Dataset& d) { return Arredonda(valor(d, "ARRECADADO") + valor(d, "SALDO_ANT"), 2); };
    cdsQ7.addCalculatedField(QStringLiteral("SOMAF"), ds::FieldType::Float,
                             [total](const ds::Dataset& d) { return QVariant(total(d)); });
    // The rest to commit, liquidate and pay, from the rounded total.
    for (auto [nome, despesa] : {std::pair{"SOMAH", "EMPENHADO"}, std::pair{"SOMAJ", "LIQUIDADO"},
                                 std::pair{"SOMAL", "PAGO"}}) {
        // For example, ARRECADADO 1000.00, SALDO_ANT 250.50 and EMPENHADO 900.25 give SOMAF
        // 1250.50 and SOMAH 350.25.
        cdsQ7.addCalculatedField(texto(nome), ds::FieldType::Float, [total, valor, despesa](const ds::Dataset& d) {
            return QVariant(Arredonda(total(d) - valor(d, despesa), 2));
        });
    }
    cdsQ7.createDataset();
}
