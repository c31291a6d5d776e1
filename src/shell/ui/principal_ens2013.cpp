/*
 * Builds the main window of the teaching module: a teal banner with an exit button, a navigation
 * bar whose one button opens a table list, an MDI area for that list, a menu and a five-panel
 * status bar. The constructor builds the parts in order, registers the window in
 * FrmPrincipalEns2013 and runs FormCreate. FormCreate asks the program to end when it was started
 * without the expected argument. The first show fills the caption and status panels, and reads the
 * client name from the database unless an end was already requested. Opening a list first closes
 * the current child, and the exit button closes that child before it closes the window.
 */
#include "shell/ui/principal_ens2013.h"

#include "dataset/dataset.h"
#include "platform/br_format.h"
#include "platform/files.h"
#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "shell/core/base_dados.h"
#include "shell/core/funcoes.h"
#include "shell/ui/acerta_contas_bancaria.h"
#include "shell/ui/acoes.h"
#include "shell/ui/consulta_contas.h"
#include "shell/ui/cor_do_foco.h"
#include "shell/ui/figuras.h"
#include "shell/ui/parametros_dialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

TFrmPrincipalEns2013* FrmPrincipalEns2013 = nullptr;

const char* const TFrmPrincipalEns2013::kCaption = "Módulo de Ensino - {PCASP}";
const char* const TFrmPrincipalEns2013::kVersaoPlanilha = " - Planilha - Versão 05.08.2013)";

namespace {

constexpr int kAlturaBanner = 68;
constexpr int kLarguraNavegacao = 127;

// White drawings on the teal panels: hover only lightens the teal a little.
const char* const kEstiloBotaoNoTeal =
    "QToolButton { color: white; border: none; }"
    "QToolButton:hover { background: rgba(255,255,255,40); border-radius: 3px; }"
    "QToolButton:pressed { background: rgba(0,0,0,40); }";

// The banner picture, drawn at whatever width the banner has.
class ImagemBanner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The picture is drawn again at the widget's current size on every paint, so it follows
        // the banner's width.
        p.drawPixmap(0, 0, figuras::banner(size()));
    }
};

// The status bar's panels side by side at their widths whatever the window's: a narrow window
// cuts them off at its edge, where the bar's own layout squeezed them over each other. A panel is
// as wide as designed, or as its text where the fonts standing in for the designed ones need
// more; the last reaches the bar's end.
class FaixaPaineis : public QWidget {
public:
    explicit FaixaPaineis(QWidget* parent) : QWidget(parent)
    {
        // Ignored horizontally, so the panels' widths never force a minimum width on the status
        // bar or the window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void acrescenta(QLabel* painel, int largura) { paineis_.push_back({painel, largura}); }

protected:
    bool event(QEvent* e) override
    {
        // A new text asks for a layout: the panels are placed again for it.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)
            dispoe();
        return QWidget::event(e);
    }

private:
    void dispoe()
    {
        int x = 0;
        for (size_t i = 0; i < paineis_.size(); ++i) {
            const auto [painel, desenho] = paineis_[i];
            // Example with designed widths 127, 300, 150, 120 and 50 in a 900-pixel strip: the
            // first four end at x = 697, and the last grows to 203 to reach the end. At 600 pixels
            // the last keeps its 50 and the panels run past the edge.
            int largura = std::max(desenho, painel->sizeHint().width());
            if (i + 1 == paineis_.size())
                largura = std::max(largura, width() - x);
            painel->setGeometry(x, 0, largura, height());
            x += largura;
        }
    }

    // Each label with its designed width, in left-to-right order.
    std::vector<std::pair<QLabel*, int>> paineis_;
};

QFrame* painelColorido(QWidget* parent, const QColor& cor, const char* nome)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(nome));
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // frame.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, cor);
    f->setPalette(pal);
    return f;
}

template <class Layout>
Layout* semMargens(Layout* lay)
{
    // Removes both margins and spacing so the coloured panels touch each other and the window's
    // edges.
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    return lay;
}

// The file date the caption shows: local time, to two seconds, as the suite's file dates are.
QString dataDoArquivo(const QString& caminho)
{
    QDateTime quando = QFileInfo(caminho).lastModified();
    const QTime t = quando.time();
    // Seconds are rounded down to an even number: 14:03:37 becomes 14:03:36.
    quando.setTime(QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
    return platform::formatDateTime(quando);
}

}  // namespace

