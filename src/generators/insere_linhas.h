#pragma once
// The row builder of the tables built line by line from SQL sums: one query per amount
// column; the first column's rows are appended, the later columns' rows are merged into them
// by a key lookup (or appended when the key is new). Each table describes itself once.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "dataset/dataset.h"

// The field values that a new row gets, in the order they are written.
class ValoresLinha {
public:
    void define(const QString& campo, const QVariant& valor);  // replaces an earlier value
    QVariant valor(const QString& campo) const;                // invalid when not given
    const std::vector<std::pair<QString, QVariant>>& itens() const { return itens_; }

private:
    std::vector<std::pair<QString, QVariant>> itens_;
};

struct ColunaValor {
    QString select;  // the column's SELECT text (a line may bring its own, see LinhaQuadro)
    QString alias;   // the amount's column in the result
    QString campo;   // the dataset field it feeds
};

// A dataset field copied as text from a result column.
struct CopiaCampo {
    QString campo;
    QString coluna;
};

struct RegraParte {
    QStringList chave;  // lookup fields besides QUADRO; their values are those of the new row
    std::vector<CopiaCampo> copias;
    QString groupBy;
    QString orderBy;  // empty where the table sends none
};

enum class PrimeiroWhereVazio {
    LinhaTitulo,  // one row with the line's texts and every amount Null; nothing else runs
    PulaColuna,   // the column has no query, as any other column with an empty WHERE text
};

struct DescritorLinhas {
    QString nome;  // the table as its messages name it: "Quadro 1"
    std::map<int, RegraParte> partes;  // the parts (QUADRO) the builder accepts
    std::vector<ColunaValor> colunas;  // in column order
    PrimeiroWhereVazio primeiroVazio = PrimeiroWhereVazio::LinhaTitulo;
    // A row appended by a later column holds 0 in the other columns (true), or 0 in the
    // columns before it and Null in those after it (false).
    bool zeraPosteriores = true;
    // Completes the values of a row built from a result row, for the column `coluna`.
    std::function<void(ValoresLinha&, const ds::Dataset& resultado, int coluna)> completaLinha;
    // Runs once the line's rows are in (also after a heading row).
    std::function<void(ds::Dataset&)> aposLinha;
};

struct LinhaQuadro {
    int quadro = 0;
    int seq = 0;
    std::vector<std::pair<QString, QString>> textos;  // fields set from the line's texts
    QStringList wheres;   // one per amount column, in order; empty: no query for it
    QStringList selects;  // optional: one per column, in place of the column's SELECT text
};

// Adds the rows of one line to `cds`, sending the queries through dm->cdsClasse.
void InsereLinhas(const DescritorLinhas& descritor, const LinhaQuadro& linha, qint32 divisor,
                  ds::Dataset& cds);
// The common line: its caption into TITULO, one WHERE text per amount column.
void InsereLinhas(const DescritorLinhas& descritor, int quadro, int seq, const QString& titulo,
                  const QStringList& wheres, qint32 divisor, ds::Dataset& cds);

// The tables' texts are kept as UTF-8 literals.
inline QString texto(const char* s) { return QString::fromUtf8(s); }
