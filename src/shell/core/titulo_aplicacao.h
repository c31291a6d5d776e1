#pragma once
// The application title: the caption of the plain and the default error boxes, and the name
// the window system groups the program's windows under on the task bar. It is the
// application's name, not Qt's display name, which would be appended to every window title.
#include <QCoreApplication>
#include <QString>

namespace shell {

inline constexpr const char* kTituloAplicacao = "Módulo Ensino (Plano de Contas Audesp)";

// Start-up step 3. Before it the title is the program file's name.
inline void DefineTituloAplicacao()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(kTituloAplicacao));
}

inline QString TituloAplicacao()
{
    return QCoreApplication::applicationName();
}

}  // namespace shell
