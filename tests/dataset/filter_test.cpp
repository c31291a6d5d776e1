// The filter texts that the table generators use, exactly as they stand, against hand
// rows whose selections were worked out one by one.
#include <gtest/gtest.h>

#include "dataset/dataset.h"
#include "dataset_fixture.h"
#include "platform/app_error.h"

using ds::Dataset;
using ds::FieldType;
using testds::addRow;

namespace {

// A filter text paired with the TAG values expected to pass it.
struct Case {
    const char* filter;
    QStringList tags;  // the rows that pass, in append order
};

// Each case runs against the same rows. setFilter is called while filtering is off, so the text is
// only checked when setFiltered(true) puts it in force. Turning filtering off at the end lets the
// next case start from all rows.
void expectSelections(Dataset& d, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.filter);
        SCOPED_TRACE(c.filter);
        d.setFilter(text);
        d.setFiltered(true);
        EXPECT_EQ(testds::walk(d, QStringLiteral("TAG")), c.tags);
        // recordCount must agree with the walk, so the count reflects the filter as well as the
        // traversal.
        EXPECT_EQ(d.recordCount(), c.tags.size());
        d.setFiltered(false);
    }
}

// Line rows: the part, line and order keys that the composing tables select by.
void lineRows(Dataset& d)
{
    testds::define(d, {{"TAG", FieldType::String, 4},
                       {"QUADRO", FieldType::Integer},
                       {"SEQ", FieldType::Integer},
                       {"ORDEM", FieldType::Integer}});
    // Each triple is QUADRO, SEQ, ORDEM, and tags r1 to r13 follow append order. For example, r10
    // is QUADRO 5, SEQ 1, ORDEM 32.
    const int rows[][3] = {{1, 2, 1},   {2, 3, 2},   {2, 4, 3},  {1, 61, 10}, {2, 61, 11}, {5, 30, 20}, {5, 31, 21},
                           {1, 40, 30}, {1, 50, 31}, {5, 1, 32}, {1, 21, 1},  {2, 22, 2},  {5, 5, 1}};
    // Pre-incremented so the first tag is r1, matching the r() helper's numbering.
    int n = 0;
    for (const auto& r : rows)
        addRow(d, {QStringLiteral("r%1").arg(++n), r[0], r[1], r[2]});
}

// Rows of table 3's layout: source group, linkage group, sub-function, economic category.
void expenseRows(Dataset& d)
{
    testds::define(d, {{"TAG", FieldType::String, 4},
                       {"FONGRUPO", FieldType::String, 3},
                       {"VINGRUPO", FieldType::String, 3},
                       {"SUBFUNCAO", FieldType::String, 21},
                       {"CATEC", FieldType::String, 12}});
    // Each entry is FONGRUPO, VINGRUPO, SUBFUNCAO, CATEC, tagged t1 to t17 in order. The trailing
    // comments mark rows that single out a particular filter term.
    const char* rows[][4] = {
        {"02", "261", "361", "3.1.90.11.00"},  // t1
        {"05", "260", "365", "3.3.90.39.00"},  // t2
        {"02", "261", "366", "3.1.90.91.00"},  // t3: fourth part 91
        {"02", "264", "122", "3.1.90.01.00"},  // t4
        {"05", "262", "368", "3.1.90.03.00"},  // t5
        {"01", "211", "365", "3.1.90.11.00"},  // t6
        {"02", "263", "367", "3.3.90.30.00"},  // t7
        {"03", "200", "122", "3.1.90.13.00"},  // t8
        {"04", "220", "361", "4.4.90.52.00"},  // t9
        {"02", "261", "361", "3.3.90.39.00"},  // t10: second part 3
        {"01", "210", "368", "3.1.90.04.00"},  // t11
        {"02", "265", "367", "3.1.90.01.00"},  // t12
        {"05", "251", "361", "3.1.90.13.00"},  // t13
        {"02", "252", "361", "3.1.90.96.00"},  // t14
        {nullptr, nullptr, nullptr, nullptr},  // t15: all Null
        {"02", "261", "361", "3.1.90.03.00"},  // t16
        {"05", "250", "361", "3.1.90.01.00"},  // t17
    };
    int n = 0;
    for (const auto& r : rows) {
        QVariantList values{QStringLiteral("t%1").arg(++n)};
        for (const char* v : r)
            values << (v ? QVariant(QString::fromUtf8(v)) : QVariant());
        addRow(d, values);
    }
}

