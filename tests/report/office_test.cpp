// The worksheet and RTF exports read back by an independent reader, LibreOffice: each test
// converts a handful of files with its own profile in a temporary folder.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "quadro1_fixture.h"
#include "report/engine.h"
#include "report/export.h"
#include "support/office_reader.h"
#include "tables/quadro1_report.h"
#include "tables/quadros.h"

using namespace report;
using fixture::S;

namespace {

// Converts `file` with LibreOffice through `inFilter` to `to` ("csv:...", "pdf") and returns
// the converted file, empty on failure (the failure already reported).
QString convert(const QTemporaryDir& dir, const QString& file, const QString& inFilter, const QString& to) {
    return convertWithOffice(dir.path(), {file}, inFilter, to).value(0);
}

// The (row, column) of the first cell equal to `value`; (-1, -1) when none.
std::pair<int, int> find(const Grid& g, const QString& value) {
    for (size_t r = 0; r < g.size(); ++r)
        for (int c = 0; c < g[r].size(); ++c)
            if (g[r][c] == value) return {int(r), c};
    return {-1, -1};
}

struct Table1 : ::testing::Test {
    QTemporaryDir dir;
    fixture::ConjuntoImpressao dados = fixture::quadro1();
    TablePipeline cli = fixture::cliente(), logo = fixture::logo();
    tables::Quadro1Report rel{tables::DescricaoDoQuadro(S("1")).frame, cli, logo, dados};
    Document doc;
    Table1() {
        rel.setPeriodo(QDate(2013, 1, 1), QDate(2013, 3, 31));
        rel.setUnidade(1000);
        rel.setVersao(S(" - Planilha - Versão 05.08.2013)"));
        doc = layout(rel.relatorio());
    }
    const PageItem* text(const char* t) const {
        for (const Page& p : doc.pages)
            for (const PageItem& it : p.items)
                if (it.isText() && it.text == S(t)) return &it;
        return nullptr;
    }
};

struct WorksheetCase {
    ExportFormat format;
    const char* file;
    const char* inFilter;  // the code page named, as these files carry none
};

}  // namespace

// Lotus through LibreOffice's own filter and through libwps, Quattro through libwps: the texts
// with their accents, the amounts as numbers, and each text in the column under its anchor.
TEST_F(Table1, WorksheetsReadBackWithNumbersInTheirColumns) {
    const WorksheetCase cases[] = {{ExportFormat::Lotus, "Report.wk1", "Lotus:IBMPC_850"},
                                   {ExportFormat::Lotus, "Report.wk1", "WPS_Lotus_Calc:CP850"},
                                   {ExportFormat::Quattro, "Report.wq1", "WPS_QPro_Calc:CP850"}};
    for (const WorksheetCase& c : cases) {
        SCOPED_TRACE(c.inFilter);
        const QString file = dir.filePath(S(c.file));
        ASSERT_EQ(exportDocument(doc, c.format, file), QStringList{file});
        const Grid g = readCsv(convert(dir, file, S(c.inFilter), kCsvValues));
        ASSERT_GT(g.size(), 20u);
        for (const char* t : {"Receitas de Impostos", "PREFEITURA MUNICIPAL DE SANTA CLARA DO OESTE", "Anexo I",
                              "TOTAL DE RECEITAS", "           1112020000 - IPTU",
                              "B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB", "Página 2 de 2"})
            EXPECT_NE(find(g, S(t)).first, -1) << t;
        for (const char* n : {"1500000", "401234.56", "-96000", "881234.56"}) EXPECT_NE(find(g, S(n)).first, -1) << n;
        EXPECT_EQ(find(g, S("1.500.000,00")).first, -1) << "an amount stored as text";

        // One row holds PROPRIOS and its three amounts, each under its box's right edge.
        const auto [row, labelCol] = find(g, S("    PROPRIOS"));
        ASSERT_NE(row, -1);
        EXPECT_EQ(labelCol, int(text("    PROPRIOS")->rect.left() / 16.934));
        const std::pair<const char*, const char*> amounts[] = {
            {"1.500.000,00", "1500000"}, {"1.520.000,00", "1520000"}, {"401.234,56", "401234.56"}};
        for (const auto& [shown, value] : amounts) {
            const PageItem* it = text(shown);
            ASSERT_NE(it, nullptr) << shown;
            const int col = int(std::floor((it->rect.right() - 0.01) / 16.934));
            ASSERT_LT(col, g[size_t(row)].size()) << shown;
            EXPECT_EQ(g[size_t(row)][col], S(value)) << shown;
        }
    }
}

