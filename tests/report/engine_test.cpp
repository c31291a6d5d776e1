#include <gtest/gtest.h>

#include "report/engine.h"
#include "report/report.h"

using namespace report;

TEST(Engine, Smoke) {
    TablePipeline rows({QStringLiteral("A")});
    rows.addRow({1});
    Report r(&rows);
    r.detail().setHeight(4);
    r.detail().addDBText(QStringLiteral("a"), {0, 0, 20, 4}, QStringLiteral("A"));
    Document d = layout(r);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pages[0].firstText(QStringLiteral("a"))->text, QStringLiteral("1"));
}
