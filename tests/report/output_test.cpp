// Real output of table 1's report: PDF read back with poppler, pictures, HTML, spreadsheet, text.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QDateTime>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "quadro1_fixture.h"
#include "report/engine.h"
#include "platform/files.h"
#include "platform/platform_names.h"
#include "report/export.h"
#include "support/file_size_limit.h"
#include "tables/quadro1_report.h"
#include "tables/quadro8_report.h"
#include "tables/quadros.h"

using namespace report;
using fixture::S;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every text of an XML document with the path of its element, names without prefix from below
// the root ("HeadingPairs/vector/variant/lpstr"), in the document's order.
std::vector<std::pair<QString, QString>> valoresXml(const QString& xml) {
    std::vector<std::pair<QString, QString>> valores;
    QStringList caminho;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement) caminho << r.name().toString();
        else if (t == QXmlStreamReader::EndElement) caminho.removeLast();
        else if (t == QXmlStreamReader::Characters && !r.isWhitespace())
            valores.emplace_back(caminho.mid(1).join(QLatin1Char('/')), r.text().toString());
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return valores;
}

struct Table1Output : ::testing::Test {
    QTemporaryDir dir;
    fixture::ConjuntoImpressao dados = fixture::quadro1();
    TablePipeline cli = fixture::cliente(), logo = fixture::logo();
    tables::Quadro1Report rel{tables::DescricaoDoQuadro(S("1")).frame, cli, logo, dados};
    Table1Output() {
        rel.setPeriodo(QDate(2013, 1, 1), QDate(2013, 3, 31));
        rel.setUnidade(1000);
        rel.setVersao(S(" - Planilha - Versão 05.08.2013)"));
    }
    QString path(const char* name) const { return dir.filePath(S(name)); }
};

}  // namespace

TEST_F(Table1Output, PdfHasThePagesTextsAndEmbeddedFonts) {
    const QString pdf = path("Report.pdf");
    writePdf(layout(rel.relatorio()), pdf);
    const QString info = run(S("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(S("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("842 x 595 pts (A4)"))) << info.toStdString();  // A4 landscape
    EXPECT_TRUE(info.contains(QRegularExpression(S("Encrypted:\\s+no")))) << info.toStdString();

    const QString text = run(S("pdftotext"), {S("-layout"), pdf, S("-")});
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (const char* t : {"PREFEITURA MUNICIPAL DE SANTA CLARA DO OESTE", "Receitas de Impostos", "Anexo I", "R$ 1000",
                          "Base de Cálculo para Aplicação no Ensino", "Página 1 de 2", "Previsão Atualizada",
                          "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", "1112020000 - IPTU", "1.500.000,00",
                          "401.234,56", "TOTAL DE RECEITAS", "(Layout de acordo com Quadro 1 - AUDESP)"})
        EXPECT_TRUE(pages[0].contains(S(t))) << t;
    for (const char* t : {"B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB", "-96.000,00", "Página 2 de 2", "Discriminação"})
        EXPECT_TRUE(pages[1].contains(S(t))) << t;
    EXPECT_FALSE(pages[1].contains(S("TOTAL DE RECEITAS")));
    EXPECT_TRUE(text.contains(QRegularExpression(S("Período: 01/01/2013\\s+até\\s+31/03/2013"))));

    // Every font embedded: the "emb" column of pdffonts says yes on each font line.
    const QStringList fonts = run(S("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        EXPECT_TRUE(line.contains(S("Liberation"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(S("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))))
            << line.toStdString();
    }
}

TEST_F(Table1Output, PicturesOnePerPage) {
    const Document doc = layout(rel.relatorio());
    const QStringList files = exportDocument(doc, ExportFormat::Png, path("Report.png"));
    ASSERT_EQ(files, (QStringList{path("Report.png"), path("Report2.png")}));
    QImage page1(files[0]);
    ASSERT_FALSE(page1.isNull());
    EXPECT_NEAR(page1.width(), 297 / 25.4 * 150, 1.0);
    EXPECT_NEAR(page1.height(), 210 / 25.4 * 150, 1.0);
    // Ink where the logo stands (its blue) and white in the margin.
    const double k = 150 / 25.4;
    EXPECT_EQ(page1.pixelColor(int((6.35 + 27.5) * k), int((6.35 + 6) * k)), QColor(0, 90, 160));
    EXPECT_EQ(page1.pixelColor(int(2 * k), int(2 * k)), QColor(Qt::white));
    const QStringList jpegs = exportDocument(doc, ExportFormat::Jpeg, path("Report.jpg"));
    ASSERT_EQ(jpegs.size(), 2);
    EXPECT_FALSE(QImage(jpegs[1]).isNull());
}

