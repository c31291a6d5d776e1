#include "tables/report_frame.h"

#include "platform/br_format.h"
#include "report/fonts.h"

using report::Align;
using report::FontSpec;
using report::Grow;

namespace tables {

namespace {

const QString kRoman = QStringLiteral("Roman 20cpi");
FontSpec roman(double size, bool bold = false) { return {kRoman, size, bold, false}; }

}  // namespace

double FrameLayout::linhaFechamento() const {
    if (subtitulo.isEmpty()) return 28.1;
    return 29.4 + report::lineHeightMm(fonteSubtitulo) + 0.3;
}

FrameLayout FrameLayout::forQuadro(Quadro q) {
    struct Row {
        const char8_t *anexo, *titulo, *subtitulo;
        struct { double size; bool bold, italic; } fonte;
        const char8_t* rodape;
        double esquerda, largura, cabecalho;
        bool dinamico;
        double rodapeAltura, topoAnexo;
    };
    // In the order of Quadro.
    static const Row rows[] = {
        {u8"Anexo I", u8"Receitas de Impostos",
         u8"Base de Cálculo para Aplicação no Ensino", {10.0, true, true},
         u8"Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  (Layout de acordo com Quadro 1 - AUDESP)",
         18.8, 241.6, 36.0, false, 13.2, 9.8},
        {u8"Anexo II", u8"Relatório das Receitas Vinculadas de Educação",
         u8"", {0, false, false},
         u8"Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)",
         18.8, 251.4, 29.6, false, 17.7, 3.7},
        {u8"Anexo III", u8"Despesas com Educação",
         u8"Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB do Exercício e de Exercícios Anteriores", {9.0, false, true},
         u8"Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)",
         5.3, 273.3, 43.1, false, 17.7, 3.7},
        {u8"Anexo IV", u8"Movimentação Financeira da Educação",
         u8"", {0, false, false},
         u8"Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)",
         8.2, 264.1, 28.8, false, 17.7, 3.7},
        {u8"Anexo V", u8"Aplicações com Recursos do FUNDEB",
         u8"", {0, false, false},
         u8"Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)",
         5.3, 273.3, 29.1, true, 17.7, 3.7},
        {u8"Anexo V.1", u8"Aplicações com Recursos do FUNDEF",
         u8"Saldo de Exercícios Anteriores", {11.0, false, false},
         u8"Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  (Layout de acordo com Quadro 5.1 - AUDESP)",
         5.3, 273.3, 34.9, true, 17.7, 3.7},
        {u8"Anexo VI", u8"Aplicação dos Recursos Próprios em Ensino",
         u8"", {0, false, false},
         u8"Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)",
         5.3, 273.3, 29.1, true, 10.1, 3.7},
        {u8"Anexo VII", u8"Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF",
         u8"", {0, false, false},
         u8"Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF (Layout de acordo com Quadro 7 - AUDESP)",
         3.7, 273.6, 29.6, false, 17.7, 3.7},
        {u8"Anexo VIII", u8"Cálculo Estimado do Repasse Decendial no Trimestre",
         u8"", {0, false, false},
         u8"",
         18.8, 171.2, 31.5, false, 18.5, 9.8},
        {u8"Anexo IX", u8"Quadro Resumo da Aplicação Em Educação",
         u8"", {0, false, false},
         u8"Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  -  (Layout de acordo com Quadro 9 - AUDESP) ",
         18.8, 255.6, 29.1, true, 18.5, 9.8},
    };
    const Row& r = rows[int(q)];
    auto text = [](const char8_t* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); };
    FrameLayout f;
    f.anexo = text(r.anexo);
    f.titulo = text(r.titulo);
    f.subtitulo = text(r.subtitulo);
    f.fonteSubtitulo = {kRoman, r.fonte.size, r.fonte.bold, r.fonte.italic};
    f.rodape = text(r.rodape);
    f.blocoEsquerda = r.esquerda;
    f.blocoLargura = r.largura;
    f.alturaCabecalho = r.cabecalho;
    f.cabecalhoDinamico = r.dinamico;
    f.alturaRodape = r.rodapeAltura;
    f.topoAnexo = r.topoAnexo;
    f.linhaAntesSubtitulo = q == Quadro::Q1;
    if (q == Quadro::Q8) {
        f.larguraTitulo = 149.0;
        f.retrato = true;
        f.larguraNomeFixa = 147.9;
        f.linhaRodape = QStringLiteral("Cálculo Estimado do Repasse Decendial no Trimestre ");
    }
    return f;
}

ReportFrame::ReportFrame(const FrameLayout& layout, report::Pipeline& cliente, report::Pipeline& logo,
                         report::Pipeline* dados)
    : layout_(layout), report_(dados) {
    build(cliente, logo);
}

ReportFrame::~ReportFrame() = default;

