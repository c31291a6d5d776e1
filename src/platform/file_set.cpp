#include "platform/file_set.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>

#include "platform/files.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

// The kernel's own bound on a chain of links.
constexpr int kMaxLinks = 40;

// What a file that stands in another's place is made with, until it takes who may open that one.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Paths go to the system as the bytes they are, never tidied as text: "dl/../x" after a link to
// a folder is the system's to resolve.
fs::path nativePath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromNative(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

fs::path folderOf(const fs::path& path)
{
    const fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

QString shownFolder(const fs::path& folder)
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(fromNative(folder)));
}

// A name whose bytes the system would write differently (text that its encoding cannot hold)
// would be written under another name.
bool carried(const QString& name)
{
    return QFile::decodeName(QFile::encodeName(name)) == name;
}

// Puts what was flushed to the open `file` on the disk. False, with errno set, when the system
// says it could not; a file that cannot be synced (a device) counts as done.
bool syncToDisk(QFileDevice& file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0 || errno == EINVAL;
#endif
}

// A hidden name beside `path` that nothing has yet, still showing whose it is: ".R.pdf.k3x9q2".
// A name that leaves no room for the rest is cut, so that any name the system takes for the
// file takes its temporaries too.
fs::path unusedNameBeside(const fs::path& path)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr qsizetype kAdded = 8;  // the dot before, the dot and six characters after
    qsizetype nameMax = 255;
#ifndef Q_OS_WIN
    if (const long n = ::pathconf(folderOf(path).c_str(), _PC_NAME_MAX); n > kAdded)
        nameMax = n;
#endif
    QByteArray name = QByteArray::fromStdString(path.filename().string());
    if (name.size() > nameMax - kAdded) {
        name.truncate(nameMax - kAdded);
        while (!name.isEmpty() && (uchar(name.back()) & 0xC0) == 0x80)  // not amid a character
            name.chop(1);
        if (!name.isEmpty() && uchar(name.back()) >= 0xC0)
            name.chop(1);
    }
    for (;;) {
        QByteArray hidden = '.' + name + '.';
        for (int i = 0; i < 6; ++i)
            hidden += kChars[QRandomGenerator::global()->bounded(36)];
        const fs::path candidate = path.parent_path() / hidden.toStdString();
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

// No write permission at all, as a file manager shows it, or none for this user. The superuser
// may write anything, so for him the bits alone tell.
bool readOnly(const fs::path& path, fs::perms perms)
{
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & anyWrite) == fs::perms::none)
        return true;
#ifdef Q_OS_WIN
    return false;
#else
    return ::access(path.c_str(), W_OK) != 0;
#endif
}

#ifndef Q_OS_WIN
// An access list, freed with its scope.
class Acl {
public:
    explicit Acl(acl_t acl) : acl_(acl) {}
    ~Acl()
    {
        if (acl_)
            ::acl_free(acl_);
    }
    Acl(const Acl&) = delete;
    Acl& operator=(const Acl&) = delete;
    acl_t get() const { return acl_; }
    acl_t* out() { return &acl_; }

private:
    acl_t acl_;
};

// The access list of the file `path` (whose status is `st`), or of the open `fd` where `path` is
// null. A file system that keeps no lists (vfat, exfat, many shares) answers that it has none:
// the mode is then the whole access, and `kept` is false. Null, with errno set, when it cannot be
// read.
acl_t accessListOf(const char* path, int fd, const struct stat& st, bool& kept)
{
    const acl_t acl = path ? ::acl_get_file(path, ACL_TYPE_ACCESS) : ::acl_get_fd(fd);
    kept = acl || (errno != ENOTSUP && errno != EOPNOTSUPP);
    return kept ? acl : ::acl_from_mode(st.st_mode);
}

// The entry of `acl` tagged `tag` (for a named user, the one of `uid`), or null.
acl_entry_t entryOf(acl_t acl, acl_tag_t tag, uid_t uid = 0)
{
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t t;
        if (::acl_get_tag_type(entry, &t) != 0 || t != tag)
            continue;
        if (tag != ACL_USER)
            return entry;
        void* q = ::acl_get_qualifier(entry);
        const bool named = q && *static_cast<uid_t*>(q) == uid;
        ::acl_free(q);
        if (named)
            return entry;
    }
    return nullptr;
}