// Every text of a row reaches the worksheet in the report's reading order, whatever order the
// page holds them in and however close they stand, and amounts stay numbers in the columns the
// same amounts take on a row of their own, in each of the three formats.
TEST(Worksheets, EveryTextInReadingOrderAndAmountsInTheirColumns) {
    struct Item {
        double left, width;
        Align align;
        const char* text;
    };
    struct Row {
        const char* name;
        std::vector<Item> items;       // in the page's order
        std::vector<const char*> read;  // the words and values of its cells, left to right
        std::vector<std::pair<const char*, const char*>> columns;  // an amount, and the amount of the
                                                                   // first row whose column it keeps
    };
    const Row rows[] = {
        {"amounts alone",
         {{13, 20, Align::Right, "1,00"}, {64.6, 20, Align::Right, "2,00"}, {130, 20, Align::Right, "3,00"}},
         {"1", "2", "3"},
         {}},
        {"texts that touch, the later one first on the page",
         {{36.75, 50, Align::Left, "APLICAÇÃO"}, {35.45, 1.1, Align::Left, "-"},
          {130, 20, Align::Right, "358.536,59"}},
         {"-", "APLICAÇÃO", "358536.59"},
         {{"358536.59", "3"}}},
        {"an amount and the indicator after it in its column",
         {{150.5, 1.5, Align::Right, "D"}, {130, 20, Align::Right, "4,00"}},
         {"4", "D"},
         {{"4", "3"}}},
        {"a text in an amount's column gives way to the left",
         {{64.6, 20, Align::Right, "5,00"}, {68, 10, Align::Left, "Total"}},
         {"Total", "5"},
         {{"5", "2"}}},
        {"texts with no room before the next amount are joined",
         {{1, 3, Align::Left, "A"}, {5, 3, Align::Left, "B"}, {9, 3, Align::Left, "C"}, {13, 20, Align::Right, "6,00"}},
         {"A", "B", "C", "6"},
         {{"6", "1"}}},
        {"texts with room part",
         {{5, 3, Align::Left, "B"}, {1, 3, Align::Left, "A"}, {130, 20, Align::Right, "7,00"}},
         {"A", "B", "7"},
         {{"7", "3"}}},
    };
    Document d;
    d.pages.emplace_back();
    for (size_t r = 0; r < std::size(rows); ++r)
        for (const Item& i : rows[r].items) {
            PageItem it;
            it.rect = QRectF(i.left, 10 + 5.0 * double(r), i.width, 4);
            it.text = S(i.text);
            it.align = i.align;
            d.pages[0].items.push_back(it);
        }
    const WorksheetCase formats[] = {{ExportFormat::Xlsx, "Rows.xlsx", "Calc MS Excel 2007 XML"},
                                     {ExportFormat::Lotus, "Rows.wk1", "Lotus:IBMPC_850"},
                                     {ExportFormat::Quattro, "Rows.wq1", "WPS_QPro_Calc:CP850"}};
    QTemporaryDir dir;
    for (const WorksheetCase& f : formats) {
        SCOPED_TRACE(f.inFilter);
        const QString file = dir.filePath(S(f.file));
        exportDocument(d, f.format, file);
        const Grid g = readCsv(convert(dir, file, S(f.inFilter), kCsvValues));
        ASSERT_GE(g.size(), std::size(rows));
        for (size_t r = 0; r < std::size(rows); ++r) {
            SCOPED_TRACE(rows[r].name);
            QStringList read, expected;
            for (const QString& cell : g[r]) read << cell.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const char* w : rows[r].read) expected << S(w);
            EXPECT_EQ(read, expected);
            for (const auto& [amount, first] : rows[r].columns)
                EXPECT_EQ(g[r].indexOf(S(amount)), g[0].indexOf(S(first))) << amount;
        }
    }
}

