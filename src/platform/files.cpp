/*
 * Finds where the program lives, looks names up in folders regardless of case, reads environment
 * values, finds the per-user configuration folder, makes folders only their owner may enter, and
 * checks whether a raw name survives the system's encoding. programFolder and setProgramFolder
 * share one stored folder, guarded by one mutex; an empty stored value means none was set, and the
 * executable's folder is used instead. The other functions keep no state.
 */
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace platform {

namespace {

QMutex& folderMutex()
{
    // A function-local static, made on first use, so it exists before any caller locks it.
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
    // The link is resolved to the executable's real path; an empty result means the kernel gave
    // nothing, and the current folder is used.
    const QString target = exe.canonicalFilePath();
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QDir::currentPath();
}

}  // namespace

QString programFolder()
{
    {
        // The braces release the lock before executableFolder runs, since that touches no shared
        // state.
        QMutexLocker lock(&folderMutex());
        if (!folderOverride().isEmpty())
            return folderOverride();
    }
    // The executable's folder comes without a final separator: "/opt/app" becomes "/opt/app/".
    return withFinalSeparator(executableFolder());
}

void setProgramFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    // An empty folder clears the override, so programFolder goes back to the executable's folder.
    folderOverride() = folder.isEmpty() ? QString() : withFinalSeparator(folder);
}

QString findFileNoCase(const QString& folder, const QString& name)
{
    QString base = folder;
    // An empty folder gets no separator, so the name alone is looked up in the current folder.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString exact = base + name;
    // An exact match is taken first, without listing the folder.
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Where several entries differ only by case, the first one in the listing's order wins.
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

QString userConfigFolder()
{
    // The base-directory rules: a relative value is no value.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME such as "cfg" is passed over for HOME.
    if (QDir::isAbsolutePath(config))
        return QDir::cleanPath(config);
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(home) ? QDir::cleanPath(home + QStringLiteral("/.config")) : QString();
}

bool makeOwnFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    // A folder that already exists is left with the mode it has.
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    // The recursion stops where a path is its own parent, as "/" or ".".
    if (parent != clean && !makeOwnFolder(parent))
        return false;
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    return QDir().mkdir(clean, owner) || QFileInfo(clean).isDir();  // or another copy made it meanwhile
}

QString localSeparator()
{
    return QStringLiteral("/");
}

bool nameIsText(const QByteArray& bytes)
{
    // Decoding then encoding gives back the same bytes only when decoding lost nothing.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString shownName(const QByteArray& name)
{
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        qsizetype n = 4;  // the longest character
        // Tries four, three, two, then one byte from i until the slice is text. For "a\xE7b": at 0
        // the three-byte and two-byte slices fail and "a" is taken; at 1 neither "\xE7b" nor
        // "\xE7" is text, so n is 0 and "\xE7" is written; then "b".
        while (n > 0 && (i + n > name.size() || !nameIsText(name.mid(i, n))))
            --n;
        if (n > 0)
            text += QFile::decodeName(name.mid(i, n));
        else
            text += QStringLiteral("\\x") + QString::number(uchar(name[i]), 16).toUpper().rightJustified(2, u'0');
        // An undecodable byte still advances by one, so the loop ends.
        i += std::max<qsizetype>(n, 1);
    }
    return text;
}

QString uncarriedName(int argc, char** argv, const QByteArrayList& options)
{
    // Only an option followed by a value, as a separate argument, is checked; the last argument is
    // never an option here.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option(argv[i]), value(argv[i + 1]);
        if (options.contains(option) && !nameIsText(value))
            return QStringLiteral("O nome em %1 não é texto na codificação do sistema (UTF-8): '%2'; "
                                  "nenhum arquivo foi lido nem gravado.")
                .arg(QString::fromLatin1(option), shownName(value));
    }
    return QString();
}

}  // namespace platform