TFrmPrincipalEns2013::TFrmPrincipalEns2013(const QStringList& argumentos, QWidget* parent)
    : QMainWindow(parent), argumentos_(argumentos)
{
    setObjectName(QStringLiteral("FrmPrincipalEns2013"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowIcon(figuras::iconePrograma());
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPixelSize(11);
    setFont(fonte);

    auto* centro = new QWidget(this);
    // The vertical layout must be installed on centro before montaBanner runs, because that method
    // reaches it through centro->layout() cast to QVBoxLayout.
    auto* vertical = semMargens(new QVBoxLayout(centro));
    montaBanner(centro);
    auto* corpo = semMargens(new QHBoxLayout);
    corpo->addWidget(montaNavegacao());
    mdi_ = new QMdiArea(centro);
    mdi_->setBackground(QColor(236, 242, 242));
    // Stretch 1 gives the MDI area all the width left beside the fixed-width navigation bar.
    corpo->addWidget(mdi_, 1);
    vertical->addLayout(corpo, 1);
    setCentralWidget(centro);
    montaMenu();
    montaStatus();

    corDoFoco_ = new CorDoFoco(this);
    // Set before FormCreate, so code run from there can already reach this window through the
    // global.
    FrmPrincipalEns2013 = this;
    FormCreate();
}

TFrmPrincipalEns2013::~TFrmPrincipalEns2013()
{
    // Cleared only while it still points here, so an older window's destructor leaves a newer one
    // registered.
    if (FrmPrincipalEns2013 == this)
        FrmPrincipalEns2013 = nullptr;
}

void TFrmPrincipalEns2013::montaBanner(QWidget* centro)
{
    QFrame* PBase = painelColorido(centro, figuras::kTeal, "PBase");
    PBase->setFixedHeight(kAlturaBanner);
    auto* lay = semMargens(new QHBoxLayout(PBase));

    auto* Image1 = new ImagemBanner(PBase);
    Image1->setObjectName(QStringLiteral("Image1"));
    lay->addWidget(Image1, 1);

    QFrame* Panel2 = painelColorido(PBase, figuras::kTeal, "Panel2");
    Panel2->setFixedWidth(74);
    lay->addWidget(Panel2);

    QFrame* Panel3 = painelColorido(PBase, figuras::kTeal, "Panel3");
    Panel3->setFixedWidth(46);
    SpeedButton1 = new QToolButton(Panel3);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setIcon(figuras::botaoSair());
    SpeedButton1->setIconSize(QSize(43, 60));
    SpeedButton1->setFixedSize(43, 60);
    SpeedButton1->setToolTip(QStringLiteral("Sair"));
    SpeedButton1->move(1, 4);
    // The style's raised panel would light the white drawing out of sight on hover.
    SpeedButton1->setStyleSheet(QString::fromLatin1(kEstiloBotaoNoTeal));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmPrincipalEns2013::SpeedButton1Click);
    lay->addWidget(Panel3);

    // The banner is added before the body layout is, so it sits above the navigation bar and MDI
    // area.
    static_cast<QVBoxLayout*>(centro->layout())->addWidget(PBase);
}

QFrame* TFrmPrincipalEns2013::montaNavegacao()
{
    // Created without a parent; it gets one when corpo is added to centro's layout.
    QFrame* PMenu = painelColorido(nullptr, figuras::kTeal, "PMenu");
    PMenu->setFixedWidth(kLarguraNavegacao);
    auto* coluna = semMargens(new QVBoxLayout(PMenu));

    // The navigation bar with its one group, always open.
    QFrame* RzGroupBar1 = painelColorido(PMenu, figuras::kTeal, "RzGroupBar1");
    RzGroupBar1->setStyleSheet(QStringLiteral("#RzGroupBar1 { border: 1px solid rgb(0,127,127); }"));
    auto* barra = new QVBoxLayout(RzGroupBar1);
    barra->setContentsMargins(4, 4, 4, 4);
    barra->setSpacing(0);

    auto* Rz1 = new QLabel(QStringLiteral("Ensino"), RzGroupBar1);
    Rz1->setObjectName(QStringLiteral("Rz1"));
    QFont fonteGrupo(QStringLiteral("Liberation Sans"));
    fonteGrupo.setPixelSize(11);
    fonteGrupo.setBold(true);
    Rz1->setFont(fonteGrupo);
    Rz1->setFixedHeight(20);
    Rz1->setIndent(6);
    Rz1->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    barra->addWidget(Rz1);

    QFrame* corpoGrupo = painelColorido(RzGroupBar1, QColor(0, 128, 128), "corpoGrupo");
    corpoGrupo->setFixedHeight(113 - 20);
    auto* lg = new QVBoxLayout(corpoGrupo);
    lg->setContentsMargins(1, 2, 1, 2);
    SpeedButton9 = new QToolButton(corpoGrupo);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("&Demonstrativos"));
    SpeedButton9->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton9->setIcon(QIcon(figuras::demonstrativos()));
    SpeedButton9->setIconSize(QSize(48, 48));
    SpeedButton9->setAutoRaise(true);
    SpeedButton9->setCursor(Qt::PointingHandCursor);
    SpeedButton9->setFixedSize(113, 86);
    QFont fonteBotao(QStringLiteral("Liberation Sans"));
    fonteBotao.setPixelSize(11);
    fonteBotao.setBold(true);
    SpeedButton9->setFont(fonteBotao);
    SpeedButton9->setStyleSheet(QString::fromLatin1(kEstiloBotaoNoTeal));
    connect(SpeedButton9, &QToolButton::clicked, this, &TFrmPrincipalEns2013::SpeedButton9Click);
    lg->addWidget(SpeedButton9, 0, Qt::AlignHCenter);
    barra->addWidget(corpoGrupo);
    // The stretch keeps the group at the top of the bar however tall the window is.
    barra->addStretch(1);
    coluna->addWidget(RzGroupBar1, 1);

    QFrame* Panel5 = painelColorido(PMenu, figuras::kTeal, "Panel5");
    Panel5->setFixedHeight(37);
    coluna->addWidget(Panel5);
    return PMenu;
}

