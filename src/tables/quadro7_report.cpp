#include "tables/quadro7_report.h"
#include "tables/quadros.h"

#include "report/report.h"
#include "tables/quadros_report.h"

using report::Align;
using report::Band;
using report::FontSpec;
using report::Group;

namespace tables {

namespace {

struct Coluna {
    const char* campo;
    double esquerda;
    const char* titulo1;
    const char* titulo2;  // nullptr: a single heading between the two lines
};
constexpr double kLarguraValor = 19.05;
const Coluna kColunas[] = {
    {"ARRECADADO", 81.2, "Arrecadação", "no Exercício"},
    {"SALDO_ANT", 100.8, "Saldo de Exerc.", "Anteriores"},
    {"SOMAF", 120.4, "Total", nullptr},
    {"EMPENHADO", 140.0, "Despesa", "Empenhada"},
    {"SOMAH", 159.5, "Rec.Vinc. A", "Empenhar"},
    {"LIQUIDADO", 179.1, "Despesa", "Liquidada"},
    {"SOMAJ", 198.7, "Rec.Vinc. A", "Liquidar"},
    {"PAGO", 218.3, "Despesa Paga", nullptr},
    {"SOMAL", 238.1, "Rec.Vinc. a ", "Pagar"},
    {"DISPONIVEL", 258.0, "Disponibilidade", nullptr},
};

FontSpec roman7(bool negrito = false) { return roman(7.0, negrito); }

// The ten sums of a band over `grupo`'s rows (the whole report when null), ahead of them in a
// group header.
void totais(Band& b, const QString& prefixo, Group* grupo, double topo)
{
    int i = 0;
    for (const Coluna& c : kColunas)
        b.addDBCalc(prefixo + QString::number(++i), {c.esquerda, topo, kLarguraValor, 3.4}, QString::fromLatin1(c.campo),
                    roman7(true), Align::Right, kFormatoValor)
            .setResetGroup(grupo)
            .setLookAhead(grupo != nullptr);
}

// A group whose header prints the named fields and the group's ten sums, bold.
struct TextoGrupo {
    const char *nome, *campo;
    double esquerda, largura;
};
void grupo(report::Report& r, int numero, const char* campo, std::initializer_list<TextoGrupo> textos)
{
    Group& g = r.addGroup(QStringLiteral("ppGroup%1").arg(numero), QString::fromLatin1(campo));
    Band& h = g.header();
    h.setName(QStringLiteral("ppGroupHeaderBand%1").arg(numero));
    h.setHeight(3.6);
    for (const TextoGrupo& t : textos)
        h.addDBText(QString::fromLatin1(t.nome), {t.esquerda, 0, t.largura, 3.4}, QString::fromLatin1(t.campo),
                    roman7(true));
    totais(h, QStringLiteral("ppTotalG%1_").arg(numero), &g, 0);
}

}  // namespace

Quadro7Report::Quadro7Report(report::Pipeline& cliente, report::Pipeline& logo, report::Pipeline& dados)
    : ReportFrame(FrameDoQuadro("7"), cliente, logo, &dados)
{
    buildBody();
}

Quadro7Report::Quadro7Report(ds::Dataset& cliente, ds::Dataset& logo, ds::Dataset& cdsQ7)
    : ReportFrame(FrameDoQuadro("7"), cliente, logo, &cdsQ7)
{
    buildBody();
}

void Quadro7Report::buildBody()
{
    report::Report& r = relatorio();
    const FontSpec negrito = roman7(true);
    const FrameLayout& f = layout();

    // The column headings head the body once and again on every page.
    Group& parte = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("QUADRO"));
    parte.setNewPage(true);
    Band& cab = parte.header();
    cab.setName(QStringLiteral("ppGroupHeaderBand1"));
    cab.setHeight(13.8);
    // The spans over the column groups need a line of their own above the first rule.
    const double faixa = 0.2, regra1 = 3.0, linha1 = 3.3, linha2 = 6.2, meio = (linha1 + linha2) / 2;
    const struct {
        const char* texto;
        double esquerda, direita;
    } faixas[] = {
        {"VINCULAÇÃO", 4.0, 80.2},
        {"DISPONIBILIDADES", 81.2, 139.4},
        {"EXECUÇÃO DA DESPESA X RECURSOS FINANCEIROS VINCULADOS", 140.0, 257.2},
        {"DISPON.", 258.0, 258.0 + kLarguraValor},
    };
    int n = 0;
    for (const auto& fx : faixas)
        cab.addLabel(QStringLiteral("ppLabelFaixa%1").arg(++n), {fx.esquerda, faixa, fx.direita - fx.esquerda, 3.0},
                     QString::fromUtf8(fx.texto), negrito, Align::Center);
    cab.addLine(QStringLiteral("ppLinhaColunas1"), {f.blocoEsquerda, regra1, f.blocoLargura, 0});
    cab.addLabel(QStringLiteral("ppLabelCol1a"), {4.0, linha1, 12.0, 3.0}, QStringLiteral("Fonte"), negrito);
    cab.addLabel(QStringLiteral("ppLabelCol1b"), {4.0, linha2, 12.0, 3.0}, QStringLiteral("Recurso"), negrito);
    cab.addLabel(QStringLiteral("ppLabelCol2a"), {17.5, linha1, 12.0, 3.0}, QStringLiteral("Cód."), negrito);
    cab.addLabel(QStringLiteral("ppLabelCol2b"), {17.5, linha2, 12.0, 3.0}, QStringLiteral("Aplic."), negrito);
    n = 2;
    for (const Coluna& c : kColunas) {
        ++n;
        if (!c.titulo2) {
            cab.addLabel(QStringLiteral("ppLabelCol%1a").arg(n), {c.esquerda, meio, kLarguraValor, 3.0},
                         QString::fromUtf8(c.titulo1), negrito, Align::Right);
            continue;
        }
        cab.addLabel(QStringLiteral("ppLabelCol%1a").arg(n), {c.esquerda, linha1, kLarguraValor, 3.0},
                     QString::fromUtf8(c.titulo1), negrito, Align::Right);
        cab.addLabel(QStringLiteral("ppLabelCol%1b").arg(n), {c.esquerda, linha2, kLarguraValor, 3.0},
                     QString::fromUtf8(c.titulo2), negrito, Align::Right);
    }
    cab.addLine(QStringLiteral("ppLinhaColunas2"), {f.blocoEsquerda, 9.5, f.blocoLargura, 0});

