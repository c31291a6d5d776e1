/*
 * Builds the Package Information window, a one-column tree with a node per module, each holding
 * Contains and Requires branches. The constructor records itself in Form1, builds the widgets in
 * monta, then adds modules in order through AddModuleNode. Each AddModuleNode call must come
 * before the AddPackageInfoNode calls that hang entries under that module's branches.
 */
#include "shell/ui/package_info.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TForm1(modulosCarregados(), parent) {}

TForm1::TForm1(const std::vector<ModuloPrograma>& modulos, QWidget* parent) : QDialog(parent)
{
    Form1 = this;
    monta();
    for (const ModuloPrograma& m : modulos)
        if (!AddModuleNode(m))
            break;
}

TForm1::~TForm1()
{
    // Form1 is cleared only while it still points here, so destroying an older window does not
    // clear the entry of a newer one.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::monta()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Package Information"));
    resize(398, 411);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(19);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(11);
    TreeView1->setFont(courier);
    QPalette pal = TreeView1->palette();
    pal.setColor(QPalette::Text, QColor(0, 255, 0));
    TreeView1->setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeView1);
}

void TForm1::executa(bool fimSolicitado, QWidget* parent)
{
    TForm1 janela(parent);
    if (fimSolicitado)
        QTimer::singleShot(0, &janela, &QDialog::reject);
    janela.exec();
}

bool TForm1::AddModuleNode(const ModuloPrograma& modulo)
{
    auto* raiz = new QTreeWidgetItem(TreeView1, QStringList(modulo.arquivo));
    // contains_ and requires_ now point at this module's branches. Later AddPackageInfoNode calls
    // add to them until the next module replaces them.
    contains_ = new QTreeWidgetItem(raiz, QStringList(QStringLiteral("Contains")));
    requires_ = new QTreeWidgetItem(raiz, QStringList(QStringLiteral("Requires")));
    for (const QString& unidade : modulo.contem)
        AddPackageInfoNode(unidade, true);
    for (const QString& biblioteca : modulo.requer)
        AddPackageInfoNode(biblioteca, false);
    return true;
}

void TForm1::AddPackageInfoNode(const QString& nome, bool contido)
{
    // contido picks the branch: true adds under Contains, false under Requires of the most
    // recently added module.
    new QTreeWidgetItem(contido ? contains_ : requires_, QStringList(nome));
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window here instead of going through QDialog's own key handling.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