// Rows of tables 2 and 4 as table 7 and parts 5.1A and 6C read them.
void linkageRows(Dataset& d)
{
    testds::define(d, {{"TAG", FieldType::String, 4},
                       {"QUADRO", FieldType::Integer},
                       {"SEQ", FieldType::Integer},
                       {"FONGRUPO", FieldType::String, 3},
                       {"VINGRUPO", FieldType::String, 3},
                       {"VINCODIGO", FieldType::String, 3}});
    // Each list is QUADRO, SEQ, FONGRUPO, VINGRUPO, VINCODIGO. The loop prepends the tag, u1 to
    // u12.
    const QVariantList rows[] = {
        {1, 1, "01", "200", "001"},       // u1
        {1, 1, "01", "210", "000"},       // u2: code 000
        {1, 1, "01", "261", "002"},       // u3
        {1, 1, "01", "270", "003"},       // u4: group not in the list
        {1, 2, "01", "253", "001"},       // u5
        {2, 7, "91", "250", "000"},       // u6
        {2, 7, "91", "300", "001"},       // u7
        {2, 6, "01", "240", "004"},       // u8
        {1, 2, "01", "211", "005"},       // u9
        {1, 2, "01", "221", "006"},       // u10
        {1, 2, "02", "211", "007"},       // u11
        {1, 1, "01", QVariant(), "001"},  // u12: no group
    };
    int n = 0;
    for (const QVariantList& r : rows)
        addRow(d, QVariantList{QStringLiteral("u%1").arg(++n)} + r);
}

// Builds the expected tag list from numbers: t({1, 3}) gives {"t1", "t3"}. r and u do the same
// with their prefixes.
QStringList t(std::initializer_list<int> numbers, const char* prefix = "t")
{
    QStringList out;
    for (int n : numbers)
        out << QString::fromUtf8(prefix) + QString::number(n);
    return out;
}

QStringList r(std::initializer_list<int> numbers)
{
    return t(numbers, "r");
}

QStringList u(std::initializer_list<int> numbers)
{
    return t(numbers, "u");
}

}  // namespace