// Whether `set` holds no more than `bound`; else, where `cut`, it is cut to that.
bool within(acl_permset_t set, acl_permset_t bound, bool cut = false)
{
    for (const acl_perm_t perm : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if (::acl_get_perm(bound, perm) != 1 && ::acl_get_perm(set, perm) == 1 &&
            (!cut || ::acl_delete_perm(set, perm) != 0))
            return false;
    }
    return true;
}

acl_permset_t permsOf(acl_entry_t entry)
{
    acl_permset_t set = nullptr;
    return entry && ::acl_get_permset(entry, &set) == 0 ? set : nullptr;
}

// The owning group's entry of `acl` cut to what it gives everyone.
bool narrowGroupToOthers(acl_t acl)
{
    const acl_permset_t group = permsOf(entryOf(acl, ACL_GROUP_OBJ)), others = permsOf(entryOf(acl, ACL_OTHER));
    return group && others && within(group, others, true);
}

// Names the older owner `owner` in `acl` with what its user:: entry gave him, since that entry
// now speaks for the writer, who owns the new file. A mask that must grow to hold him opens no
// one else's entry that it capped: those are cut to what they had under it.
bool nameOlderOwner(Acl& acl, uid_t owner)
{
    acl_entry_t named = entryOf(acl.get(), ACL_USER, owner);
    if (!named && (::acl_create_entry(acl.out(), &named) != 0 || ::acl_set_tag_type(named, ACL_USER) != 0 ||
                   ::acl_set_qualifier(named, &owner) != 0))
        return false;
    const acl_permset_t had = permsOf(entryOf(acl.get(), ACL_USER_OBJ));
    if (!had || ::acl_set_permset(named, had) != 0)
        return false;
    const acl_permset_t mask = permsOf(entryOf(acl.get(), ACL_MASK));
    if (mask && within(had, mask))
        return true;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; mask && ::acl_get_entry(acl.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0)
            return false;
        if ((tag == ACL_USER || tag == ACL_GROUP || tag == ACL_GROUP_OBJ) && entry != named &&
            !within(permsOf(entry), mask, true))
            return false;
    }
    return ::acl_calc_mask(acl.out()) == 0;
}

// Whether the open `fd`, as it stands, is open to exactly whom the older file (status `was`,
// list `before`) was, with what they had: a mount that fixes every file's owner, group and
// mode makes it so whatever is asked.
bool opensAsBefore(int fd, const struct stat& was, acl_t before)
{
    struct stat now;
    bool kept = false;
    if (::fstat(fd, &now) != 0 || now.st_uid != was.st_uid || now.st_gid != was.st_gid)
        return false;
    const Acl acl(accessListOf(nullptr, fd, now, kept));
    return acl.get() && ::acl_cmp(acl.get(), before) == 0;
}
#endif

