#include "fbdriver/lock_folder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fbdriver/db_api.h"

namespace fbdriver::fb {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

DbError refused(const QString& folder, const QString& why)
{
    return DbError(QStringLiteral("A pasta \"%1\", das travas do Firebird, %2 e não é usada: apague-a, "
                                  "ou dê em FIREBIRD_LOCK uma pasta só sua.")
                       .arg(folder, why));
}

// $XDG_RUNTIME_DIR serves only when it is a folder of the user's: one left behind by `su`
// or set to another user's would put the locks where they are not the user's alone.
bool usersOwnFolder(const QByteArray& path, uid_t uid)
{
    struct stat st{};
    return path.startsWith('/') && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

}  // namespace

bool isEmbedded(const QString& database)
{
    // Firebird's own reading: a ':' after the first character ends a server's name.
    const QString name = database.trimmed();
    return !name.startsWith(QLatin1Char('[')) && name.indexOf(QLatin1Char(':')) <= 0;
}

QString userLockFolder(const QByteArray& runtimeDir, const QString& tempDir, uid_t uid)
{
    const QString folder = usersOwnFolder(runtimeDir, uid)
                               ? QDir::cleanPath(QFile::decodeName(runtimeDir)) + QStringLiteral("/quorvel-firebird")
                               : QDir::cleanPath(tempDir) + QStringLiteral("/quorvel-firebird-%1").arg(uid);
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw DbError(QStringLiteral("Não foi possível criar a pasta \"%1\" para as travas do Firebird: %2")
                          .arg(folder, systemReason(errno)));
    // Opened without following a link, and judged by what was opened: nothing can be swapped in
    // between the look and the use.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            throw refused(folder, QStringLiteral("não é uma pasta (é um link ou um arquivo)"));
        throw DbError(QStringLiteral("Não foi possível abrir a pasta \"%1\" das travas do Firebird: %2")
                          .arg(folder, systemReason(errno)));
    }
    struct stat st{};
    const bool statted = ::fstat(fd, &st) == 0;
    const int statError = errno;
    QString why;
    if (!statted)
        why = systemReason(statError);
    else if (st.st_uid != uid)
        why = QStringLiteral("é de outro usuário");
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        why = QStringLiteral("permite que outros usuários gravem nela");
    else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        why = QStringLiteral("não pôde ser fechada aos outros usuários (%1)").arg(systemReason(errno));
    ::close(fd);
    if (!why.isEmpty())
        throw refused(folder, why);
    return folder;
}

void prepareLockFolder(bool embedded)
{
    static QMutex mutex;
    static bool prepared = false;
    QMutexLocker lock(&mutex);
    if (prepared || !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    try {
        const QString folder = userLockFolder(qgetenv("XDG_RUNTIME_DIR"), QDir::tempPath(), ::geteuid());
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
        prepared = true;
    } catch (const DbError&) {
        if (embedded)
            throw;
    }
}

}  // namespace fbdriver::fb