TEST(DatasetFilter, LineAndOrderSelections)
{
    Dataset d;
    lineRows(d);
    // Integer literals with leading zeros compare as numbers: "QUADRO = 2 AND SEQ = 0003" picks r2
    // (2, 3). "SEQ <= 21" picks r1, r2, r3, r10, r11, r13, whose SEQ values are 2, 3, 4, 1, 21, 5.
    // AND binds tighter than OR: "QUADRO = 5 OR QUADRO = 2 AND SEQ = 3" is the QUADRO 5 rows (r6,
    // r7, r10, r13) plus r2. A quoted '0061' against an integer field still matches r4 and r5, and
    // "SEQ = 4.0" matches r3. The empty text passes all 13 rows.
    expectSelections(
        d, {
               {"SEQ = 4", r({3})},
               {"QUADRO = 2 AND SEQ = 0003", r({2})},
               {"QUADRO = 2 AND SEQ = 0004", r({3})},
               {"SEQ = 0061", r({4, 5})},
               {" SEQ = 0002 ", r({1})},
               {"SEQ = 0031", r({7})},
               {"SEQ = 0040", r({8})},
               {" (SEQ = 0050) ", r({9})},
               {" (SEQ = 0030) ", r({6})},
               {" (SEQ = 0002) ", r({1})},
               {" SEQ = 1 ", r({10})},
               {"(ORDEM = 1)", r({1, 11, 13})},
               {" (ORDEM = 1)", r({1, 11, 13})},
               {" (ORDEM = 2)", r({2, 12})},
               {" (ORDEM = 2) ", r({2, 12})},
               {"(ORDEM = 2)", r({2, 12})},
               {"(ORDEM = 3)", r({3})},
               {" (ORDEM = 3)", r({3})},
               {" (ORDEM = 3) ", r({3})},
               {" (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)", r({4, 5, 6, 7})},
               {"(ORDEM = 10 OR ORDEM = 11)", r({4, 5})},
               {"(ORDEM = 20 OR ORDEM = 21)", r({6, 7})},
               {"(ORDEM = 30)", r({8})},
               {" (ORDEM = 31)", r({9})},
               {"(ORDEM = 32)", r({10})},
               {" (ORDEM = 20)", r({6})},
               {" (ORDEM = 10)", r({4})},
               {" (QUADRO = 5) AND (ORDEM = 1) ", r({13})},
               {" (ORDEM = 30) OR  (ORDEM = 31) OR  (ORDEM = 32) ", r({8, 9, 10})},
               {" ORDEM = 31 ", r({9})},
               {" ORDEM = 32 ", r({10})},
               {" ORDEM = 30 ", r({8})},
               {" (SEQ  <= 21) ", r({1, 2, 3, 10, 11, 13})},
               {" (SEQ  > 21) ", r({4, 5, 6, 7, 8, 9, 12})},
               // grammar: precedence NOT > AND > OR, keywords and names in any case, operators
               {"NOT QUADRO = 1 AND SEQ = 3", r({2})},
               {"QUADRO = 5 OR QUADRO = 2 AND SEQ = 3", r({2, 6, 7, 10, 13})},
               {"NOT (QUADRO = 1 OR QUADRO = 2)", r({6, 7, 10, 13})},
               {"not not quadro = 5", r({6, 7, 10, 13})},
               {"quadro = 2 and Seq = 3 oR sEQ=4", r({2, 3})},
               {"ORDEM <> 1 AND ORDEM < 3", r({2, 12})},
               {"ORDEM >= 31", r({9, 10})},
               {"SEQ = '0061'", r({4, 5})},
               {"SEQ > -1 AND SEQ < 2", r({10})},
               {"SEQ = 4.0", r({3})},
               {"", r({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})},
           });
}