TEST_F(Table1Output, HtmlPagesLinkedBothWays) {
    const Document doc = layout(rel.relatorio());
    const QStringList files = exportDocument(doc, ExportFormat::Html, path("Report.html"));
    ASSERT_EQ(files.size(), 2);
    auto read = [](const QString& f) { QFile file(f); file.open(QIODevice::ReadOnly); return QString::fromUtf8(file.readAll()); };
    const QString p1 = read(files[0]), p2 = read(files[1]);
    EXPECT_TRUE(p1.contains(S("<a href=\"Report2.html\">&gt;&gt;</a>")));
    EXPECT_FALSE(p1.contains(S("&lt;&lt;</a>")));
    EXPECT_TRUE(p2.contains(S("<a href=\"Report.html\">&lt;&lt;</a>")));
    EXPECT_FALSE(p2.contains(S("&gt;&gt;</a>")));
    EXPECT_TRUE(p1.contains(S("Receitas&nbsp;de&nbsp;Impostos")));
    EXPECT_TRUE(p1.contains(S("data:image/png;base64,")));
}

// XHTML read back by libxml2: well-formed on every page, the same links as HTML, and the
// report's texts and amounts in the document's text.
TEST_F(Table1Output, XhtmlPagesWellFormedAndLinkedLikeHtml) {
    const Document doc = layout(rel.relatorio());
    const QStringList files = exportDocument(doc, ExportFormat::Xhtml, path("Report.xhtml"));
    ASSERT_EQ(files, (QStringList{path("Report.xhtml"), path("Report2.xhtml")}));
    for (const QString& f : files) run(S("xmllint"), {S("--noout"), f});  // fails the test when not well-formed
    auto links = [](const QString& f) {
        return run(S("xmllint"), {S("--xpath"), S("concat(//*[local-name()='a']/@href,' ',//*[local-name()='a'])"), f})
            .trimmed();
    };
    EXPECT_EQ(links(files[0]), S("Report2.xhtml >>"));
    EXPECT_EQ(links(files[1]), S("Report.xhtml <<"));
    const QString ns = run(S("xmllint"), {S("--xpath"), S("namespace-uri(/*)"), files[0]});
    EXPECT_EQ(ns.trimmed(), S("http://www.w3.org/1999/xhtml"));
    auto text = [](const QString& f) {
        return run(S("xmllint"), {S("--xpath"), S("string(/*)"), f}).replace(QChar(0xA0), QLatin1Char(' '));
    };
    const QString p1 = text(files[0]), p2 = text(files[1]);
    for (const char* t : {"Receitas de Impostos", "PREFEITURA MUNICIPAL DE SANTA CLARA DO OESTE", "1.500.000,00",
                          "401.234,56", "TOTAL DE RECEITAS", "Página 1 de 2"})
        EXPECT_TRUE(p1.contains(S(t))) << t;
    for (const char* t : {"B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB", "-96.000,00"}) EXPECT_TRUE(p2.contains(S(t))) << t;
    EXPECT_TRUE(run(S("xmllint"), {S("--xpath"), S("count(//*[local-name()='img'])"), files[0]}).toInt() >= 1);
}

TEST_F(Table1Output, SpreadsheetWithNumbers) {
    const Document doc = layout(rel.relatorio());
    const QString xlsx = path("Report.xlsx");
    exportDocument(doc, ExportFormat::Xlsx, xlsx);
    const QString sheet = run(S("unzip"), {S("-p"), xlsx, S("xl/worksheets/sheet1.xml")});
    const QString strings = run(S("unzip"), {S("-p"), xlsx, S("xl/sharedStrings.xml")});
    EXPECT_TRUE(sheet.contains(S("<v>1500000</v>"))) << "amount stored as a number";
    EXPECT_TRUE(sheet.contains(S("<v>-96000</v>")));
    EXPECT_TRUE(sheet.contains(S("<v>401234.56</v>")));
    EXPECT_TRUE(strings.contains(S("Receitas de Impostos")));
    EXPECT_TRUE(strings.contains(S("           1112020000 - IPTU")));
    EXPECT_FALSE(strings.contains(S("1.500.000,00")));
}

