// Test support, preloaded (LD_PRELOAD) into a process that puts a set of files in place: counts
// its steps into one folder (each hard link and each rename made there) and acts before one of
// them, as a power cut or a slower writer would, or refuses hard links as some file systems do.
//   QV_STEPS_IN       the folder whose steps count: the new name starts with it
//   QV_KILL_AT        k: the process is killed (SIGKILL) before step k, counted from 1
//   QV_HOLD_AT        k: before step k, the file QV_HOLD_MARK is made and the process waits
//                     until the file QV_HOLD_GO exists
//   QV_NO_HARD_LINKS  any value: a hard link there fails with EPERM
//   QV_FAIL_FROM      k: every rename from step k on fails with EIO, as on a failing disk
//   QV_FAIL_MODE      any value: giving a file a mode or an access list (fchmod, fsetxattr) fails
//                     with EIO
//   QV_NO_ACLS        any value: reading or giving a file an access list fails with EOPNOTSUPP, as
//                     on a file system that keeps none (ramfs, vfat, exfat, many shares)
//   QV_FIXED_MOUNT    "uid:gid:mode": a mount that fixes every file's owner, group and mode (vfat,
//                     exfat with uid=,gid=,umask=) as it answers a user other than its owner: a
//                     file made in the folder has them whatever is asked, changing them fails
//                     with EPERM, and so does a hard link; it keeps no access lists
// No system header that declares rename(), link(), fchown() or the xattr calls is included: these
// are their definitions (the declarations of fchmod, in <sys/stat.h>, and of open, in <fcntl.h>,
// are those defined here).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool inFolder(const char* path)
{
    const char* folder = std::getenv("QV_STEPS_IN");
    return folder && *folder && std::strncmp(path, folder, std::strlen(folder)) == 0;
}

int envNumber(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

bool exists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// The number of the step about to be made.
int step()
{
    static int done = 0;
    const int k = ++done;
    if (k == envNumber("QV_KILL_AT"))
        raise(SIGKILL);
    if (k == envNumber("QV_HOLD_AT")) {
        const char* mark = std::getenv("QV_HOLD_MARK");
        const char* go = std::getenv("QV_HOLD_GO");
        if (mark)
            creat(mark, 0644);
        const timespec pause{0, 10 * 1000 * 1000};
        while (go && !exists(go))
            nanosleep(&pause, nullptr);
    }
    return k;
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Fixed {
    unsigned uid = 0, gid = 0, mode = 0;
};

// The fixed mount's owner, group and mode, or null where there is none.
const Fixed* fixedMount()
{
    static Fixed fixed;
    static const bool set = [] {
        const char* v = std::getenv("QV_FIXED_MOUNT");
        return v && std::sscanf(v, "%u:%u:%o", &fixed.uid, &fixed.gid, &fixed.mode) == 3;
    }();
    return set ? &fixed : nullptr;
}

bool noAcls() { return std::getenv("QV_NO_ACLS") || fixedMount(); }

}  // namespace

// A file made in the folder on the fixed mount takes its owner, group and mode.
extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    static const auto chown = next<int (*)(int, uid_t, gid_t)>("fchown");
    static const auto chmod = next<int (*)(int, mode_t)>("fchmod");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    const int fd = real(path, flags, mode);
    if (const Fixed* f = fixedMount(); f && fd >= 0 && (flags & O_CREAT) && inFolder(path)) {
        chown(fd, f->uid, f->gid);
        chmod(fd, f->mode);
    }
    return fd;
}

// The one Qt calls: the same call where files are 64-bit.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int failFrom = envNumber("QV_FAIL_FROM");
    if (inFolder(to) && step() >= failFrom && failFrom > 0) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

extern "C" int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    if (inFolder(to)) {
        if (std::getenv("QV_NO_HARD_LINKS") || fixedMount()) {
            errno = EPERM;
            return -1;
        }
        step();
    }
    return real(from, to);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    static const auto real = next<int (*)(int, mode_t)>("fchmod");
    if (std::getenv("QV_FAIL_MODE") || fixedMount()) {
        errno = fixedMount() ? EPERM : EIO;
        return -1;
    }
    return real(fd, mode);
}

extern "C" int fchown(int fd, uid_t uid, gid_t gid)
{
    static const auto real = next<int (*)(int, uid_t, gid_t)>("fchown");
    if (fixedMount()) {
        errno = EPERM;
        return -1;
    }
    return real(fd, uid, gid);
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    static const auto real = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    if (std::getenv("QV_FAIL_MODE") || noAcls()) {
        errno = std::getenv("QV_FAIL_MODE") ? EIO : EOPNOTSUPP;
        return -1;
    }
    return real(fd, name, value, size, flags);
}

extern "C" ssize_t getxattr(const char* path, const char* name, void* value, size_t size)
{
    static const auto real = next<ssize_t (*)(const char*, const char*, void*, size_t)>("getxattr");
    if (noAcls()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, name, value, size);
}

extern "C" ssize_t fgetxattr(int fd, const char* name, void* value, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
    if (noAcls()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(fd, name, value, size);
}
