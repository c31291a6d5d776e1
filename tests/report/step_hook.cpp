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
//   QV_NO_ACLS        any value: giving a file an access list fails with EOPNOTSUPP, as on a file
//                     system that keeps none
// No system header that declares rename(), link() or fsetxattr() is included: these are their
// definitions (fchmod's declaration, in <sys/stat.h>, is the one defined here).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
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

}  // namespace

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
        if (std::getenv("QV_NO_HARD_LINKS")) {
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
    if (std::getenv("QV_FAIL_MODE")) {
        errno = EIO;
        return -1;
    }
    return real(fd, mode);
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    static const auto real = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    if (std::getenv("QV_FAIL_MODE") || std::getenv("QV_NO_ACLS")) {
        errno = std::getenv("QV_FAIL_MODE") ? EIO : EOPNOTSUPP;
        return -1;
    }
    return real(fd, name, value, size, flags);
}