// Every value of the document's properties names this program, the report by its title or the
// table by its caption, or is a time, a number, a yes or no, or the package's own structure; no
// other product is named. The tab bears the table's caption where a tab can bear it.
TEST_F(Table1Output, SpreadsheetPropertiesNameThisProgramAndTheTable) {
    const QString programa = QLatin1String(platform::kProgramFile);
    const struct {
        const char* caption;
        const char* aba;
    } casos[] = {
        {"", "Report"},  // a document without caption, as an older report archive
        {"QUADRO 5.1", "QUADRO 5.1"},
        // No tab takes "/", "[", "]" or ":", nor more than 31 characters.
        {"QUADRO 1/2 [revisto]: um nome longo", "Report"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caption);
        Document doc = layout(rel.relatorio());
        ASSERT_EQ(doc.title, S("Report"));
        doc.caption = S(c.caption);
        const QString xlsx = path("Report.xlsx");
        exportDocument(doc, ExportFormat::Xlsx, xlsx);
        run(S("unzip"), {S("-tq"), xlsx});  // every entry whole, its checksum right

        const QString descricao = *c.caption ? S(c.caption) : programa;
        const QStringList esperadas{
            S("title = Report"), S("subject = Report"), S("creator = ") + programa,
            S("description = ") + descricao, S("lastModifiedBy = ") + programa, S("created = (hora)"),
            S("modified = (hora)"),
            S("Application = ") + programa, S("DocSecurity = 0"), S("ScaleCrop = false"),
            S("HeadingPairs/vector/variant/lpstr = Worksheets"), S("HeadingPairs/vector/variant/i4 = 1"),
            S("TitlesOfParts/vector/lpstr = ") + S(c.aba), S("Company = ") + programa, S("LinksUpToDate = false"),
            S("SharedDoc = false"), S("HyperlinksChanged = false")};
        QStringList vistas;
        for (const char* parte : {"docProps/core.xml", "docProps/app.xml"}) {
            const QString xml = run(S("unzip"), {S("-p"), xlsx, S(parte)});
            for (const char* produto : {"Microsoft", "Excel", "libxlsxwriter"})
                EXPECT_FALSE(xml.contains(S(produto), Qt::CaseInsensitive)) << parte << ": " << produto;
            for (const auto& [caminho, valor] : valoresXml(xml)) {
                if (caminho == S("created") || caminho == S("modified")) {
                    EXPECT_TRUE(QDateTime::fromString(valor, Qt::ISODate).isValid()) << valor.toStdString();
                    vistas << caminho + S(" = (hora)");
                } else {
                    vistas << caminho + S(" = ") + valor;
                }
            }
        }
        EXPECT_EQ(vistas, esperadas);
        const QString livro = run(S("unzip"), {S("-p"), xlsx, S("xl/workbook.xml")});
        EXPECT_TRUE(livro.contains(S("<sheet name=\"") + S(c.aba) + S("\""))) << livro.toStdString();
    }
}

TEST(PlainText, TwentyCharactersAndSixLinesPerInch) {
    TablePipeline rows({S("T"), S("V")});
    rows.addRow({S("IPTU"), 1234.5});
    Report r(&rows);
    r.setPage(Orientation::Portrait, 0);
    r.pageHeader().setHeight(25.4);    // one inch: the detail starts on line 6
    r.detail().setHeight(25.4 / 6);
    r.detail().addDBText(S("t"), {25.4, 0, 40, 4}, S("T"));   // column 20
    r.detail().addDBText(S("v"), {50.8, 0, 50.8, 4}, S("V"), {}, Align::Right, S("#,0.00;-#,0.00"));  // ends at column 80
    r.summary().setHeight(280);
    r.summary().addLabel(S("next"), {25.4, 0, 50.8, 4}, S("fim"), {}, Align::Center);  // page 2, centred on column 40
    const Document d = layout(r);
    ASSERT_EQ(d.pageCount(), 2);
    const QStringList pages = toPlainText(d).split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), 2);
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines[6], QString(20, QLatin1Char(' ')) + S("IPTU") + QString(80 - 24 - 8, QLatin1Char(' ')) + S("1.234,50"));
    EXPECT_EQ(pages[1], QString(6, QLatin1Char('\n')) + QString(39, QLatin1Char(' ')) + S("fim"));
}

namespace {

struct Placed {
    double top, left, width;
    Align align;
    const char* text;
};

// A line of the text: each text at its column.
using TextLine = std::vector<std::pair<int, const char*>>;

struct PlainTextCase {
    const char* name;
    std::vector<Placed> items;  // in the page's order, not the reading order
    std::vector<TextLine> lines;
};

}  // namespace

// Texts on a page in millimetres, and the text they give: every text whole, at its place on the
// 20-characters-per-inch grid (a column every 1.27 mm), a blank apart from its neighbours.
TEST(PlainText, EveryTextWholeAtItsPlace) {
    const PlainTextCase cases[] = {
        // Line 5 (21.2 mm); IPTU from column 10 (12.7 mm), the amount ending at column 60
        // (76.2 mm), "Pago" centred on column 70 (88.9 mm).
        {"left, right and centre keep their columns",
         {{21.2, 12.7, 30, Align::Left, "IPTU"}, {21.2, 50.8, 25.4, Align::Right, "1.234,56"},
          {21.2, 76.2, 25.4, Align::Center, "Pago"}},
         {{}, {}, {}, {}, {}, {{10, "IPTU"}, {52, "1.234,56"}, {68, "Pago"}}}},
        // The caption takes 37 columns where its box has 24: the amount column (ending at
        // column 51) moves 3 columns right on every line, and the heading centred over it too.
        {"a text wider than its room moves the columns right of it on every line",
         {{0, 40, 25, Align::Center, "Valor"},
          {4, 10, 30, Align::Left, "Receitas de impostos e transferencias"}, {4, 40, 25, Align::Right, "1.234,56"},
          {8, 10, 30, Align::Left, "ESTADUAIS"}, {8, 40, 25, Align::Right, "2,00"}},
         {{{42, "Valor"}},
          {{8, "Receitas de impostos e transferencias"}, {46, "1.234,56"}},
          {{8, "ESTADUAIS"}, {50, "2,00"}}}},
        {"texts on one place follow one another, in the page's order",
         {{0, 10, 20, Align::Left, "A"}, {0, 10, 20, Align::Left, "B"}, {0, 10, 20, Align::Right, "C"}},
         {{{8, "A"}, {10, "B"}, {23, "C"}}}},
        {"texts that touch on the page stay apart, in reading order",
         {{0, 36.75, 50, Align::Left, "APLICAÇÃO"}, {0, 35.45, 1.1, Align::Left, "-"}},
         {{{28, "-"}, {30, "APLICAÇÃO"}}}},
        // Centred on column 4, the title would start at column -9: the page moves 9 right.
        {"a centred text wider than the margin moves the page right",
         {{0, 0, 10, Align::Center, "Cálculo Estimado do Repasse"}, {4, 0, 20, Align::Left, "Valor"}},
         {{{0, "Cálculo Estimado do Repasse"}}, {{9, "Valor"}}}},
        {"rows closer than a line take the next; a wider gap keeps its blank lines",
         {{0, 0, 20, Align::Left, "um"}, {1.5, 0, 20, Align::Left, "dois"}, {13.5, 0, 20, Align::Left, "três"},
          {14.2, 30, 20, Align::Left, "mesma linha"}},
         {{{0, "um"}}, {{0, "dois"}}, {}, {}, {{0, "três"}, {24, "mesma linha"}}}},
    };
    for (const PlainTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.pages.emplace_back();
        for (const Placed& p : c.items) {
            PageItem it;
            it.rect = QRectF(p.left, p.top, p.width, 4);
            it.align = p.align;
            it.text = S(p.text);
            d.pages[0].items.push_back(it);
        }
        QStringList expected;
        for (const TextLine& l : c.lines) {
            QString line;
            for (const auto& [column, text] : l) line = line.leftJustified(column, QLatin1Char(' ')) + S(text);
            expected << line;
        }
        EXPECT_EQ(toPlainText(d).split(QLatin1Char('\n')), expected);
    }
}