    Group& titulo = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("TITULO"));
    titulo.setKeepTogether(true);

    grupo(r, 3, "FONGRUPO", {{"ppDBFongrupoG3", "FONGRUPO", 4.0, 8.0}, {"ppDBFongrupoDescG3", "FONGRUPODESC", 12.4, 67.7}});
    r.addGroup(QStringLiteral("ppGroup4"), QStringLiteral("VINGRUPO"));  // a break level only
    grupo(r, 5, "VINCODIGO",
          {{"ppDBVingrupoG5", "VINGRUPO", 12.4, 8.0},
           {"ppDBVincodigoG5", "VINCODIGO", 20.9, 8.0},
           {"ppDBVincodigoNomeG5", "VINCODIGONOME", 30.2, 50.3}});

    Band& d = r.detail();
    d.setName(QStringLiteral("ppDetailBand1"));
    d.setHeight(3.6);
    const struct {
        const char* campo;
        double esquerda, largura;
    } textos[] = {{"FONGRUPO", 5.6, 6.5}, {"VINGRUPO", 12.4, 8.0}, {"VINCODIGO", 20.9, 8.0}, {"TITULO", 30.4, 50.0}};
    for (const auto& t : textos)
        d.addDBText(QStringLiteral("ppDB") + QString::fromLatin1(t.campo), {t.esquerda, 0, t.largura, 3.4},
                    QString::fromLatin1(t.campo), roman7());
    d.addLabel(QStringLiteral("ppLabelTraco"), {29.1, 0, 1.1, 3.4}, QStringLiteral("-"), roman7());
    for (const Coluna& c : kColunas)
        d.addDBText(QStringLiteral("ppDB") + QString::fromLatin1(c.campo), {c.esquerda, 0, kLarguraValor, 3.4},
                    QString::fromLatin1(c.campo), roman7(), Align::Right, kFormatoValor);

    Band& s = r.summary();
    s.setName(QStringLiteral("ppSummaryBand1"));
    s.setHeight(6.0);
    s.addLine(QStringLiteral("ppLinhaTotal"), {f.blocoEsquerda, 1.0, f.blocoLargura, 0});
    s.addLabel(QStringLiteral("ppLabelTotal"), {30.4, 1.8, 20.0, 3.6}, QStringLiteral("TOTAL:"), roman(8, true));
    totais(s, QStringLiteral("ppTotal"), nullptr, 2.0);
}

}  // namespace tables
