/*
 * Opens a help file or a web address with an outside program, each started detached. For a help
 * file, the CHM viewers in a fixed table are tried first, since they can open one topic page. If
 * none of them starts, xdg-open is used, but only when the desktop's association files name an
 * installed application for the file's types. Where there is no xdg-open, Windows and macOS use
 * the desktop services. A web address goes to xdg-open as a scheme handler, and otherwise to the
 * desktop services.
 */
#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace platform {

namespace {

// "::/zolv8.htm" -> "/zolv8.htm"
QString topicPage(const QString& topic)
{
    QString page = topic;
    if (page.startsWith(QLatin1String("::")))
        page.remove(0, 2);
    // A page without a leading "/" gets one, as "intro.htm" to "/intro.htm", so viewers may drop
    // it with mid(1). An empty topic stays empty, and the file opens at its start.
    if (!page.isEmpty() && !page.startsWith(QLatin1Char('/')))
        page.prepend(QLatin1Char('/'));
    return page;
}

struct TopicViewer {
    const char* program;
    // Builds the argument list from the absolute file and the page.
    QStringList (*arguments)(const QString& file, const QString& page);
};

// Help viewers that open a page of the file directly.
const TopicViewer kTopicViewers[] = {
    {"xchm",
     [](const QString& file, const QString& page) {
         // xchm takes one address joining file and page, as "file:/h/a.chm#xchm:/intro.htm".
         return page.isEmpty() ? QStringList{file}
                               : QStringList{QStringLiteral("file:") + file + QStringLiteral("#xchm:") + page};
     }},
    {"kchmviewer",
     [](const QString& file, const QString& page) {
         return page.isEmpty() ? QStringList{file}
                               : QStringList{QStringLiteral("-showPage"), page.mid(1), file};
     }},
    {"uchmviewer",
     [](const QString& file, const QString& page) {
         return page.isEmpty() ? QStringList{file}
                               : QStringList{QStringLiteral("-showPage"), page.mid(1), file};
     }},
};

QStringList envList(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    // An unset or empty variable gives the fallback; pieces are split on ':' and empty ones are
    // dropped.
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString envDir(const char* name, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(name);
    // A non-empty value is used as it is; otherwise home plus the given suffix.
    return value.isEmpty() ? QDir::homePath() + fallbackUnderHome : value;
}

// Desktop entries listed for `mimeType` in one "key=a;b;" line of the named group.
QStringList entriesInGroup(const QString& file, const QString& group, const QString& mimeType)
{
    QFile f(file);
    // A missing or unreadable file contributes no entries.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList entries;
    bool inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each section header resets the flag, so only lines under the exact group header
            // count.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without a key are skipped; "a.desktop;b.desktop;" gives two entries.
        if (inGroup && eq > 0 && line.left(eq).trimmed() == mimeType)
            entries << line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return entries;
}

// Whether the desktop associates an installed application with one of `types`, read from the
// freedesktop association files (no process is run).
bool desktopHasHandler(const QStringList& types)
{
    const QString configHome = envDir("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    const QString dataHome = envDir("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    // The user's data folder comes before the system ones; association lists are read from the
    // user's config, then the system configs, then each applications folder.
    QStringList appDirs{dataHome + QStringLiteral("/applications")};
    for (const QString& d : envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        appDirs << d + QStringLiteral("/applications");
    QStringList listFiles{configHome + QStringLiteral("/mimeapps.list")};
    for (const QString& d : envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        listFiles << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : appDirs)
        listFiles << d + QStringLiteral("/mimeapps.list");

    QStringList candidates;
    for (const QString& t : types) {
        for (const QString& f : listFiles) {
            candidates << entriesInGroup(f, QStringLiteral("Default Applications"), t)
                       << entriesInGroup(f, QStringLiteral("Added Associations"), t);
        }
        for (const QString& d : appDirs)
            candidates << entriesInGroup(d + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), t);
    }
    for (const QString& entry : candidates) {
        // Desktop file ids map "-" to subfolders; either form counts.
        for (const QString& d : appDirs) {
            // An association counts only if its desktop file exists in some applications folder;
            // "org-foo.desktop" is also looked for as "org/foo.desktop".
            if (QFileInfo::exists(d + QLatin1Char('/') + entry)
                || QFileInfo::exists(d + QLatin1Char('/') + QString(entry).replace(QLatin1Char('-'), QLatin1Char('/'))))
                return true;
        }
    }
    return false;
}

// xdg-open exits as soon as it has started, whether or not anything can show `target`: it is
// started only when the desktop has an application for one of `types`. Nothing without xdg-open.
std::optional<bool> openWithXdgOpen(const QString& target, const QStringList& types)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // No value lets the caller try another way; a false value from a found xdg-open ends the
    // search.
    if (opener.isEmpty())
        return std::nullopt;
    // Without a handler nothing is started and the result is false.
    return desktopHasHandler(types) && QProcess::startDetached(opener, {target});
}

bool hasGuiApplication()
{
    // The desktop services need a GUI application; the cast is null with a core-only application
    // or with none.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

bool openHelpFile(const QString& path, const QString& topic)
{
    const QFileInfo info(path);
    // A missing path or one that is not a file opens nothing.
    if (!info.isFile())
        return false;
    const QString file = info.absoluteFilePath();
    const QString page = topicPage(topic);

    for (const TopicViewer& viewer : kTopicViewers) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(viewer.program));
        // A viewer that is found but fails to start passes the turn to the next one.
        if (!program.isEmpty() && QProcess::startDetached(program, viewer.arguments(file, page)))
            return true;
    }

    // Aliases are added so that an association listed under another name of the type still
    // matches.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    QStringList types{type.name()};
    types << type.aliases();
    // The type database may be out of reach (XDG_DATA_DIRS without it): the help file's own
    // types are known.
    if (file.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive))
        types << QStringLiteral("application/vnd.ms-htmlhelp") << QStringLiteral("application/x-chm");
    types.removeDuplicates();
    // Where xdg-open exists, its answer is final.
    if (const std::optional<bool> opened = openWithXdgOpen(file, types))
        return *opened;

#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // These desktops resolve the association themselves.
    if (hasGuiApplication())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
#endif
    return false;
}

bool openWebAddress(const QString& address)
{
    const QUrl url(address);
    // An address without a scheme is refused.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (const std::optional<bool> opened =
            openWithXdgOpen(address, {QStringLiteral("x-scheme-handler/") + url.scheme().toLower()}))
        return *opened;
    // This fallback applies on every platform, unlike the help file's.
    return hasGuiApplication() && QDesktopServices::openUrl(url);
}

}  // namespace platform