// Table 1 with a long entity name and a long revenue name: both whole, the amounts of the long
// line in the columns of every other line's, texts that end at one edge of the page ending in
// one column.
TEST_F(Table1Output, PlainTextKeepsTheColumnsOfALongLine) {
    const QString longo = S("           1113059900 - OUTRAS RECEITAS DE IMPOSTOS SOBRE SERVIÇOS DE QUALQUER "
                            "NATUREZA ARRECADADAS PELO MUNICÍPIO EM CONVÊNIO COM O ESTADO E A UNIÃO");
    fixture::linha(dados, 1, 4, "1113059900", longo.toUtf8().constData(), 9876543.21, 8765432.1, 7654321.0);
    const QString entidade =
        S("PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA DE SANTA CLARA DO OESTE DAS MINAS E DOS CAMPOS GERAIS");
    TablePipeline nomeLongo = fixture::cliente(entidade.toUtf8().constData());
    tables::Quadro1Report longa{tables::DescricaoDoQuadro(S("1")).frame, nomeLongo, logo, dados};
    longa.setPeriodo(QDate(2013, 1, 1), QDate(2013, 3, 31));
    longa.setUnidade(1);
    longa.setVersao(S(" - Planilha - Versão 05.08.2013)"));
    const Document doc = layout(longa.relatorio());
    const QString text = toPlainText(doc);
    const QStringList lines = text.split(QRegularExpression(S("[\n\f]+")));

    auto lineWith = [&lines](const QString& start) {
        for (const QString& l : lines)
            if (l.contains(start)) return l;
        return QString();
    };
    // The page model holds the name as far as its box shows it; the text shows all of that.
    const PageItem* nome = nullptr;
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items)
            if (it.isText() && it.text.contains(S("1113059900"))) nome = &it;
    ASSERT_NE(nome, nullptr);
    const QString iss = lineWith(S("1113050100 - ISS"));
    const QString line = lineWith(nome->text);
    ASSERT_FALSE(iss.isEmpty());
    ASSERT_FALSE(line.isEmpty()) << text.toStdString();
    EXPECT_FALSE(lineWith(entidade).isEmpty()) << text.toStdString();
    // Where each of the three amounts of a line ends.
    auto amountEnds = [](const QString& l) {
        std::vector<qsizetype> ends;
        static const QRegularExpression amount(S("-?\\d{1,3}(\\.\\d{3})*,\\d\\d"));
        for (auto it = amount.globalMatch(l); it.hasNext();) ends.push_back(it.next().capturedEnd());
        return ends;
    };
    const std::vector<qsizetype> expected = amountEnds(iss);
    ASSERT_EQ(expected.size(), 3u) << iss.toStdString();
    EXPECT_EQ(amountEnds(line), expected) << line.toStdString() << "\n" << iss.toStdString();
    EXPECT_TRUE(line.contains(QRegularExpression(S(" 9\\.876\\.543,21 +8\\.765\\.432,10 +7\\.654\\.321,00$"))))
        << line.toStdString();

    // The period and the unit both end at the title block's right edge; the year stands after
    // its label.
    const QString header = lineWith(S("Período: 01/01/2013  até  31/03/2013"));
    const QString unidade = lineWith(S("R$ 1"));
    ASSERT_FALSE(header.isEmpty()) << text.toStdString();
    ASSERT_FALSE(unidade.isEmpty()) << text.toStdString();
    EXPECT_EQ(header.size(), unidade.size()) << header.toStdString() << "\n" << unidade.toStdString();
    EXPECT_TRUE(header.contains(QRegularExpression(S("Ensino Exercício: 2013\\s+Período:")))) << header.toStdString();
}