TEST(DatasetFilter, ExpenseSelectionsOfTables5And51And6)
{
    Dataset d;
    expenseRows(d);
    expectSelections(
        d,
        {
            // table 5, part C, filters 1 to 10
            {"(    (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*')     ) OR     (            (FONGRUPO = '02' OR FONGRUPO = '05')        AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')        AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*'))     ) )",
             t({1, 2, 3, 5, 7, 10, 12, 13, 14, 16, 17})},
            {"    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (((VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263')   AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368'))  OR ((VINGRUPO = '261')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')  AND (CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%'))) ",
             t({1, 2, 5, 7, 16})},
            {"    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*' OR CATEC = '3.1.90.92*' OR CATEC = '3.1.90.96*') ",
             t({1, 13, 14})},
            {"    (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND (NOT CATEC LIKE '_._.__.91%') ",
             t({1, 16})},
            {"    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*') AND (NOT CATEC = '3.1.90.92*') AND (NOT CATEC = '3.1.90.96*')) ",
             t({2, 3, 5, 7, 10, 12, 16, 17})},
            {"    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')",
             t({2, 5, 7})},
            {"(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '264')  AND (CATEC = '3.1.90.01*')",
             t({4})},
            {"(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '264')  AND (CATEC = '3.1.90.03*')",
             t({16})},
            {"(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = '265')  AND (CATEC = '3.1.90.01*')",
             t({12})},
            {"(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR VINGRUPO = '265')  AND (CATEC = '3.1.90.03*')",
             t({5})},
            // table 5.1, part B
            {" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361')", t({1, 10, 13, 14, 16, 17})},
            {" (VINGRUPO = '251*' OR VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') ", t({13, 14, 17})},
            {" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*') ",
             t({1, 13})},
            {" (VINGRUPO = '251*') ", t({13})},
            {" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361*') AND (CATEC <> '3.1.90.11*' AND CATEC <> '3.1.90.13*') ",
             t({10, 14, 16, 17})},
            {" (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') ", t({14, 17})},
            {" (VINGRUPO = '251*')  AND (CATEC = '3.1.90.01*')", {}},
            {" (VINGRUPO = '251*')  AND (CATEC = '3.1.90.03*')", {}},
            {" (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.01*')", t({17})},
            {" (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.03*')", {}},
            // table 6, part C, filters 1 to 4
            {"    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '365') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '122'))) ",
             t({6, 8})},
            {"   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO   = '200') AND ((SUBFUNCAO = '122')    OR (SUBFUNCAO = '365')))   OR (((VINGRUPO  = '210') OR   (VINGRUPO  = '211')) AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '365') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR (((VINGRUPO  = '240') OR   (VINGRUPO  = '241')) AND  (SUBFUNCAO = '367')))) ",
             t({6, 8, 11})},
            {"    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '368'))) ",
             t({9, 11})},
            {"   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO  = '200') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367')))   OR (((VINGRUPO  = '220') OR (VINGRUPO  = '221')) AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368'))))) ",
             t({9})},
            // LIKE on the whole value, prefix tests, Null as ''
            {"CATEC LIKE '3.1%'", t({1, 3, 4, 5, 6, 8, 11, 12, 13, 14, 16, 17})},
            {"CATEC LIKE '3.1'", {}},
            {"CATEC LIKE '%.00'", t({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17})},
            {"CATEC LIKE '3.1.90.0_.00'", t({4, 5, 11, 12, 16, 17})},
            {"CATEC Like '%90.9_%'", t({3, 14})},
            {"VINGRUPO = ''", t({15})},
            {"VINGRUPO <> '2*'", t({15})},
            {"VINGRUPO = '*'", t({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
            {"VINGRUPO >= '26' AND VINGRUPO < '262'", t({1, 2, 3, 10, 16})},
            {"SUBFUNCAO = 361", t({1, 9, 10, 13, 14, 16, 17})},
        });
}

TEST(DatasetFilter, LinkageSelectionsOfTables7And51And6)
{
    Dataset d;
    linkageRows(d);
    // In the first table 7 text, u2 fails on VINCODIGO 000 and u4's group 270 is in no
    // alternative. u12's Null group fails the '2*' prefix. That leaves u1 (200) and u3 (261,
    // matching '26*'). Without the QUADRO and SEQ terms, u5 (253, matching '25*') and u8 (240)
    // also pass, while u9 and u10 (211, 221) match none of the listed groups.
    expectSelections(
        d,
        {
            // table 7: F-RECEITA, F-SALDOANT, F-DESPESA, F-DISPONIVEL
            {" (QUADRO = 1) AND (SEQ = 0001) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ",
             u({1, 3})},
            {" (QUADRO = 2) AND (SEQ = 0007) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*')",
             u({6})},
            {" (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ",
             u({1, 3, 5, 8})},
            {" (VINGRUPO = '2*') AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ",
             u({1, 3, 5, 8})},
            // table 5.1, part A
            {"QUADRO = 1 AND SEQ = 0002 AND VINGRUPO = '253*'", u({5})},
            // table 6, part C, rows 4 and 5
            {" (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '211') ", u({9})},
            {" (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '221') ", u({10})},
        });
}

TEST(DatasetFilter, QuotesInsideATextAreDoubled)
{
    Dataset d;
    testds::define(d, {{"TAG", FieldType::String, 4}, {"NOME", FieldType::String, 20}});
    addRow(d, {"a", "D'Ávila"});
    addRow(d, {"b", "Davila"});
    // A doubled quote inside a quoted text stands for one quote. The first case matches only
    // D'Ávila, and '%''%' passes only values that contain a quote.
    expectSelections(d, {{"NOME = 'D''Ávila'", {"a"}}, {"NOME LIKE '%''%'", {"a"}}});
}

TEST(DatasetFilter, TextsThatDoNotParseRaiseNamingTheText)
{
    Dataset d;
    lineRows(d);
    const char* bad[] = {
        "SEQ = ",                 // a formula operator with no number before it
        "SEQ = 4 AND",            // dangling operator
        "(SEQ = 4",               // unbalanced
        "SEQ = 4)",               //
        "SEQ == 4",               // no such operator
        "SEQ 4",                  // no operator
        "SEQ = '4",               // open quote
        "NADA = 1",               // unknown field
        "SEQ = 'abc'",            // not a number for an integer field
        "= 4",                    // no field
        "SEQ = 4 OR OR SEQ = 5",  //
        "SEQ LIKE 4",             // LIKE takes a quoted text
        "SEQ = 4 #",              // stray character
        "AND = 4",                // a keyword is not a field
        "SEQ = SEQ",              // a field is not a literal
    };
    // Each bad text must raise when put in force, and the message must contain the text in double
    // quotes. After the error, filtering stays off.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        d.setFilter(QString::fromUtf8(text));  // not yet in force: no error
        try {
            d.setFiltered(true);
            ADD_FAILURE() << "no error for " << text;
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(text))))
                << e.message().toStdString();
        }
        EXPECT_FALSE(d.filtered());
    }

    // While a filter is in force, a bad text leaves the one in force as it was.
    d.setFilter(QStringLiteral("SEQ = 4"));
    d.setFiltered(true);
    // While a filter is in force, setFilter checks the new text at once. A bad text raises and
    // keeps "SEQ = 4" in force with its single row, r3.
    EXPECT_THROW(d.setFilter(QStringLiteral("SEQ = ")), platform::AppError);
    EXPECT_EQ(d.filter(), QStringLiteral("SEQ = 4"));
    EXPECT_EQ(d.recordCount(), 1);

    // A closed dataset checks the text when it opens.
    d.close();
    d.setFilter(QStringLiteral("SEQ = ("));
    // open checks the filter text and stays closed on failure. After a valid text is set, the same
    // dataset opens with the one row r3.
    EXPECT_THROW(d.open(), platform::AppError);
    EXPECT_FALSE(d.isActive());
    d.setFilter(QStringLiteral("SEQ = 4"));
    d.open();
    EXPECT_EQ(d.recordCount(), 1);
}

