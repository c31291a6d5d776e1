#pragma once
// What the report tests read from the laid-out pages, and small helpers for their rows.
#include <QStringList>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/page_model.h"
#include "report/pipeline.h"
#include "report/quadro1_fixture.h"

namespace fixture {

inline report::TablePipeline tabela(const char* campos)
{
    return report::TablePipeline(S(campos).split(QLatin1Char(',')));
}

inline QVariant txt(const char* s) { return s ? QVariant(S(s)) : QVariant(); }

// The texts that `element` printed on a page, top to bottom.
inline QStringList textos(const report::Page& p, const char* element)
{
    QStringList r;
    for (const report::PageItem* it : p.textsOf(S(element)))
        r << it->text;
    return r;
}

inline const report::PageItem& item(const report::Page& p, const char* element, int i = 0)
{
    const auto its = p.textsOf(S(element));
    if (i >= int(its.size()))
        throw std::runtime_error(std::string("no text ") + std::to_string(i) + " of " + element);
    return *its[size_t(i)];
}

// The page whose items include the text `t` of `element`; -1 when none.
inline int pagina(const report::Document& d, const char* element, const QString& t)
{
    for (int i = 0; i < d.pageCount(); ++i)
        if (textos(d.pages[size_t(i)], element).contains(t))
            return i;
    return -1;
}

}  // namespace fixture
