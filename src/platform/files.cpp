#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

QMutex& folderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString withFinalSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (tools, early start-up): ask the kernel.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.canonicalFilePath();
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QDir::currentPath();
}

}  // namespace

QString programFolder()
{
    {
        QMutexLocker lock(&folderMutex());
        if (!folderOverride().isEmpty())
            return folderOverride();
    }
    return withFinalSeparator(executableFolder());
}

void setProgramFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    folderOverride() = folder.isEmpty() ? QString() : withFinalSeparator(folder);
}

QString findFileNoCase(const QString& folder, const QString& name)
{
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString exact = base + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return base + entry;
    }
    return exact;
}

bool fileExistsNoCase(const QString& folder, const QString& name)
{
    return QFileInfo::exists(findFileNoCase(folder, name));
}

QString LeVariavelAmbiente(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString localSeparator()
{
    return QStringLiteral("/");
}


}  // namespace platform