// Table 8's portrait header: the year beside its label, the whole period ending where its box
// does, and the annex number set inside the address's box after the address.
TEST(PlainText, Table8HeaderKeepsTheYearBeforeThePeriod) {
    fixture::ConjuntoImpressao dados("8", 0, "QUADRO,SEQ,TITULO,VALOR");  // cdsQ8 as the print run makes it
    dados.addRow({0, 1, S("Valor da Receita Arrecadada"), S("881.234,56")});
    TablePipeline cli({S("CLNT1"), S("ENDERE"), S("CGC"), S("MEXER")}), logo = fixture::logo();
    cli.addRow({S("PREFEITURA MUNICIPAL DE SANTA CLARA DO OESTE"),
                S("PRAÇA DA MATRIZ, 100 - CENTRO - SANTA CLARA DO OESTE - SP - CEP 13999-000"),
                S("12.345.678/0001-90"), 2013});
    tables::Quadro8Report rel(tables::DescricaoDoQuadro(S("8")).frame, cli, logo, dados);
    rel.setPeriodo(QDate(2013, 1, 1), QDate(2013, 3, 31));
    rel.setUnidade(1);
    const Document doc = layout(rel.relatorio());
    const PageItem* periodo = nullptr;
    const PageItem* ano = nullptr;
    for (const PageItem& it : doc.pages[0].items) {
        if (it.isText() && it.text.startsWith(S("Período:"))) periodo = &it;
        if (it.isText() && it.text == S("2013")) ano = &it;
    }
    ASSERT_NE(periodo, nullptr);
    ASSERT_NE(ano, nullptr);
    const QString text = toPlainText(doc);
    QString header;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.contains(S("31/03/2013"))) header = l;
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.indexOf(S(" 2013 ")) + 1, std::lround(ano->rect.left() / 1.27)) << header.toStdString();
    EXPECT_TRUE(header.endsWith(S(" Período: 01/01/2013  até  31/03/2013"))) << header.toStdString();
    EXPECT_EQ(header.size(), std::lround(periodo->rect.right() / 1.27)) << header.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(
        S("\\n *PRAÇA DA MATRIZ, 100 - CENTRO - SANTA CLARA DO OESTE - SP - CEP 13999-000 +Anexo VIII\\n"))))
        << text.toStdString();
}

