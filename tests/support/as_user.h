#pragma once
// Test support: work done as another user of the machine, in a process of its own. Switching
// users takes the superuser, whom the tests that use this run as.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/app_error.h"

// Runs `work` as user `uid` (group `gid`, also a member of `groups`): 0 when it ended without an
// exception, 1 when it threw (an AppError's message in `message`), 2 when the user could not be
// taken.
inline int asUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& work,
                  QString* message = nullptr)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        try {
            work();
            ::_exit(0);
        } catch (const platform::AppError& e) {
            const QByteArray text = e.message().toUtf8();
            [[maybe_unused]] const auto n = ::write(pipe[1], text.constData(), size_t(text.size()));
            ::_exit(1);
        } catch (...) {
            ::_exit(1);
        }
    }
    ::close(pipe[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipe[0]);
    if (message)
        *message = QString::fromUtf8(text);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether that user may open `path` as `flags` asks (for reading by default).
inline bool opens(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const QString& path, int flags = O_RDONLY)
{
    const QByteArray native = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        ::_exit(::open(native.constData(), flags) >= 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
