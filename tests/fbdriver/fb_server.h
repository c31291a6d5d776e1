#pragma once
// The Firebird server that the ctest fixture "fbserver" (fbserver.sh) runs for server-mode
// tests: the host part of a database path that reaches it, or why there is none.
#include <QFile>
#include <QString>

struct FbServer {
    QString host;  // "localhost", or "localhost/<port>" off the standard port
    QString skip;  // why the tests cannot run, when they cannot
};

inline FbServer fbServer()
{
    const QString state = qEnvironmentVariable("QV_FBSERVER_STATE");
    if (state.isEmpty())
        return {{}, QStringLiteral("QV_FBSERVER_STATE is not set: run through ctest, whose fixture starts the server")};
    QFile skip(state + QStringLiteral("/skip"));
    if (skip.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("no Firebird server: ") + QString::fromUtf8(skip.readAll()).trimmed()};
    QFile port(state + QStringLiteral("/port"));
    if (!port.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("no Firebird server: the fixture left no port in ") + state};
    const QString p = QString::fromLatin1(port.readAll()).trimmed();
    return {p == QLatin1String("3050") ? QStringLiteral("localhost") : QStringLiteral("localhost/") + p, {}};
}
