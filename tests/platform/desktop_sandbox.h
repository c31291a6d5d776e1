#pragma once
// A desktop of the test's own: PATH and the freedesktop folders point into a temporary
// folder, so no program of the machine is found or started.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <utility>
#include <vector>

class DesktopSandbox {
public:
    DesktopSandbox()
    {
        for (const char* sub : {"bin", "config", "data/applications", "sysdata/applications", "sysconfig"})
            QDir().mkpath(root.filePath(sub));
        const std::pair<const char*, const char*> vars[] = {
            {"PATH", "bin"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CONFIG_DIRS", "sysconfig"},
            {"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", "sysdata"}};
        for (const auto& [name, sub] : vars) {
            saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, root.filePath(sub).toLocal8Bit());
        }
    }
    ~DesktopSandbox()
    {
        for (const Saved& s : saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    DesktopSandbox(const DesktopSandbox&) = delete;
    DesktopSandbox& operator=(const DesktopSandbox&) = delete;

    QString path(const QString& relative) const { return root.filePath(relative); }

    // A program on PATH that writes its arguments, one a line, to `name`.args.
    void fakeProgram(const QString& name) const
    {
        const QString out = root.filePath(name + ".args");
        QFile f(root.filePath("bin/" + name));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && /bin/mv '%1.tmp' '%1'\n")
                    .arg(out)
                    .toUtf8());
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    // The arguments the fake program was started with, once it has run (empty if it never does).
    QStringList argumentsOf(const QString& name) const
    {
        const QString out = root.filePath(name + ".args");
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(out) && !deadline.hasExpired())
            QThread::msleep(20);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void writeFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile f(root.filePath(relative));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir root;
    std::vector<Saved> saved;
};
