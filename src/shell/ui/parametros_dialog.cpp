/*
 * Shows the setting that chooses how table 2 takes its forecast values, and writes it back to the
 * settings file on leaving. Each show made by the program reads the stored value into the radio
 * buttons through FormShow. Button1Click writes the value and is the only code that sets saindo_.
 * reject and closeEvent require saindo_ before they let the dialog go.
 */
#include "shell/ui/parametros_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/core/trata_erros.h"
#include "shell/ui/caixa_erro.h"
#include "shell/ui/desenhos.h"

TfrmParamentros* frmParamentros = nullptr;

namespace {

const QString kSecao = QStringLiteral("QUORVEL");
const QString kChave = QStringLiteral("QUADRO2");

}  // namespace

TfrmParamentros::TfrmParamentros(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    frmParamentros = this;
    setObjectName(QStringLiteral("frmParamentros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    setFont(desenhos::tahoma(11));
    setFixedSize(365, 185);

    Panel1 = new QLabel(QStringLiteral("Parâmetro para o Quadro 2"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 365, 37);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(desenhos::tahoma(13, true));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(0, 127, 127));
    pal.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(pal);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Valores da Previsão "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(16, 48, 333, 81);
    rbOrcamento = new QRadioButton(QStringLiteral("por Orçamento"), RadioGroup1);
    rbCronograma = new QRadioButton(QStringLiteral("por Cronograma de Arrecadação"), RadioGroup1);
    auto* itens = new QVBoxLayout(RadioGroup1);
    itens->addWidget(rbOrcamento);
    itens->addWidget(rbCronograma);

    Button1 = new QPushButton(QStringLiteral("Sair"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(272, 148, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TfrmParamentros::Button1Click);
}

TfrmParamentros::~TfrmParamentros()
{
    if (frmParamentros == this)
        frmParamentros = nullptr;
}

void TfrmParamentros::executa(QWidget* parent)
{
    TfrmParamentros dialog(parent);
    dialog.exec();
}

// Returns -1 when neither button is checked.
int TfrmParamentros::itemIndex() const
{
    if (rbOrcamento->isChecked())
        return 0;
    return rbCronograma->isChecked() ? 1 : -1;
}

void TfrmParamentros::setItemIndex(int index)
{
    (index == 0 ? rbOrcamento : rbCronograma)->setChecked(true);
}

void TfrmParamentros::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, keep what the user picked. A show
    // made by the program reloads the stored value.
    if (!event->spontaneous())
        FormShow();
}

void TfrmParamentros::FormShow()
{
    const QString valor = LeIni(kSecao, kChave, QString());
    // An empty or missing value, or "O", selects 0; any other text selects 1.
    setItemIndex(valor.isEmpty() || valor == QLatin1String("O") ? 0 : 1);
}

void TfrmParamentros::Button1Click()
{
    // Set before accept or reject, which the overrides below would otherwise refuse.
    saindo_ = true;
    try {
        // Any index but 0, including -1, is written as "C".
        GravaIni(kSecao, kChave, itemIndex() == 0 ? QStringLiteral("O") : QStringLiteral("C"));
    } catch (const std::exception& e) {
        // "Sair" is the only way out: a file that cannot be written must not keep the user here.
        mostraErro(e, QStringLiteral("A configuração para o Quadro 2 não foi gravada e continua como estava."));
        reject();
        return;
    }
    accept();
}

void TfrmParamentros::reject()
{
    if (saindo_)
        QDialog::reject();
}

void TfrmParamentros::closeEvent(QCloseEvent* event)
{
    if (saindo_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}