// The message names the file and says why: a missing folder by name, a folder in the file's
// place, or the system's reason (here a file where a folder should be).
TEST(Exports, UnwritableFileIsAnErrorNamingItAndWhy) {
    TablePipeline rows({S("T")});
    rows.addRow({S("x")});
    Report r(&rows);
    r.detail().setHeight(4);
    r.detail().addDBText(S("t"), {0, 0, 40, 4}, S("T"));
    const Document d = layout(r);
    QTemporaryDir dir;
    QFile plain(dir.filePath(S("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const std::pair<QString, QString> cases[] = {
        {S("/nonexistent-folder/sub/Report."), S("a pasta \"/nonexistent-folder/sub\" não existe")},
        {dir.filePath(S("plain/Report.")), QString::fromLocal8Bit(std::strerror(ENOTDIR))},
    };
    for (const auto& [base, why] : cases) {
        for (const FormatInfo& f : exportFormats()) {
            const QString file = base + f.extension;
            try {
                exportDocument(d, f.format, file);
                ADD_FAILURE() << "no error for " << file.toStdString();
            } catch (const platform::AppError& e) {
                EXPECT_EQ(e.message(), S("Não foi possível gravar o arquivo \"") + file + S("\": ") + why);
            }
        }
    }
    QDir(dir.path()).mkdir(S("Pasta.pdf"));  // a folder where the file should go
    try {
        exportDocument(d, ExportFormat::Pdf, dir.filePath(S("Pasta.pdf")));
        ADD_FAILURE() << "no error for a folder";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.message().endsWith(S(": é uma pasta"))) << e.message().toStdString();
    }
}

// A disk that fills up midway, in every format: with room for the first page of a set but not
// the second, or for half a file. The export fails naming the file and the system's reason, the
// older files stay byte for byte (five pages of an older, longer set here) and nothing of the
// new export is left; with room again, the new files replace the older ones and the older
// pages beyond the new set's last stay as they were.
TEST(Exports, AWriteCutShortIsAnErrorAndKeepsTheOldFiles) {
    // Three pages, the second much fuller than the first.
    TablePipeline rows({S("P"), S("T")});
    for (int page = 0; page < 3; ++page)
        for (int i = 0; i < (page == 1 ? 40 : 2); ++i)
            rows.addRow({page, S("página %1 linha %2 com algum texto").arg(page).arg(i)});
    Report r(&rows);
    r.addGroup(S("g"), S("P")).setNewPage(true);
    r.detail().setHeight(4);
    r.detail().addDBText(S("t"), {0, 0, 120, 4}, S("T"));
    const Document d = layout(r);
    ASSERT_EQ(d.pageCount(), 3);

    for (const FormatInfo& f : exportFormats()) {
        SCOPED_TRACE(f.extension.toStdString());
        QTemporaryDir dir;
        const QString target = dir.filePath(S("Report.") + f.extension);
        // What each new file weighs, written elsewhere.
        QTemporaryDir scratch;
        const QStringList probe = exportDocument(d, f.format, scratch.filePath(S("Report.") + f.extension));
        const bool perPage = probe.size() > 1;
        ASSERT_EQ(probe.size(), perPage ? 3 : 1);
        const qint64 first = QFileInfo(probe[0]).size();
        const qint64 limit = perPage ? (first + QFileInfo(probe[1]).size()) / 2 : first / 2;
        ASSERT_GT(limit, perPage ? first : 100);

        std::map<QString, QByteArray> older;
        for (int i = 0; i < (perPage ? 5 : 1); ++i) {
            const QString file = pageFileName(target, i);
            older[QFileInfo(file).fileName()] = QByteArray("arquivo anterior ") + QByteArray::number(i);
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(older[QFileInfo(file).fileName()]);
        }
        auto folder = [&dir] {
            std::map<QString, QByteArray> files;
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                QFile file(dir.filePath(name));
                file.open(QIODevice::ReadOnly);
                files[name] = file.readAll();
            }
            return files;
        };

        const QString failed = pageFileName(target, perPage ? 1 : 0);
        try {
            const FileSizeLimit cut{rlim_t(limit)};
            exportDocument(d, f.format, target);
            ADD_FAILURE() << "no error";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.message(), S("Não foi possível gravar o arquivo \"") + failed + S("\": ") +
                                       QString::fromLocal8Bit(std::strerror(EFBIG)));
        }
        EXPECT_EQ(folder(), older);

        EXPECT_EQ(exportDocument(d, f.format, target), exportFiles(d, f.format, target));
        std::map<QString, QByteArray> now = folder();
        ASSERT_EQ(now.size(), older.size());
        for (const QString& file : probe) {
            const QString name = QFileInfo(file).fileName();
            QFile probed(file);
            probed.open(QIODevice::ReadOnly);
            const QByteArray expected = probed.readAll();
            // The same pages: a picture or a text alike; a zip or PDF differ in their dates.
            if (f.format != ExportFormat::Pdf && f.format != ExportFormat::Xlsx) {
                EXPECT_EQ(now[name], expected) << name.toStdString();
            }
            EXPECT_EQ(now[name].size(), expected.size()) << name.toStdString();
            now.erase(name);
            older.erase(name);
        }
        EXPECT_EQ(now, older);  // the older pages beyond the new set's last
    }
}

// Texts come from the database: markup characters and a stray control character must not
// break the XML, and every printable character stays.
TEST(Exports, XhtmlKeepsOddTextsWellFormed) {
    TablePipeline rows({S("T")});
    rows.addRow({S("P&D <b>\"x\"</b> 'y' \x01" "fim")});
    Report r(&rows);
    r.detail().setHeight(4);
    r.detail().addDBText(S("t"), {0, 0, 120, 4}, S("T"));
    QTemporaryDir dir;
    const QString file = dir.filePath(S("Odd.xhtml"));
    exportDocument(layout(r), ExportFormat::Xhtml, file);
    const QString text = run(S("xmllint"), {S("--xpath"), S("string(//*[local-name()='div'][@class='page'])"), file});
    EXPECT_EQ(text.simplified().replace(QChar(0xA0), QLatin1Char(' ')), S("P&D <b>\"x\"</b> 'y' fim"));
}

// A report longer than a Lotus or Quattro worksheet is refused by name, not cut short.
TEST(Exports, WorksheetRefusesMoreRowsThanItHolds) {
    Document d;
    d.pages.emplace_back();
    for (int i = 0; i < 8193; ++i) {
        PageItem it;
        it.rect = QRectF(0, 2.0 * i, 20, 2);
        it.text = QString::number(i);
        d.pages[0].items.push_back(it);
    }
    QTemporaryDir dir;
    for (ExportFormat f : {ExportFormat::Lotus, ExportFormat::Quattro}) {
        const QString file = dir.filePath(S("Long.") + formatInfo(f).extension);
        try {
            exportDocument(d, f, file);
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.message().contains(S("8192 linhas"))) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(file));
    }
    d.pages[0].items.pop_back();  // 8192 rows fit
    EXPECT_EQ(exportDocument(d, ExportFormat::Lotus, dir.filePath(S("Full.wk1"))).size(), 1);
}