// Gives the open `file`, made to stand in the older file's place, who may open that file: its
// owner and group where this user may give them (the superuser both, a member of its group the
// group), then its access list with its mode; a group that cannot be kept gets no more than the
// older file gave everyone, an owner that cannot be kept is named in the list with what he had
// (where the file system keeps lists). Empty when done, else why not: the new file is then not to
// be put in place, unless it already stands as the older one did.
QString takeWhoMayOpenOf(QFile& file, const fs::path& older)
{
#ifdef Q_OS_WIN
    std::error_code ec;
    const fs::file_status st = fs::status(older, ec);
    if (!ec)
        fs::permissions(nativePath(file.fileName()), st.permissions(), ec);
    return ec ? QString::fromLocal8Bit(ec.message()) : QString();
#else
    struct stat was, folder, now;
    if (::stat(older.c_str(), &was) != 0 || ::stat(folderOf(older).c_str(), &folder) != 0)
        return systemReason(errno);
    // The system's own rule, told before anything is written rather than by the rename at the end.
    const uid_t writer = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && writer != 0 && writer != was.st_uid && writer != folder.st_uid)
        return QStringLiteral("o arquivo é de outro usuário, numa pasta em que só o dono de um arquivo pode "
                              "substituí-lo");
    const int fd = file.handle();
    if (::fchown(fd, was.st_uid, was.st_gid) != 0)
        ::fchown(fd, uid_t(-1), was.st_gid);
    if (::fstat(fd, &now) != 0)
        return systemReason(errno);
    // The mode bits of a file with an access list hold the list's mask: only the whole list
    // gives each user and group what the older file gave them.
    bool listsKept = false;
    const Acl before(accessListOf(older.c_str(), -1, was, listsKept));
    if (!before.get())
        return systemReason(errno);
    const Acl given(::acl_dup(before.get()));
    if (!given.get() || (now.st_gid != was.st_gid && !narrowGroupToOthers(given.get())))
        return QStringLiteral("a lista de acesso do arquivo anterior não pôde ser lida");
    int error = 0;
    if (listsKept) {
        Acl list(::acl_dup(given.get()));
        if (!list.get() || (now.st_uid != was.st_uid && !nameOlderOwner(list, was.st_uid)))
            return QStringLiteral("a lista de acesso do arquivo anterior não pôde ser lida");
        if (::acl_set_fd(fd, list.get()) == 0)
            return {};
        error = errno;
    }
    // A file system that keeps no lists takes a list that says no more than a mode; there the
    // older owner keeps what its group or everyone had.
    QString why = QStringLiteral("as permissões do arquivo anterior não puderam ser dadas ao novo: %1");
    if (!listsKept || error == ENOTSUP || error == EOPNOTSUPP) {
        mode_t bits = 0;
        if (::acl_equiv_mode(given.get(), &bits) != 0)
            why = QStringLiteral("a lista de acesso do arquivo anterior não pode ser dada ao novo: %1");
        else if (::fchmod(fd, bits) == 0)
            return {};
        else
            error = errno;
    }
    return opensAsBefore(fd, was, before.get()) ? QString() : why.arg(systemReason(error));
#endif
}

// Replaces `to` in one step.
bool renameOver(const fs::path& from, const fs::path& to, QString& why)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        why = QString::fromLocal8Bit(ec.message());
    return !ec;
}

void removeFile(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// A second name for the older file `path` while a set is put in place: a hard link, or a copy
// where the file system has none. Empty, with `why`, when neither can be made.
fs::path keep(const fs::path& path, QString& why)
{
    const fs::path name = unusedNameBeside(path);
    std::error_code ec;
    fs::create_hard_link(path, name, ec);
    if (!ec)
        return name;
    QFile from(fromNative(path)), to(fromNative(name));
    bool copied = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) &&
                  (why = takeWhoMayOpenOf(to, path)).isEmpty();
    for (QByteArray chunk; copied && !(chunk = from.read(1 << 20)).isEmpty();)
        copied = to.write(chunk) == chunk.size();
    copied = copied && from.error() == QFileDevice::NoError && to.flush();
    if (copied)
        return name;
    if (why.isEmpty())
        why = to.error() != QFileDevice::NoError ? to.errorString() : from.errorString();
    if (to.isOpen())
        to.remove();
    return {};
}

// A new file under a hidden name beside `real`, left open as `file`: readable by its owner only,
// or, where it replaces no file, as any new file there.
fs::path unusedFileBeside(const QString& target, const fs::path& real, bool ownerOnly, std::unique_ptr<QFile>& file)
{
    for (;;) {
        const fs::path name = unusedNameBeside(real);
        auto f = std::make_unique<QFile>(fromNative(name));
        constexpr QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
        if (ownerOnly ? f->open(mode, kOwnerOnly) : f->open(mode)) {
            file = std::move(f);
            return name;
        }
        if (!f->exists())
            throw cannotWrite(target, f->errorString());
    }
}

// Two names of one set that end at one file would write one page over another.
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return a.filename() == b.filename() && fs::equivalent(folderOf(a), folderOf(b), ec);
}

AppError sameFileAs(const QString& target, const QString& other)
{
    return cannotWrite(target, QStringLiteral("leva ao mesmo arquivo que \"%1\", da mesma gravação").arg(other));
}

