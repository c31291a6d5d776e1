#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

// "Aguarde..." window shown while long work runs on the user-interface thread. It is never
// closed by the user: the code that started the work destroys it, also on error.
class TfrmAguardeVista : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);
    ~TfrmAguardeVista() override;

    QLabel* Img;
    QLabel* lblCaption;
    QLabel* Lmens1;
    QLabel* Image1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool cursorOcupado_ = false;
};

// The current wait window, or null.
extern TfrmAguardeVista* frmAguardeVista;

// Creates and shows the wait window for the lifetime of the scope; destroying the scope
// (normally or by an exception) destroys the window and restores the cursor, so any error
// box shown by the caller's handler appears with the window already gone.
class WaitWindowScope {
public:
    WaitWindowScope();
    ~WaitWindowScope();
    WaitWindowScope(const WaitWindowScope&) = delete;
    WaitWindowScope& operator=(const WaitWindowScope&) = delete;

private:
    QPointer<QWidget> ativa_;  // the window that was active before the work
    TfrmAguardeVista* window_;
};
