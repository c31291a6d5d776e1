#pragma once
// The printed lines of a page, as a reader sees them: the texts that stand side by side, from
// left to right. A line that repeats the line right above it is a line printed twice.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "report/page_model.h"

namespace report {

inline std::vector<QStringList> printedLines(const Page& page) {
    std::vector<const PageItem*> texts;
    for (const PageItem& it : page.items)
        if (it.isText() && !it.text.trimmed().isEmpty()) texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
    // Texts whose tops lie within a millimetre share a line (an amount drawn smaller sits a
    // little lower on the line of its neighbours).
    std::vector<std::vector<const PageItem*>> lines;
    double lineTop = -1e9;
    for (const PageItem* it : texts) {
        if (lines.empty() || it->rect.top() > lineTop + 1.0) {
            lines.emplace_back();
            lineTop = it->rect.top();
        }
        lines.back().push_back(it);
    }
    std::vector<QStringList> out;
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
        QStringList cells;
        for (const PageItem* it : line)
            cells << QStringLiteral("%1@%2").arg(it->text.trimmed()).arg(std::lround(it->rect.left() * 10));
        out.push_back(cells);
    }
    return out;
}

// "page 2: A@0" for each line of `doc` that stands twice in a row; empty when there is none.
inline QStringList repeatedLines(const Document& doc) {
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const std::vector<QStringList> lines = printedLines(doc.pages[size_t(p)]);
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i] == lines[i - 1])
                found << QStringLiteral("page %1: %2").arg(p + 1).arg(lines[i].join(QLatin1Char(' ')));
    }
    return found;
}

}  // namespace report