namespace {

// A report of three pages of text: three files in the formats that write one per page.
Document threePages() {
    Document d;
    for (int i = 1; i <= 3; ++i) {
        PageItem text;
        text.rect = QRectF(20, 20, 120, 5);
        text.text = S("página %1").arg(i);
        d.pages.emplace_back();
        d.pages.back().items.push_back(text);
    }
    return d;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under `folder` by its path from there, as the system names it (bytes that are no
// text shown as "\xE7"): a link as "-> " and where it points, a folder as "<pasta>", a file as its
// bytes.
std::map<QString, QByteArray> tree(const QString& folder) {
    namespace fs = std::filesystem;
    const fs::path top(QFile::encodeName(folder).toStdString());
    std::map<QString, QByteArray> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top)) {
        const QString name = platform::shownName(QByteArray::fromStdString(e.path().lexically_relative(top).string()));
        if (e.is_symlink()) {
            entries[name] = "-> " + QByteArray::fromStdString(fs::read_symlink(e.path()).string());
        } else if (e.is_directory()) {
            entries[name] = "<pasta>";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            entries[name] = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    return entries;
}

QFileDevice::Permissions modeOf(const QString& path) {
    return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

}  // namespace

// A read-only file is not replaced, in any format: the export is refused naming the file and
// saying it is read-only, the older files stay byte for byte and read-only, and nothing of the
// new export is left; in a set, a read-only last page refuses the whole set. Read-only as a file
// manager shows it, no write permission at all: the tests run as root, whom the system lets write
// anything. Made writable, the file is replaced and the new one keeps its permissions.
TEST(Exports, AReadOnlyFileIsNotReplaced) {
    const Document d = threePages();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const FormatInfo& f : exportFormats()) {
        SCOPED_TRACE(f.extension.toStdString());
        QTemporaryDir dir;
        const QString target = dir.filePath(S("Report.") + f.extension);
        const QStringList files = exportFiles(d, f.format, target);
        for (const QString& file : files) writeFile(file, "anterior");
        const QString locked = files.back();
        ASSERT_TRUE(QFile::setPermissions(locked, readOnly));
        const auto before = tree(dir.path());
        try {
            exportDocument(d, f.format, target);
            ADD_FAILURE() << "no error";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.message(), S("Não foi possível gravar o arquivo \"") + locked + S("\": o arquivo é somente leitura"));
        }
        EXPECT_EQ(tree(dir.path()), before);
        EXPECT_EQ(modeOf(locked), readOnly);

        ASSERT_TRUE(QFile::setPermissions(locked, ownerOnly));
        EXPECT_EQ(exportDocument(d, f.format, target), files);
        for (const QString& file : files) EXPECT_NE(readFile(file), "anterior") << file.toStdString();
        EXPECT_EQ(modeOf(locked), ownerOnly);
    }
}

// A chain of links, Top -> mid -> real/t, is followed to its end, which takes the new export in
// every format; the links stay as they were. The later pages of a set are files beside Top.
TEST(Exports, AChainOfLinksIsWrittenWhereItEnds) {
    const Document d = threePages();
    for (const FormatInfo& f : exportFormats()) {
        SCOPED_TRACE(f.extension.toStdString());
        const QString top = S("Top.") + f.extension, mid = S("mid.") + f.extension, end = S("real/t.") + f.extension;
        QTemporaryDir dir, elsewhere;
        ASSERT_TRUE(QDir(dir.path()).mkdir(S("real")));
        writeFile(dir.filePath(end), "anterior");
        ASSERT_TRUE(QFile::link(end, dir.filePath(mid)));
        ASSERT_TRUE(QFile::link(mid, dir.filePath(top)));
        const QStringList fresh = exportDocument(d, f.format, elsewhere.filePath(top));

        EXPECT_EQ(exportDocument(d, f.format, dir.filePath(top)), exportFiles(d, f.format, dir.filePath(top)));
        std::map<QString, QByteArray> expected{
            {top, "-> " + mid.toUtf8()}, {mid, "-> " + end.toUtf8()}, {S("real"), "<pasta>"}, {end, readFile(fresh[0])}};
        for (int i = 1; i < fresh.size(); ++i) expected[QFileInfo(fresh[i]).fileName()] = readFile(fresh[i]);
        std::map<QString, QByteArray> now = tree(dir.path());
        // A zip or PDF differ in their dates: the same size tells the same pages.
        if (f.format == ExportFormat::Pdf || f.format == ExportFormat::Xlsx) {
            EXPECT_EQ(now[end].size(), expected[end].size());
            now[end] = expected[end];
        }
        EXPECT_EQ(now, expected);
    }
}

// A chain that ends in no file: a name not yet taken is written there, where its folder exists;
// a loop of links or a chain into a folder that is not there writes nothing and says why.
TEST(Exports, AChainOfLinksThatEndsInNoFile) {
    const Document d = threePages();
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name -> where it points
        const char* written;  // where the export goes, or none
        const char* why;      // the refusal's reason ("DIR": the test's folder)
    } cases[] = {
        {"a name not yet taken", {{"Top.txt", "mid.txt"}, {"mid.txt", "real/novo.txt"}}, "real/novo.txt", nullptr},
        {"a loop", {{"Top.txt", "mid.txt"}, {"mid.txt", "real/../Top.txt"}}, nullptr, "os links simbólicos formam um ciclo"},
        {"a folder that is not there", {{"Top.txt", "mid.txt"}, {"mid.txt", "nada/t.txt"}}, nullptr,
         "a pasta \"DIR/nada\" não existe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(S("real")));
        for (const auto& [name, to] : c.links) ASSERT_TRUE(QFile::link(S(to), dir.filePath(S(name))));
        auto expected = tree(dir.path());
        const QString top = dir.filePath(S("Top.txt"));
        try {
            exportDocument(d, ExportFormat::Text, top);
            if (c.why) ADD_FAILURE() << "no error";
            expected[S(c.written)] = toPlainText(d).toUtf8() + "\n";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.message(), S("Não foi possível gravar o arquivo \"") + top + S("\": ") +
                                       S(c.why ? c.why : "").replace(S("DIR"), dir.path()));
        }
        EXPECT_EQ(tree(dir.path()), expected);
    }
}

