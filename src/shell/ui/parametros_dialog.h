#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// How table 2 takes its forecast values: [QUORVEL] QUADRO2 of the settings file.
// "Sair" saves and leaves, also when the save fails (the setting then stays as it was); there is
// no other way out.
class TfrmParamentros : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParamentros(QWidget* parent = nullptr);
    ~TfrmParamentros() override;

    // Creates the dialog, shows it modally and destroys it when it closes.
    static void executa(QWidget* parent = nullptr);

    // RadioGroup1's item: 0 "por Orçamento", 1 "por Cronograma de Arrecadação".
    int itemIndex() const;
    void setItemIndex(int index);

    QLabel* Panel1;
    QGroupBox* RadioGroup1;
    QRadioButton* rbOrcamento;
    QRadioButton* rbCronograma;
    QPushButton* Button1;

public slots:
    void FormShow();
    void Button1Click();
    void reject() override;  // Esc does not leave without saving

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool saindo_ = false;
};

// The dialog while it is open.
extern TfrmParamentros* frmParamentros;
