#pragma once
// Parts of tables 5, 5.1 and 6 as their generators leave them, and what the tests read from the
// laid-out pages of reports whose parts stand in sub-reports.
#include <QMap>
#include <array>
#include <initializer_list>
#include <set>

#include "quadros234_fixture.h"
#include "report/engine.h"

namespace fixture {

// The parts as the print run of `quadro` makes them: receipts, columns and expenses are parts
// A, B and C of tables 5 and 6; table 5.1's expenses are its part B, its values parts A and C.
inline ConjuntoImpressao receitas(const char* quadro)
{
    return ConjuntoImpressao(quadro, 0, "ORDEM,GRUPO,SUBGRUPO,TITULO,VALOR1,VALOR2");
}
inline ConjuntoImpressao colunas(const char* quadro)
{
    return ConjuntoImpressao(quadro, 1, "ORDEM,GRUPO,COLUNA1,COLUNA2,VALOR1,VALOR2");
}
inline ConjuntoImpressao despesas(const char* quadro)
{
    return ConjuntoImpressao(quadro, QString::fromUtf8(quadro) == QStringLiteral("5.1") ? 1 : 2,
                             "QUADRO,ORDEM,GRUPO,SUBGRUPO,TITULO,DOTACAO,DOTACAO_PER,EMPENHADO,EMPENHADO_PER,"
                             "LIQUIDADO,LIQUIDADO_PER,PAGO,PAGO_PER");
}
inline ConjuntoImpressao valores(int parte) { return ConjuntoImpressao("5.1", parte, "ORDEM,TITULO,VALOR"); }

inline const QVariant nulo;

inline void receita(ConjuntoImpressao& p, int ordem, const char* grupo, const char* subgrupo, const char* titulo,
                    QVariant v1, QVariant v2)
{
    p.addRow({ordem, txt(grupo), txt(subgrupo), txt(titulo), v1, v2});
}

inline void coluna(ConjuntoImpressao& p, int ordem, const char* grupo, const char* c1, const char* c2, QVariant v1,
                   QVariant v2)
{
    p.addRow({ordem, txt(grupo), txt(c1), txt(c2), v1, v2});
}

// The eight values in the layout's order: DOTACAO, DOTACAO_PER, EMPENHADO, EMPENHADO_PER, ...
inline void despesa(ConjuntoImpressao& p, int quadro, int ordem, const char* grupo, const char* subgrupo,
                    const char* titulo, std::array<QVariant, 8> v)
{
    p.addRow({quadro, ordem, txt(grupo), txt(subgrupo), txt(titulo), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
}

// The texts that `element` printed over the whole document, page by page.
inline QStringList textosDoc(const report::Document& d, const char* element)
{
    QStringList r;
    for (const report::Page& p : d.pages)
        r << textos(p, element);
    return r;
}

// Every page item (texts and rules) that the named bands drew.
inline std::vector<const report::PageItem*> itensDasBandas(const report::Page& p, std::set<QString> bandas)
{
    std::vector<const report::PageItem*> r;
    for (const report::PageItem& it : p.items)
        if (bandas.count(it.band))
            r.push_back(&it);
    return r;
}

inline double fundo(const std::vector<const report::PageItem*>& itens)
{
    double y = 0;
    for (const report::PageItem* it : itens)
        y = std::max(y, it->rect.bottom());
    return y;
}

// The top of the first item an element whose name starts with `prefixo` drew (rules included).
inline double topoDe(const report::Page& p, const QString& prefixo)
{
    double y = 1e9;
    for (const report::PageItem& it : p.items)
        if (it.element.startsWith(prefixo))
            y = std::min(y, it.rect.top());
    return y;
}

// The texts of `element` under each caption of `cabecalho` (down to the next one), by caption.
inline QMap<QString, QStringList> porCabecalho(const report::Page& p, const char* cabecalho, const char* element)
{
    const auto cabecalhos = p.textsOf(S(cabecalho));
    QMap<QString, QStringList> r;
    for (size_t i = 0; i < cabecalhos.size(); ++i) {
        const double de = cabecalhos[i]->rect.top();
        const double ate = i + 1 < cabecalhos.size() ? cabecalhos[i + 1]->rect.top() : 1e9;
        QStringList& lista = r[cabecalhos[i]->text];
        for (const report::PageItem* it : p.textsOf(S(element)))
            if (it->rect.top() >= de - 1e-6 && it->rect.top() < ate - 1e-6)
                lista << it->text;
    }
    return r;
}

}  // namespace fixture