// What the system makes of a name decides what is written: a link to a name that is no text
// (a Latin-1 "ç") or one of a set's pages that ends at another page is refused, as is a folder
// that does not let anyone write; a ".." after a link to a folder is resolved as the system does;
// a name as long as the system takes (255 bytes, one less for a set whose pages add a digit) is
// written in every format. Refused, every file stays as it was and nothing of the export is left.
TEST(Exports, WhatTheSystemMakesOfTheNameIsWhatIsWritten) {
    namespace fs = std::filesystem;
    const Document d = threePages();
    // A name of `bytes` bytes, "ç" (two bytes each) up to where the extension begins.
    auto longName = [](int bytes, const QString& extension) {
        QByteArray name = QByteArray(bytes - 1 - extension.size(), 'a');
        for (int i = 1; i + 1 < name.size(); i += 3) name.replace(i, 2, "\xc3\xa7");
        return QString::fromUtf8(name) + QLatin1Char('.') + extension;
    };
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name -> where it points
        const char* target;
        ExportFormat format;
        const char* written;  // the file that holds the export, or none
        const char* why;      // the refusal's reason ("DIR": the test's folder)
    } cases[] = {
        {"a link to a name that is no text", {{"Top.txt", "R\xe7.txt"}}, "Top.txt", ExportFormat::Text, nullptr,
         "o link leva a 'R\\xE7.txt', nome que não é texto na codificação do sistema (UTF-8)"},
        {"a link into a folder whose name is no text", {{"Top.txt", "p\xe7/t.txt"}}, "Top.txt", ExportFormat::Text,
         nullptr, "o link leva a 'p\\xE7/t.txt', nome que não é texto na codificação do sistema (UTF-8)"},
        {"two pages that end at one file", {{"R2.png", "R.png"}}, "R.png", ExportFormat::Png, nullptr,
         "leva ao mesmo arquivo que \"DIR/R.png\", da mesma gravação"},
        {"two pages that end at one file through a folder link", {{"R3.png", "dl/../../R.png"}, {"dl", "real/sub"}}, "R.png",
         ExportFormat::Png, nullptr, "leva ao mesmo arquivo que \"DIR/R.png\", da mesma gravação"},
        {"\"..\" after a link to a folder", {{"dl", "real/sub"}, {"Top.txt", "dl/../x/t.txt"}}, "Top.txt",
         ExportFormat::Text, "real/x/t.txt", nullptr},
        {"a folder that lets no one write", {}, "ro/R.txt", ExportFormat::Text, nullptr,
         "a pasta \"DIR/ro\" não permite gravar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const char* folder : {"real/sub", "real/x", "ro", "p\xe7"})
            ASSERT_TRUE(fs::create_directories(dir.path().toStdString() + "/" + folder));
        writeFile(dir.filePath(S("R.png")), "anterior");
        writeFile(dir.filePath(S("ro/R.txt")), "anterior");
        std::ofstream(dir.path().toStdString() + "/R\xe7.txt") << "anterior";
        for (const auto& [name, to] : c.links) fs::create_symlink(to, dir.path().toStdString() + "/" + name);
        fs::permissions(dir.path().toStdString() + "/ro", fs::perms::owner_read | fs::perms::owner_exec |
                        fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        auto expected = tree(dir.path());
        const QString target = dir.filePath(S(c.target));
        try {
            exportDocument(d, c.format, target);
            if (c.why) ADD_FAILURE() << "no error";
            if (c.written) expected[S(c.written)] = toPlainText(d).toUtf8() + "\n";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(c.why) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(S("\": ") + S(c.why ? c.why : "").replace(S("DIR"), dir.path())))
                << e.message().toStdString();
        }
        EXPECT_EQ(tree(dir.path()), expected);
    }

    for (const FormatInfo& f : exportFormats()) {
        SCOPED_TRACE(f.extension.toStdString());
        QTemporaryDir dir;
        const QStringList pages = exportFiles(d, f.format, S("x.") + f.extension);
        const QString name = longName(pages.size() > 1 ? 254 : 255, f.extension);
        const QString target = dir.filePath(name);
        writeFile(target, "anterior");
        const QStringList files = exportDocument(d, f.format, target);
        EXPECT_EQ(files, exportFiles(d, f.format, target));
        for (const QString& file : files) EXPECT_NE(readFile(file), "anterior") << file.toStdString();
        EXPECT_EQ(tree(dir.path()).size(), size_t(files.size()));
        EXPECT_EQ(QFile::encodeName(QFileInfo(files.back()).fileName()).size(), 255);
    }
}
