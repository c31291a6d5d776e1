#pragma once
// The text of a PDF as pdftotext lays it out: columns kept apart by blanks, pages ended by
// form feeds.
#include <QProcess>
#include <QString>

inline QString textoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
