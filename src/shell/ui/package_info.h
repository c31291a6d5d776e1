#pragma once
#include <QDialog>
#include <vector>

#include "shell/ui/modulos_programa.h"

class QTreeWidget;
class QTreeWidgetItem;

// Diagnostic window: the program's modules, the units of ours compiled into each and the
// libraries each requires.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    // Fills the tree with the modules loaded into this process.
    explicit TForm1(QWidget* parent = nullptr);
    // Fills the tree with the given modules.
    TForm1(const std::vector<ModuloPrograma>& modulos, QWidget* parent = nullptr);
    ~TForm1() override;

    // Creates the window, shows it modally and destroys it when it closes. When the end of
    // the program has already been requested the window closes as soon as it is shown.
    static void executa(bool fimSolicitado = false, QWidget* parent = nullptr);

    bool AddModuleNode(const ModuloPrograma& modulo);

    QTreeWidget* TreeView1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void monta();
    void AddPackageInfoNode(const QString& nome, bool contido);
    QTreeWidgetItem* contains_ = nullptr;
    QTreeWidgetItem* requires_ = nullptr;
};

// The window while it exists.
extern TForm1* Form1;