// Codes, years and amounts read back as the cells show them and as the values they hold: a
// code keeps its leading zeros and shows no separators, an amount or a percentage stays a
// number shown with the report's decimals.
TEST(Worksheets, CellsShowWhatTheReportShows) {
    struct Case {
        const char* text;
        const char* xlsxValue;     // the cell's value, a bare number when it is one
        const char* lotusShown;    // Lotus and Quattro, as shown
        const char* lotusValue;
    };
    // LibreOffice shows numbers with the separators of its own locale, English in the tests.
    const Case cases[] = {
        {"02", "2", "02", "02"},                          // a source group: a label in Lotus
        {"17620200", "17620200", "17620200", "17620200"},  // a revenue code
        {"2013", "2013", "2013", "2013"},
        {"1.500.000,00", "1500000", "1,500,000.00", "1500000"},
        {"-96.000,00", "-96000", "-96,000.00", "-96000"},
        {"401234,5", "401234.5", "401234.5", "401234.5"},
        {"12,50 %", "12.5", "12.50%", "12.5%"},
        {"007", "7", "007", "007"},
        {"01.234", "1234", "01.234", "01.234"},
        {"12345678901234567", "12345678901234567", "12345678901234567", "12345678901234567"},  // past a double
    };
    Document d;
    d.pages.emplace_back();
    for (size_t i = 0; i < std::size(cases); ++i) {
        PageItem it;
        it.rect = QRectF(10, 10 + 5.0 * double(i), 30, 4);
        it.text = S(cases[i].text);
        d.pages[0].items.push_back(it);
    }
    // The text as LibreOffice shows it in English: the report's separators swapped.
    auto english = [](const char* t) {
        QString s = S(t);
        for (QChar& c : s) c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        return s;
    };
    const QString kCsvShown = S("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true");
    QTemporaryDir dir;
    const WorksheetCase formats[] = {{ExportFormat::Xlsx, "Codes.xlsx", "Calc MS Excel 2007 XML"},
                                     {ExportFormat::Lotus, "Codes.wk1", "Lotus:IBMPC_850"},
                                     {ExportFormat::Lotus, "Codes.wk1", "WPS_Lotus_Calc:CP850"},
                                     {ExportFormat::Quattro, "Codes.wq1", "WPS_QPro_Calc:CP850"}};
    // Every reading, as shown and as values through each reader, side by side: one LibreOffice
    // each, with a folder (and profile) of its own.
    const QString readings[] = {kCsvShown, kCsvValues};
    constexpr size_t kReadings = std::size(readings);
    QProcess conversions[std::size(formats)][kReadings];
    auto folder = [&dir](size_t f, size_t r) { return dir.filePath(S("%1-%2").arg(f).arg(r)); };
    for (const WorksheetCase& f : formats) exportDocument(d, f.format, dir.filePath(S(f.file)));
    for (size_t f = 0; f < std::size(formats); ++f) {
        const QString file = dir.filePath(S(formats[f].file));
        for (size_t r = 0; r < kReadings; ++r)
            startConversion(conversions[f][r], folder(f, r), {file}, S(formats[f].inFilter), readings[r]);
    }
    for (size_t f = 0; f < std::size(formats); ++f) {
        const WorksheetCase& format = formats[f];
        SCOPED_TRACE(format.inFilter);
        const bool xlsx = format.format == ExportFormat::Xlsx;
        const QString file = dir.filePath(S(format.file));
        Grid read[kReadings];
        for (size_t r = 0; r < kReadings; ++r)
            read[r] = readCsv(finishConversion(conversions[f][r], folder(f, r), {file}, readings[r]).value(0));
        const Grid& shown = read[0];
        const Grid& values = read[1];
        ASSERT_GE(shown.size(), std::size(cases));
        ASSERT_GE(values.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.text);
            ASSERT_FALSE(shown[i].isEmpty());
            ASSERT_FALSE(values[i].isEmpty());
            QString expected = xlsx ? english(c.text) : S(c.lotusShown);
            // libwps reads Quattro's comma format (the one Lotus has) without its separators.
            if (format.format == ExportFormat::Quattro) expected.remove(QLatin1Char(','));
            EXPECT_EQ(shown[i][0], expected);
            EXPECT_EQ(values[i][0], S(xlsx ? c.xlsxValue : c.lotusValue));
        }
    }
}