// A link that another user made in a sticky folder that everyone may write (/tmp, a shared drop
// folder), anywhere on the way to `path`, is not followed unless it is the folder owner's: the
// system's own rule (fs.protected_symlinks), kept whatever the machine's setting, since this writer
// reads links itself and renames over their ends.
void refusePlantedLinks(const QString& target, const fs::path& path)
{
#ifndef Q_OS_WIN
    std::vector<fs::path> ahead;  // the parts still to walk, the next one last
    auto push = [&ahead](const fs::path& parts) {
        const auto at = ahead.size();
        ahead.insert(ahead.end(), parts.begin(), parts.end());
        std::reverse(ahead.begin() + qsizetype(at), ahead.end());
    };
    std::error_code ec;
    const fs::path whole = path.is_absolute() ? path : fs::current_path(ec) / path;
    fs::path at = whole.root_path();
    push(whole.relative_path());
    for (int links = 0; !ahead.empty();) {
        const fs::path part = ahead.back();
        ahead.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        const fs::path next = at / part;
        struct stat link, folder;
        // What is not there, or cannot be seen, the writing itself tells.
        if (::lstat(next.c_str(), &link) != 0)
            return;
        if (!S_ISLNK(link.st_mode)) {
            at = next;
            continue;
        }
        if (::stat(at.c_str(), &folder) != 0)
            return;
        constexpr mode_t shared = S_ISVTX | S_IWOTH;
        if ((folder.st_mode & shared) == shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
            throw cannotWrite(target, QStringLiteral("o link \"%1\" é de outro usuário, numa pasta em que todos "
                                                     "podem gravar, e não é seguido")
                                          .arg(QDir::toNativeSeparators(fromNative(next))));
        const fs::path to = fs::read_symlink(next, ec);
        if (ec || ++links > kMaxLinks)  // the chain's own reading tells why
            return;
        if (to.is_absolute())
            at = to.root_path();
        push(to.relative_path());
    }
#else
    Q_UNUSED(target);
    Q_UNUSED(path);
#endif
}

// The file that writing `path` replaces, checked (see fileToReplace).
fs::path resolved(const QString& path)
{
    if (!carried(path))
        throw cannotWrite(path, QStringLiteral("o nome não é texto válido na codificação do sistema"));
    refusePlantedLinks(path, nativePath(path));
    fs::path end = nativePath(path);
    bool linked = false;
    for (int links = 0;; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(end, ec)))
            break;
        if (links == kMaxLinks)
            throw cannotWrite(path, QStringLiteral("os links simbólicos formam um ciclo"));
        const fs::path next = fs::read_symlink(end, ec);
        if (ec)
            throw cannotWrite(path, QString::fromLocal8Bit(ec.message()));
        // Written under its own bytes it would be; but no message, nor a caller given its name,
        // could name it.
        if (const QByteArray bytes = QByteArray::fromStdString(next.string()); !nameIsText(bytes))
            throw cannotWrite(path, QStringLiteral("o link leva a '%1', nome que não é texto na codificação do "
                                                   "sistema (UTF-8)")
                                        .arg(shownName(bytes)));
        end = next.is_absolute() ? next : end.parent_path() / next;
        linked = true;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(end, ec);
    if (fs::is_directory(st))
        throw cannotWrite(path, QStringLiteral("é uma pasta"));
    // A device or a pipe would be replaced by a plain file (/dev/null, for the superuser).
    if (fs::exists(st) && !fs::is_regular_file(st))
        throw cannotWrite(path, QStringLiteral("não é um arquivo comum"));
    const fs::path folder = folderOf(end);
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (linked && !fs::exists(folderStatus))  // a link into no folder; a folder the caller is to make is not yet there
        throw cannotWrite(path, QStringLiteral("a pasta \"%1\" não existe").arg(shownFolder(folder)));
    if (fs::is_directory(folderStatus) && readOnly(folder, folderStatus.permissions()))
        throw cannotWrite(path, QStringLiteral("a pasta \"%1\" não permite gravar").arg(shownFolder(folder)));
    if (fs::exists(st) && readOnly(end, st.permissions()))
        throw cannotWrite(path, QStringLiteral("o arquivo é somente leitura"));
    return end;
}

