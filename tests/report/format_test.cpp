/*
 * Checks that displayText turns a value and a format string into text with a dot between thousands
 * and a comma before decimals. Each format holds sections split by semicolons: one for positive,
 * one for negative and one for zero. A value that rounds to zero takes the zero section and loses
 * its sign. Strings pass through untouched, and null values print nothing.
 */
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "report/pipeline.h"

using report::displayText;

// One case: the value, the format given to displayText, and the exact text it must return.
struct FormatCase {
    QVariant value;
    const char* format;
    const char* expected;
};

class DisplayFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormat, PrintsInBrazilianSeparators) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(displayText(c.value, QString::fromUtf8(c.format)).toStdString(), c.expected);
}

// Cases are named case0, case1 and so on by their index, since a QVariant gives no printable test
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormat,
    ::testing::Values(
        FormatCase{1234567.891, "#,0.00;-#,0.00", "1.234.567,89"},
        FormatCase{-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        FormatCase{-12.5, "#,0.00;#,0.00", "12,50"},
        FormatCase{0.0, "#,0.00;-#,0.00", "0,00"},
        FormatCase{-0.001, "#,0.00;-#,0.00", "0,00"},   // rounds to zero: no sign
        FormatCase{12.5, "0.00 %", "12,50 %"},
        FormatCase{-3.456, "0.00 %", "-3,46 %"},
        FormatCase{0.125, "#,##0.00", "0,13"},          // halves away from zero
        FormatCase{2.675, "#,##0.00", "2,67"},          // 2.67499999... as stored
        FormatCase{999999.996, "#,0.00;-#,0.00", "1.000.000,00"},
        FormatCase{-0.0, "#,0.00;-#,0.00;zero", "zero"},
        FormatCase{0.0, "#,0.00;#,0.00;'-'", "-"},
        FormatCase{QVariant(qlonglong(7)), "", "7"},
        FormatCase{QVariant(QStringLiteral("  texto  ")), "#,0.00", "  texto  "},
        FormatCase{QVariant(), "#,0.00;-#,0.00", ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return "case" + std::to_string(info.index); });

// A QVariant typed as double but holding no value counts as null as well, so it prints empty just
// like an invalid QVariant.
TEST(DisplayFormatNull, NullPrintsNothingWhateverTheFormat) {
    EXPECT_TRUE(displayText(QVariant(), QStringLiteral("0.00 %")).isEmpty());
    EXPECT_TRUE(displayText(QVariant(QMetaType(QMetaType::Double)), QStringLiteral("0.00 %")).isEmpty());
}
