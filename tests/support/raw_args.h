#pragma once
// Test support: a program run with arguments whose bytes are passed as they are (a name that is
// no UTF-8 text), which QProcess, passing text, cannot do: the shell's printf makes them.
#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>

inline void startWithBytes(QProcess& process, const QString& program, const QByteArrayList& args)
{
    QStringList shell{QStringLiteral("-c"),
                      QStringLiteral("for a; do shift; set -- \"$@\" \"$(printf '%b' \"$a\")\"; done; exec \"$@\""),
                      QStringLiteral("sh"), program};
    for (const QByteArray& a : args) {
        QString escaped;  // printf's %b: "\0347" is the byte E7, "\\" a backslash
        for (const char c : a)
            escaped += c == '\\'        ? QStringLiteral("\\\\")
                       : uchar(c) < 0x80 ? QString(QLatin1Char(c))
                                         : QStringLiteral("\\0%1").arg(uchar(c), 3, 8, QLatin1Char('0'));
        shell << escaped;
    }
    process.start(QStringLiteral("/bin/sh"), shell);
}