void TFrmPrincipalEns2013::montaMenu()
{
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    ConfiguraeseParmetros1 = MainMenu1->addMenu(QStringLiteral("     Configurações e Parâmetros    "));
    ConfiguraeseParmetros1->setObjectName(QStringLiteral("ConfiguraeseParmetros1"));
    ConfiguraoparaoQuadro21 = ConfiguraeseParmetros1->addAction(QStringLiteral("     Configuração para o Quadro 2    "));
    ConfiguraoparaoQuadro21->setObjectName(QStringLiteral("ConfiguraoparaoQuadro21"));
    connect(ConfiguraoparaoQuadro21, &QAction::triggered, this, &TFrmPrincipalEns2013::ConfiguraoparaoQuadro21Click);
    // Added straight to the menu bar, so clicking it opens the query dialog without a dropdown.
    ConsultaparaConferencia1 = MainMenu1->addAction(QStringLiteral("  Consulta   "));
    ConsultaparaConferencia1->setObjectName(QStringLiteral("ConsultaparaConferencia1"));
    connect(ConsultaparaConferencia1, &QAction::triggered, this, &TFrmPrincipalEns2013::ConsultaparaConferencia1Click);
}

void TFrmPrincipalEns2013::montaStatus()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(23);
    StatusBar1->setSizeGripEnabled(false);
    struct Painel {
        int largura;
        Qt::Alignment alinhamento;
    };
    // Designed widths and alignments of the five status panels, left to right; FaixaPaineis may
    // widen any of them to fit its text.
    const Painel desenho[5] = {
        {127, Qt::AlignCenter}, {300, Qt::AlignLeft}, {150, Qt::AlignLeft},
        {120, Qt::AlignCenter}, {50, Qt::AlignLeft},
    };
    auto* faixa = new FaixaPaineis(StatusBar1);
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(faixa);
        l->setAlignment(desenho[i].alinhamento | Qt::AlignVCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setObjectName(QStringLiteral("Panel%1").arg(i));
        faixa->acrescenta(l, desenho[i].largura);
        // paineis_ keeps the labels for FormShow and textoPainel, which address them by index 0 to
        // 4.
        paineis_[i] = l;
    }
    StatusBar1->addWidget(faixa, 1);
    paineis_[4]->setText(QStringLiteral(" Velmorra"));
}

QString TFrmPrincipalEns2013::textoPainel(int painel) const
{
    // Indexes outside 0 to 4 give an empty string.
    return painel >= 0 && painel < 5 ? paineis_[painel]->text() : QString();
}