// An advisory lock on each folder of a set while the set is put in place: two writers to one
// target take turns, each leaving a whole set. The folders are opened first: one that cannot be
// opened (a drop folder that lets its users write but not read) refuses the set rather than have
// it written unlocked. A file system without locks is written without.
class FolderLock {
public:
    explicit FolderLock(const std::vector<std::pair<QString, fs::path>>& folders)
    {
#ifndef Q_OS_WIN
        for (const auto& [target, folder] : folders) {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st;
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                const int error = errno;
                if (fd >= 0)
                    ::close(fd);
                throw cannotWrite(target, QStringLiteral("a pasta \"%1\" não pôde ser reservada para as páginas serem "
                                                         "postas no lugar juntas: %2")
                                              .arg(shownFolder(folder), systemReason(error)));
            }
            open_.push_back({fd, st.st_dev, st.st_ino});
        }
        // One folder under two names is locked once, and in one order by every writer.
        std::sort(open_.begin(), open_.end(),
                  [](const Open& a, const Open& b) { return std::tie(a.dev, a.ino) < std::tie(b.dev, b.ino); });
#else
        Q_UNUSED(folders);
#endif
    }
    void lock()
    {
#ifndef Q_OS_WIN
        for (size_t i = 0; i < open_.size(); ++i) {
            if (i > 0 && open_[i].dev == open_[i - 1].dev && open_[i].ino == open_[i - 1].ino)
                continue;
            while (::flock(open_[i].fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
#endif
    }
    ~FolderLock()
    {
#ifndef Q_OS_WIN
        for (const Open& o : open_)
            ::close(o.fd);
#endif
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
#ifndef Q_OS_WIN
    struct Open {
        int fd;
        dev_t dev;
        ino_t ino;
    };
    std::vector<Open> open_;
#endif
};

}  // namespace

AppError cannotWrite(const QString& path, const QString& reason)
{
    const fs::path native = nativePath(path);
    std::error_code ec;
    const QString why = !fs::exists(folderOf(native), ec)
                            ? QStringLiteral("a pasta \"%1\" não existe").arg(shownFolder(folderOf(native)))
                        : fs::is_directory(native, ec) ? QStringLiteral("é uma pasta")
                                                       : reason;
    return AppError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why));
}

QString fileToReplace(const QString& path)
{
    return fromNative(resolved(path));
}

QStringList filesToReplace(const QStringList& paths)
{
    std::vector<fs::path> reals;
    std::vector<std::pair<QString, fs::path>> folders;
    QStringList files;
    for (const QString& path : paths) {
        const fs::path real = resolved(path);
        for (size_t i = 0; i < reals.size(); ++i) {
            if (sameFile(reals[i], real))
                throw sameFileAs(path, paths[qsizetype(i)]);
        }
        reals.push_back(real);
        folders.emplace_back(path, folderOf(real));
        files << fromNative(real);
    }
    if (paths.size() > 1)
        const FolderLock opened(folders);  // a set whose folders cannot be locked is refused now
    return files;
}

void takeWhoMayOpen(const QString& file, const QString& older)
{
    std::error_code ec;
    if (!fs::exists(nativePath(older), ec))
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        throw cannotWrite(file, f.errorString());
    if (const QString why = takeWhoMayOpenOf(f, nativePath(older)); !why.isEmpty())
        throw cannotWrite(file, why);
}

FileSet::~FileSet()
{
    for (const Entry& e : entries_)
        removeFile(e.temporary);
    for (const fs::path& s : scratch_)
        removeFile(s);
}

std::unique_ptr<QFile> FileSet::create(const QString& target)
{
    const fs::path real = resolved(target);
    for (const Entry& e : entries_) {
        if (sameFile(e.real, real))
            throw sameFileAs(target, e.target);
    }
    // Where it replaces a file, nobody may open the new one who could not open that, from before
    // its first byte.
    std::error_code ec;
    const bool replaces = fs::is_regular_file(real, ec);
    std::unique_ptr<QFile> f;
    entries_.push_back({target, real, unusedFileBeside(target, real, replaces, f)});
    if (replaces) {
        if (const QString why = takeWhoMayOpenOf(*f, real); !why.isEmpty())
            throw cannotWrite(target, why);
    }
    return f;
}

