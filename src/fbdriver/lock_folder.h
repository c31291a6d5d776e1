#pragma once
// The embedded engine's lock folder. Unless FIREBIRD_LOCK names one, the engine keeps its lock
// and shared-memory files in /tmp/firebird, which Debian's packages open to the firebird group
// alone: every other user's embedded attach would fail there. Each user gets a folder of their
// own instead, as other programs that embed the engine do.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

#pragma GCC visibility push(default)

namespace fbdriver::fb {

// Whether `database` names a local file, which the embedded engine opens, rather than a file on
// a server ("host:path", "host/port:path", "[::1]:path", "inet://host/path").
bool isEmbedded(const QString& database);

// The folder of `uid`'s own for the engine's locks: "quorvel-firebird" in `runtimeDir` (the
// user's $XDG_RUNTIME_DIR) when that is a folder of the user's, otherwise
// "quorvel-firebird-<uid>" in `tempDir`. Made 0700 when absent, and narrowed to 0700 when
// the user's own; throws DbError, naming it, when it is another user's, is no folder (a
// link, a file) or others may write it, since whoever may write it may hold or plant the
// engine's files.
QString userLockFolder(const QByteArray& runtimeDir, const QString& tempDir, uid_t uid);

// Called before a connection loads the client library, which reads FIREBIRD_LOCK once: sets it
// to the user's own folder unless it is set already. A folder that cannot be used refuses an
// embedded connection with the reason; a server keeps its own locks, so it does not refuse
// one to a server.
void prepareLockFolder(bool embedded);

}  // namespace fbdriver::fb

#pragma GCC visibility pop