void TFrmPrincipalEns2013::FormCreate()
{
    // value(1) is empty when fewer than two arguments were given, so a missing argument is refused
    // just like a wrong one.
    if (argumentos_.value(1) != QLatin1String("qz")) {
        platform::MessageService::show(QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"),
                                       QStringLiteral("Atenção"), platform::MsgIcon::Critical, platform::MsgOk);
        // Only requests the end, and construction carries on. FormShow checks fimSolicitado before
        // it touches the database.
        shell::solicitaFim();
    }
}

void TFrmPrincipalEns2013::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // mostrada_ limits FormShow to the first show; later shows, such as after minimising, change
    // nothing.
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
}

void TFrmPrincipalEns2013::FormShow()
{
    shell::executaAcao([this] {
        const QString programa = QString::fromLatin1(platform::kProgramFile);
        const QString pasta = platform::programFolder();
        // When the program file is not found, the caption keeps kCaption alone.
        if (platform::fileExistsNoCase(pasta, programa)) {
            setWindowTitle(QString::fromUtf8(kCaption) + QStringLiteral(" - Atualizado dia ")
                           + dataDoArquivo(platform::findFileNoCase(pasta, programa))
                           + QStringLiteral(" - Versão : ") + VersaoExe());
        }
        // A start that is ending already leaves the database alone: every new attempt would
        // repeat the probe's message.
        if (!shell::fimSolicitado()) {
            dm->cdsCliente.open();
            // Reads field CLNT1 from the row cdsCliente is on right after opening.
            paineis_[1]->setText(dm->cdsCliente.fieldByName(QStringLiteral("CLNT1")).asString());
            paineis_[1]->setToolTip(paineis_[1]->text());  // a narrow window cuts a long name
        }
        // value(3) is empty when that argument is absent, leaving the panel with its prefix only.
        paineis_[2]->setText(QStringLiteral("Usuário: ") + argumentos_.value(3));
        paineis_[3]->setText(QStringLiteral("Versão: ") + VersaoExe());
        VersaoPlanilha = QString::fromUtf8(kVersaoPlanilha);
    });
}

QMdiSubWindow* TFrmPrincipalEns2013::filhaAtiva() const
{
    // currentSubWindow: the child stays the active one while the program is in the background.
    QMdiSubWindow* filha = mdi_->currentSubWindow();
    // A hidden current child counts as none.
    return filha && filha->isVisible() ? filha : nullptr;
}

void TFrmPrincipalEns2013::ACERTA_CONTAS_BANCARIA()
{
    acerta_contas::ACERTA_CONTAS_BANCARIA();
}

void TFrmPrincipalEns2013::SpeedButton9Click()
{
    shell::executaAcao([this] {
        dm->qrAtualiza.close();
        dm->qrAtualiza.setSql(QString::fromLatin1(acerta_contas::kSqlContaSemChave));
        dm->qrAtualiza.open();
        // The bank-account adjustment runs before the list only when the query's TOT count is
        // positive.
        if (dm->qrAtualiza.fieldByName(QStringLiteral("TOT")).asInteger() > 0)
            ACERTA_CONTAS_BANCARIA();

        // At most one table list: the one open goes before the next is made.
        if (QMdiSubWindow* filha = filhaAtiva()) {
            // delete runs only when close was accepted; a refused close leaves the child in place.
            if (filha->close())
                delete filha;
        }
        // With no factory set, the previous list is still closed but no new one opens.
        if (!fabricaLista_)
            return;
        QWidget* lista = fabricaLista_();
        QMdiSubWindow* sub = mdi_->addSubWindow(lista, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Updates are off while the child is maximised, so the window is not repainted part way
        // through.
        setUpdatesEnabled(false);
        sub->showMaximized();
        setUpdatesEnabled(true);
    });
}

void TFrmPrincipalEns2013::SpeedButton1Click()
{
    // With a list open, the exit button closes only that list; a second click closes the window.
    if (QMdiSubWindow* filha = filhaAtiva()) {
        if (filha->close())
            delete filha;
        return;
    }
    close();
}

void TFrmPrincipalEns2013::ConfiguraoparaoQuadro21Click()
{
    // The dialog runs modally with this window as its parent.
    shell::executaAcao([this] { TfrmParamentros::executa(this); });
}

void TFrmPrincipalEns2013::ConsultaparaConferencia1Click()
{
    shell::executaAcao([this] { TFrmConsultaContas::executa(this); });
}
