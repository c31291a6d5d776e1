#pragma once
// In every window of the program the input control that has the focus gets the money-green
// background; fonts are not changed. One instance serves the whole program.
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

class CorDoFoco : public QObject {
    Q_OBJECT
public:
    explicit CorDoFoco(QObject* parent = nullptr);
    ~CorDoFoco() override;

    static bool ehControleDeEntrada(const QWidget* w);

public slots:
    void focoMudou(QWidget* antigo, QWidget* novo);

private:
    struct Salvo {
        QPointer<QWidget> widget;
        QPalette paleta;
        bool tinhaPaleta = false;
    };
    void pinta(QWidget* w);
    void restaura();
    Salvo salvo_;
};
