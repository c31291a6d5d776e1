/*
 * Gives whichever input control holds the focus, in any window, a money-green Base and Button
 * colour, and undoes it when the focus moves on. Only one widget is painted at a time: salvo_
 * keeps its former palette and whether it had one of its own, and restaura() puts that back before
 * the next paint and on destruction.
 */
#include "shell/ui/cor_do_foco.h"

#include "shell/ui/figuras.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

CorDoFoco::CorDoFoco(QObject* parent) : QObject(parent)
{
    // Without an application object there is no focus signal, so the instance stays inert.
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &CorDoFoco::focoMudou);
}

CorDoFoco::~CorDoFoco()
{
    restaura();
}

bool CorDoFoco::ehControleDeEntrada(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w);
}

void CorDoFoco::focoMudou(QWidget*, QWidget* novo)
{
    restaura();
    if (novo && ehControleDeEntrada(novo))
        pinta(novo);
}

void CorDoFoco::pinta(QWidget* w)
{
    salvo_.widget = w;
    salvo_.paleta = w->palette();
    salvo_.tinhaPaleta = w->testAttribute(Qt::WA_SetPalette);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, figuras::kMoneyGreen);
    p.setColor(QPalette::Button, figuras::kMoneyGreen);
    w->setPalette(p);
}

void CorDoFoco::restaura()
{
    if (QWidget* w = salvo_.widget) {
        if (salvo_.tinhaPaleta)
            w->setPalette(salvo_.paleta);
        else
            w->setPalette(QPalette());  // inherit again, as before
    }
    salvo_ = Salvo{};
}
