#pragma once
// The list of the ten tables, shown maximised inside the main window. A click on a row
// opens that table's dialog; the rows ticked show which tables were opened.
#include <QString>
#include <QWidget>
#include <functional>

class QDialog;
class QLabel;
class QToolButton;
class QTreeWidget;

class TFrmImprime : public QWidget {
    Q_OBJECT
public:
    explicit TFrmImprime(QWidget* parent = nullptr);
    ~TFrmImprime() override;

    // The address of the audit court's worksheet that the link opens.
    static QString enderecoPlanilha();

    // How a row's dialog is made (by row position); tests may replace it.
    using FabricaDialogo = std::function<QDialog*(int linha)>;
    void setFabricaDialogo(FabricaDialogo fabrica) { fabrica_ = std::move(fabrica); }

    QTreeWidget* ListView1 = nullptr;
    QLabel* RzURLLabel1 = nullptr;
    QToolButton* spHelp = nullptr;

public slots:
    void ListView1Click();
    void spHelpClick();
    void RzURLLabel1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FabricaDialogo fabrica_;
};

extern TFrmImprime* FrmImprime;

// Creates the dialog of the table in row `linha` (0 to 9) of the list, owned by nobody, named
// after its description's dialog; nullptr for a row out of the list.
QDialog* criaDialogoQuadro(int linha);