TEST(DatasetFilter, TheSameTextFollowsANewLayout)
{
    // Compiled texts are kept per text; a new layout puts SEQ elsewhere.
    Dataset d;
    testds::define(d, {{"TAG", FieldType::String, 4}, {"SEQ", FieldType::Integer}});
    addRow(d, {"a", 1});
    addRow(d, {"b", 2});
    d.setFilter(QStringLiteral("SEQ = 2"));
    d.setFiltered(true);
    EXPECT_EQ(testds::walk(d, QStringLiteral("TAG")), QStringList({"b"}));

    Dataset other;
    testds::define(other, {{"X", FieldType::Integer}, {"TAG", FieldType::String, 4}, {"SEQ", FieldType::String, 3}});
    addRow(other, {2, "c", "1"});
    addRow(other, {1, "d", "2"});
    // After the copy, SEQ is a 3-character text field in the third position. Row c has 2 in X and
    // '1' in SEQ, so only a lookup of SEQ by name in the new layout selects d alone.
    d.copyDataFrom(other);
    EXPECT_EQ(testds::walk(d, QStringLiteral("TAG")), QStringList({"d"}));

    // A date does not compare with 2: the filter still in force refuses the new layout.
    EXPECT_THROW(testds::define(d, {{"SEQ", FieldType::Date}, {"TAG", FieldType::String, 4}}), platform::AppError);
    EXPECT_FALSE(d.isActive());
}

TEST(DatasetFilter, DeepNestingIsRefusedNotACrash)
{
    Dataset d;
    lineRows(d);
    // 100000 nested parentheses must raise an AppError rather than exhaust the stack. The 50-level
    // version below still parses and selects r3 alone.
    d.setFilter(QString(100000, u'(') + QStringLiteral("SEQ = 4") + QString(100000, u')'));
    EXPECT_THROW(d.setFiltered(true), platform::AppError);
    d.setFilter(QString(50, u'(') + QStringLiteral("SEQ = 4") + QString(50, u')'));
    d.setFiltered(true);
    EXPECT_EQ(d.recordCount(), 1);
}