const FileSet::Entry& FileSet::entryOf(const QString& target) const
{
    for (const Entry& e : entries_) {
        if (e.target == target)
            return e;
    }
    throw AppError(QStringLiteral("Arquivo fora do conjunto gravado: ") + target);
}

void FileSet::write(const QString& target, const QByteArray& data)
{
    const std::unique_ptr<QFile> f = create(target);
    // A write cut short (a full disk) says nothing of why: the next one, refused, does.
    for (qint64 done = 0, n = 0; done < data.size(); done += n) {
        n = f->write(data.constData() + done, data.size() - done);
        if (n <= 0)
            throw cannotWrite(target, f->errorString());
    }
    if (!syncToDisk(*f))
        throw cannotWrite(target, systemReason(errno));
    f->close();
    if (f->error() != QFileDevice::NoError)
        throw cannotWrite(target, f->errorString());
}

QString FileSet::temporaryFor(const QString& target)
{
    create(target);
    return fromNative(entries_.back().temporary);
}

QString FileSet::scratchFor(const QString& target)
{
    std::unique_ptr<QFile> f;
    scratch_.push_back(unusedFileBeside(target, entryOf(target).real, true, f));
    return fromNative(scratch_.back());
}

void FileSet::written(const QString& target)
{
    const Entry& e = entryOf(target);
    QFile f(fromNative(e.temporary));
    if (!f.open(QIODevice::ReadWrite))
        throw cannotWrite(target, f.errorString());
    if (!syncToDisk(f))
        throw cannotWrite(target, systemReason(errno));
}

QStringList FileSet::commit()
{
    for (const fs::path& s : scratch_)
        removeFile(s);
    scratch_.clear();
    const size_t n = entries_.size();
    QStringList targets;
    std::vector<std::pair<QString, fs::path>> folders;
    for (const Entry& e : entries_) {
        targets << e.target;
        folders.emplace_back(e.target, folderOf(e.real));
    }
    // One file replaces the older one in one rename and needs no lock: a drop folder, which lets
    // its users write but not read, takes it.
    std::optional<FolderLock> lock;
    if (n > 1) {
        lock.emplace(folders);
        lock->lock();
    }
    // Several files: each older one is kept under a second name while the new ones are renamed
    // over theirs, so that a failure midway can put every one of them back.
    std::vector<fs::path> kept(n);
    size_t placed = 0;
    QString why;
    auto putBack = [&](size_t failed) {
        QString message = cannotWrite(targets[qsizetype(failed)], why).message();
        QString ignored;
        for (size_t i = 0; i < n; ++i) {
            if (i >= placed) {
                removeFile(kept[i]);  // the older file still has its name
            } else if (kept[i].empty()) {
                removeFile(entries_[i].real);  // there was none before
            } else if (!renameOver(kept[i], entries_[i].real, ignored)) {
                // Its last name: the user is told where it is.
                message += QStringLiteral("; o arquivo anterior \"%1\" não pôde voltar ao seu nome e está em \"%2\"")
                               .arg(targets[qsizetype(i)], fromNative(kept[i]));
            }
        }
        for (const Entry& e : entries_)
            removeFile(e.temporary);
        entries_.clear();
        return AppError(message);
    };
    if (n > 1) {
        for (size_t i = 0; i < n; ++i) {
            std::error_code ec;
            if (fs::is_regular_file(entries_[i].real, ec) && (kept[i] = keep(entries_[i].real, why)).empty())
                throw putBack(i);
        }
    }
    for (; placed < n; ++placed) {
        if (!renameOver(entries_[placed].temporary, entries_[placed].real, why))
            throw putBack(placed);
    }
    entries_.clear();
    for (const fs::path& k : kept)
        removeFile(k);
    return targets;
}

}  // namespace platform
