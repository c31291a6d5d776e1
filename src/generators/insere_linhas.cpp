/*
 * Builds a table's rows one line at a time from SQL sums. For each amount column that has a WHERE
 * text, InsereLinhas runs that column's SELECT plus the WHERE, the part's GROUP BY and its ORDER
 * BY through dm->cdsClasse, and turns each result row into a dataset row. A ValoresLinha gathers
 * the row's field values: QUADRO, SEQ and the line's texts first, then the part's copied columns
 * and the table's completaLinha. Column 0 always appends. A later column first looks for an
 * existing row by QUADRO plus the part's key and writes only its own field there, appending only
 * when the key is new.
 */
#include "generators/insere_linhas.h"

#include "fbdriver/db_api.h"
#include "generators/dataset_quadro.h"
#include "shell/core/base_dados.h"

void ValoresLinha::define(const QString& campo, const QVariant& valor)
{
    for (auto& item : itens_) {
        if (item.first.compare(campo, Qt::CaseInsensitive) == 0) {
            item.second = valor;
            return;
        }
    }
    itens_.emplace_back(campo, valor);
}

QVariant ValoresLinha::valor(const QString& campo) const
{
    for (const auto& item : itens_) {
        if (item.first.compare(campo, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return {};
}

namespace {

QVariant comoTexto(const ds::Field& campo)
{
    // Null stays an invalid QVariant, so escreve clears the field instead of writing an empty
    // text.
    return campo.isNull() ? QVariant() : QVariant(campo.asString());
}

void escreve(ds::Field& campo, const QVariant& valor)
{
    // An invalid or null value leaves the field Null. Strings go through setAsString and any other
    // type through setValue.
    if (!valor.isValid() || valor.isNull())
        campo.clear();
    else if (valor.typeId() == QMetaType::QString)
        campo.setAsString(valor.toString());
    else
        campo.setValue(valor);
}

ValoresLinha valoresBase(const LinhaQuadro& linha)
{
    ValoresLinha v;
    v.define(QStringLiteral("QUADRO"), linha.quadro);
    v.define(QStringLiteral("SEQ"), linha.seq);
    // The line's texts come after QUADRO and SEQ, so a text named SEQ or QUADRO would replace
    // those values.
    for (const auto& [campo, texto] : linha.textos)
        v.define(campo, texto);
    return v;
}

void gravaValores(ds::Dataset& cds, const ValoresLinha& valores)
{
    for (const auto& [campo, valor] : valores.itens())
        escreve(cds.fieldByName(campo), valor);
}

// "Quadro 1, parte 1, linha 4, RECEITA 11120200": where a run that stops was.
QString descreveLinha(const DescritorLinhas& descritor, const LinhaQuadro& linha, const RegraParte& regra,
                      const ValoresLinha& valores)
{
    QStringList partes{descritor.nome.isEmpty() ? QStringLiteral("Quadro") : descritor.nome,
                       QStringLiteral("parte %1").arg(linha.quadro), QStringLiteral("linha %1").arg(linha.seq)};
    // Only key fields with a non-empty value are named, so a row without a key value is described
    // by its part and line alone.
    for (const QString& campo : regra.chave) {
        const QString v = valores.valor(campo).toString();
        if (!v.isEmpty())
            partes << campo + QLatin1Char(' ') + v;
    }
    return partes.join(QStringLiteral(", "));
}

// The line's own texts (table 4's GRUPO and TITULO) are captions, cut like any other.
bool daLinha(const LinhaQuadro& linha, const QString& campo)
{
    for (const auto& texto : linha.textos) {
        if (texto.first.compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

void InsereLinhas(const DescritorLinhas& descritor, const LinhaQuadro& linha, qint32 divisor,
                  ds::Dataset& cds)
{
    // Opened before the part lookup, so the dataset is open even when the part is unknown and no
    // row is added.
    cds.open();
    const auto parte = descritor.partes.find(linha.quadro);
    if (parte == descritor.partes.end())
        return;
    const RegraParte& regra = parte->second;
    const ValoresLinha base = valoresBase(linha);

    const int colunas = int(descritor.colunas.size());
    // A line with fewer WHERE texts than there are columns leaves the remaining columns without a
    // query.
    auto whereDe = [&](int c) { return c < linha.wheres.size() ? linha.wheres.at(c) : QString(); };

    if (whereDe(0).isEmpty() && descritor.primeiroVazio == PrimeiroWhereVazio::LinhaTitulo) {
        cds.append();
        gravaValores(cds, base);
        cds.post();
        if (descritor.aposLinha)
            descritor.aposLinha(cds);
        return;
    }

    // The lookup key is "QUADRO" plus the part's key fields joined by ';'. For a part keyed on
    // RECEITA this gives "QUADRO;RECEITA", looked up with the part number and the new row's
    // RECEITA value.
    const QString chave = (QStringList{QStringLiteral("QUADRO")} + regra.chave).join(QLatin1Char(';'));
    ds::Dataset& resultado = dm->cdsClasse;
    for (int c = 0; c < colunas; ++c) {
        const QString where = whereDe(c);
        if (where.isEmpty())
            continue;
        const ColunaValor& coluna = descritor.colunas[size_t(c)];
        // A non-empty SELECT text of the line takes the place of the column's own; an empty one
        // falls back to it.
        const QString select = c < linha.selects.size() && !linha.selects.at(c).isEmpty()
                                   ? linha.selects.at(c)
                                   : coluna.select;
        resultado.close();
        const QString sql = select + where + regra.groupBy + regra.orderBy;
        resultado.setCommandText(sql);
        try {
            resultado.open();
        } catch (const fbdriver::DbError& e) {
            // The database's reason alone does not tell which of a table's statements it refused.
            throw fbdriver::DbError(e.message()
                                        + QStringLiteral("\r\rInstrução recusada (parte %1, linha %2, coluna %3):\r")
                                              .arg(linha.quadro)
                                              .arg(linha.seq)
                                              .arg(coluna.campo)
                                        + sql,
                                    e.sqlCode(), e.gdsCode());
        }
        const ValoresLinha* atual = nullptr;  // the result row's values, for a message
        // `atual` is moved to each new row's values before anything can call `onde`, so a message
        // always describes the row being read.
        const std::function<QString()> onde = [&] { return descreveLinha(descritor, linha, regra, *atual); };
        for (resultado.first(); !resultado.eof(); resultado.next()) {
            ValoresLinha valores = base;
            atual = &valores;
            for (const CopiaCampo& copia : regra.copias)
                valores.define(copia.campo, comoTexto(resultado.fieldByName(copia.coluna)));
            if (descritor.completaLinha)
                descritor.completaLinha(valores, resultado, c);
            for (const QString& campo : regra.chave) {
                const QVariant v = valores.valor(campo);
                // Only text values are checked, and not the fields filled from the line's own
                // texts.
                if (v.typeId() == QMetaType::QString && !daLinha(linha, campo))
                    VerificaChave(cds.fieldByName(campo), v.toString(), onde);
            }
            const double valor = ValorUnidade(ValorLido(resultado, coluna.alias, onde), divisor);

            if (c > 0) {
                QVariantList chaveValores{linha.quadro};
                for (const QString& campo : regra.chave)
                    chaveValores.append(valores.valor(campo));
                // A row that column 0 appended for this key gets only this column's field; every
                // other field keeps its value.
                if (cds.locate(chave, chaveValores)) {
                    cds.edit();
                    cds.fieldByName(coluna.campo).setAsFloat(valor);
                    cds.post();
                    continue;
                }
            }
            cds.append();
            gravaValores(cds, valores);
            // With three columns and zeraPosteriores false, a row appended by column 1 gets 0 in
            // column 0, its value in column 1, and column 2 left Null. Rows appended by column 0
            // get 0 in every other column.
            for (int k = 0; k < colunas; ++k) {
                ds::Field& campo = cds.fieldByName(descritor.colunas[size_t(k)].campo);
                if (k == c)
                    campo.setAsFloat(valor);
                else if (k < c || c == 0 || descritor.zeraPosteriores)
                    campo.setAsFloat(0);
            }
            cds.post();
        }
    }
    // Runs even when no query returned a row.
    if (descritor.aposLinha)
        descritor.aposLinha(cds);
}

void InsereLinhas(const DescritorLinhas& descritor, int quadro, int seq, const QString& titulo,
                  const QStringList& wheres, qint32 divisor, ds::Dataset& cds)
{
    // Builds a line with only the TITULO text and no per-line SELECT texts, then hands it to the
    // general builder.
    LinhaQuadro linha;
    linha.quadro = quadro;
    linha.seq = seq;
    linha.textos = {{QStringLiteral("TITULO"), titulo}};
    linha.wheres = wheres;
    InsereLinhas(descritor, linha, divisor, cds);
}