void ReportFrame::build(report::Pipeline& cliente, report::Pipeline& logo) {
    const FrameLayout& f = layout_;
    report_.setPage(f.retrato ? report::Orientation::Portrait : report::Orientation::Landscape, 6.35);
    report_.setDocumentTitle(QStringLiteral("Report"));
    const double right = f.blocoDireita();

    report::Band& h = report_.pageHeader();
    h.setName(QStringLiteral("ppHeaderBand1"));
    h.setHeight(f.alturaCabecalho);
    h.setDynamic(f.cabecalhoDinamico);
    report::Region& r = h.addRegion(QStringLiteral("ppRegion1"), {0, 0, report_.usableWidth(), 21.7});
    r.setStretch(false);
    r.addImage(QStringLiteral("ppLogoImagem"), {18.5, 2.9, 18.0, 17.5}, logo, QStringLiteral("LOGO"));
    auto& nome = r.addDBText(QStringLiteral("ppNome"), {42.1, 3.7, f.larguraNomeFixa > 0 ? f.larguraNomeFixa : 100.0, 5.5},
                             QStringLiteral("CLNT1"), {QStringLiteral("Draft 10cpi"), 12.0, true, false}, Align::Left, {},
                             &cliente);
    if (f.larguraNomeFixa <= 0) nome.setGrow(Grow::Width);
    r.addDBText(QStringLiteral("ppEndereco"), {42.1, 9.8, 150.0, 4}, QStringLiteral("ENDERE"), roman(8), Align::Left, {},
                &cliente);
    r.addDBText(QStringLiteral("ppCGC"), {42.1, 15.6, 40.0, 4}, QStringLiteral("CGC"), roman(8), Align::Left, {}, &cliente);
    r.addLabel(QStringLiteral("ppLabelExercicio"), {83.3, 15.6, 23.5, 4}, QStringLiteral("Ensino Exercício:"), roman(8))
        .setGrow(Grow::Width);
    r.addDBText(QStringLiteral("ppExercicio"), {107.2, 15.6, 20.0, 4}, QStringLiteral("MEXER"), roman(8), Align::Left, {},
                &cliente);
    ppPeriodo_ = &r.addLabel(QStringLiteral("ppPeriodo"), {right - 53.4, 15.9, 53.4, 4}, QString(), roman(9), Align::Right);
    ppPeriodo_->setGrow(Grow::Width);
    r.addLabel(QStringLiteral("ppAnexo"), {right - 22.2, f.topoAnexo, 22.2, 4}, f.anexo,
               {QStringLiteral("Courier New"), 8.0, false, false}, Align::Right)
        .setGrow(Grow::Width);

    const double tituloLargura = f.larguraTitulo > 0 ? f.larguraTitulo : f.blocoLargura;
    h.addLine(QStringLiteral("ppLinhaTitulo"), {f.blocoEsquerda, 22.5, f.blocoLargura, 0});
    titulo_ = &h.addLabel(QStringLiteral("TITULO"), {f.blocoEsquerda, 23.5, tituloLargura, 5}, f.titulo, roman(11, true),
                          Align::Center);
    ppUnidade_ = &h.addLabel(QStringLiteral("ppUnidade"), {right - 5.8, 23.5, 5.8, 4}, QStringLiteral("R$ 1"), roman(8),
                             Align::Right);
    ppUnidade_->setGrow(Grow::Width);
    if (!f.subtitulo.isEmpty()) {
        if (f.linhaAntesSubtitulo) h.addLine(QStringLiteral("ppLinhaSubtitulo"), {f.blocoEsquerda, 28.6, f.blocoLargura, 0});
        h.addLabel(QStringLiteral("ppSubtitulo"), {f.blocoEsquerda, 29.4, tituloLargura, 4.5}, f.subtitulo,
                   f.fonteSubtitulo, Align::Center);
    }
    h.addLine(QStringLiteral("ppLinhaFechamento"), {f.blocoEsquerda, f.linhaFechamento(), f.blocoLargura, 0});

    report::Band& ft = report_.pageFooter();
    ft.setName(QStringLiteral("ppFooterBand1"));
    ft.setHeight(f.alturaRodape);
    ft.addLine(QStringLiteral("ppLinhaRodape"), {f.blocoEsquerda, 0, f.blocoLargura, 0});
    const double versaoTamanho = f.linhaRodape.isEmpty() ? 8.0 : 7.0;
    double topoVersao = 1.5;
    if (!f.linhaRodape.isEmpty()) {
        ft.addLabel(QStringLiteral("ppLabelRodape"), {f.blocoEsquerda, 1.5, 120.0, 3.5}, f.linhaRodape, roman(7));
        topoVersao = 5.5;
    }
    ppLabelVersao_ = &ft.addLabel(QStringLiteral("ppLabelVersao"), {f.blocoEsquerda, topoVersao, 150.0, 4}, f.rodape,
                                  roman(versaoTamanho));
    ppLabelVersao_->setGrow(Grow::Width);
    ft.addSystemVariable(QStringLiteral("ppPaginas"), {right - 40.0, 1.5, 40.0, 4}, report::SystemVariable::Kind::PageSetDesc,
                         roman(8), Align::Right)
        .setGrow(Grow::Width);
}

QString ReportFrame::textoPeriodo(const QDate& inicio, const QDate& fim) {
    return QStringLiteral("Período: ") + platform::formatDate(inicio) + QStringLiteral("  até  ") +
           platform::formatDate(fim);
}

QString ReportFrame::textoUnidade(int divisorUnidade) {
    return QStringLiteral("R$ ") + QString::number(divisorUnidade);
}

void ReportFrame::setPeriodo(const QDate& inicio, const QDate& fim) { ppPeriodo_->setCaption(textoPeriodo(inicio, fim)); }

void ReportFrame::setUnidade(int divisorUnidade) { ppUnidade_->setCaption(textoUnidade(divisorUnidade)); }

void ReportFrame::setVersao(const QString& versaoPlanilha) { ppLabelVersao_->setCaption(layout_.rodape + versaoPlanilha); }

}  // namespace tables