// RTF read by LibreOffice Writer and printed to PDF: two A4 landscape pages with the texts and
// amounts, each text box where the page model puts it.
TEST_F(Table1, RtfTextBoxesStandWhereTheReportPutsThem) {
    const QString rtf = dir.filePath(S("Report.rtf"));
    ASSERT_EQ(exportDocument(doc, ExportFormat::Rtf, rtf), QStringList{rtf});
    const QString pdf = convert(dir, rtf, S("Rich Text Format"), S("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(args.front(), args.mid(1));
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = run({S("pdfinfo"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(S("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(S("84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))) << info.toStdString();
    const QStringList pages = run({S("pdftotext"), S("-layout"), pdf, S("-")}).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (const char* t : {"PREFEITURA MUNICIPAL DE SANTA CLARA DO OESTE", "Receitas de Impostos", "R$ 1000",
                          "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", "1112020000 - IPTU", "1.500.000,00",
                          "401.234,56", "TOTAL DE RECEITAS", "Página 1 de 2"})
        EXPECT_TRUE(pages[0].contains(S(t))) << t;
    for (const char* t : {"B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB", "-96.000,00", "Página 2 de 2"})
        EXPECT_TRUE(pages[1].contains(S(t))) << t;

    // Word boxes in points: a left-aligned text starts at its box's left edge, a
    // right-aligned amount ends at its box's right edge, both on their box's line.
    const QString bbox = run({S("pdftotext"), S("-bbox"), S("-f"), S("1"), S("-l"), S("1"), pdf, S("-")});
    auto wordBox = [&bbox](const QString& word) {
        const QRegularExpression re(
            S("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">") +
                                    QRegularExpression::escape(word) + S("</word>"));
        const QRegularExpressionMatch m = re.match(bbox);
        const double k = 25.4 / 72;
        return m.hasMatch() ? QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                     QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))
                            : QRectF();
    };
    const std::pair<const char*, const char*> checks[] = {
        {"TOTAL DE RECEITAS", "TOTAL"},
        {"1.500.000,00", "1.500.000,00"},
        {"401.234,56", "401.234,56"},
        {"Discriminação", "Discriminação"}};
    for (const auto& [item, word] : checks) {
        const PageItem* it = text(item);
        ASSERT_NE(it, nullptr) << item;
        const QRectF w = wordBox(S(word));
        ASSERT_FALSE(w.isNull()) << word;
        if (it->align == Align::Right) EXPECT_NEAR(w.right(), it->rect.right(), 1.0) << item;
        else EXPECT_NEAR(w.left(), it->rect.left(), 1.0) << item;
        EXPECT_NEAR(w.center().y(), it->rect.center().y(), 1.5) << item;
    }
}

// RTF's own markup characters and characters beyond its code page come through as written.
TEST(Rtf, MarkupAndUnicodeTextsReadBackAsWritten) {
    Document d;
    d.pages.emplace_back();
    const char* texts[] = {"chave {a} \\par\\ fim", "€ 1,00 — ação ñ", "último"};
    for (int i = 0; i < 3; ++i) {
        PageItem it;
        it.rect = QRectF(20, 20 + 10 * i, 120, 5);
        it.text = S(texts[i]);
        d.pages[0].items.push_back(it);
    }
    QTemporaryDir dir;
    const QString rtf = dir.filePath(S("Odd.rtf"));
    exportDocument(d, ExportFormat::Rtf, rtf);
    const QString pdf = convert(dir, rtf, S("Rich Text Format"), S("pdf"));
    QProcess p;
    p.start(S("pdftotext"), {pdf, S("-")});
    p.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList got;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty() && l.trimmed() != S("\f")) got << l.trimmed();
    EXPECT_EQ(got, (QStringList{S(texts[0]), S(texts[1]), S(texts[2])}));
}
