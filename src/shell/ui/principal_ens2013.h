#pragma once
// The program's main window: a multi-document frame with the banner, the navigation column
// whose one entry leads to the table list, the main menu and the status bar.
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolButton;
class CorDoFoco;

class TFrmPrincipalEns2013 : public QMainWindow {
    Q_OBJECT
public:
    // `argumentos` are the launch arguments, position 0 the program itself: 1 the start
    // token, 3 the user's name. The creation runs the start-token check.
    explicit TFrmPrincipalEns2013(const QStringList& argumentos, QWidget* parent = nullptr);
    ~TFrmPrincipalEns2013() override;

    // The table list is built above this layer; the program block tells how to make one.
    using FabricaLista = std::function<QWidget*()>;
    void setFabricaListaQuadros(FabricaLista fabrica) { fabricaLista_ = std::move(fabrica); }

    void ACERTA_CONTAS_BANCARIA();

    QString textoPainel(int painel) const;
    QMdiArea* areaMdi() const { return mdi_; }
    QMdiSubWindow* filhaAtiva() const;  // the active child window, if any

    static const char* const kCaption;
    static const char* const kVersaoPlanilha;

    // Design components other windows and tests reach by name.
    QToolButton* SpeedButton1 = nullptr;  // exit
    QToolButton* SpeedButton9 = nullptr;  // "&Demonstrativos"
    QMenu* ConfiguraeseParmetros1 = nullptr;
    QAction* ConfiguraoparaoQuadro21 = nullptr;
    QAction* ConsultaparaConferencia1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

public slots:
    void SpeedButton9Click();
    void SpeedButton1Click();
    void ConfiguraoparaoQuadro21Click();
    void ConsultaparaConferencia1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void montaBanner(QWidget* centro);
    void montaMenu();
    void montaStatus();
    QFrame* montaNavegacao();

    QStringList argumentos_;
    FabricaLista fabricaLista_;
    QMdiArea* mdi_ = nullptr;
    QLabel* paineis_[5] = {};
    CorDoFoco* corDoFoco_ = nullptr;
    bool mostrada_ = false;
};

extern TFrmPrincipalEns2013* FrmPrincipalEns2013;
