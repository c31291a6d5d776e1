#include "platform/file_set.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// The kernel's own bound on a chain of links.
constexpr int kMaxLinks = 40;

constexpr QFileDevice::Permissions kUserBits =
    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromNative(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// A name whose bytes the system would write differently (text that its encoding cannot hold,
// or a link's bytes that are no text in it) would be written under another name.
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

// A name beside `path` that nothing has yet: the name followed by a random suffix, as a safe
// save names its temporary.
QString unusedNameBeside(const QString& path)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        QString name = path + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(36)]);
        if (!QFileInfo::exists(name))
            return name;
    }
}

// Read-only as a file manager shows it: no write permission at all. The superuser may write any
// file, so for him the bits alone tell; anyone else is also told by the system.
bool readOnly(const QFileInfo& file)
{
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(file.permissions() & anyWrite) || !file.isWritable();
}

// The new file takes the permissions of the one it replaces, once its content is written: a
// read-only mode taken earlier would refuse the writer that opens it by name.
void takePermissions(QFile& file, const QString& older)
{
    const QFileInfo fi(older);
    if (fi.exists())
        file.setPermissions(fi.permissions() & ~kUserBits);
}

// Replaces `to` in one step.
bool renameOver(const QString& from, const QString& to, QString& why)
{
    std::error_code ec;
    std::filesystem::rename(nativePath(from), nativePath(to), ec);
    if (ec)
        why = QString::fromLocal8Bit(ec.message());
    return !ec;
}

// A second name for the older file `path` while a set is put in place: a hard link, or a copy
// where the file system has none. Empty, with `why`, when neither can be made.
QString keep(const QString& path, QString& why)
{
    const QString name = unusedNameBeside(path);
    std::error_code ec;
    std::filesystem::create_hard_link(nativePath(path), nativePath(name), ec);
    if (!ec)
        return name;
    QFile from(path), to(name);
    bool copied = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    for (QByteArray chunk; copied && !(chunk = from.read(1 << 20)).isEmpty();)
        copied = to.write(chunk) == chunk.size();
    copied = copied && from.error() == QFileDevice::NoError && to.flush();
    if (copied) {
        takePermissions(to, path);
        return name;
    }
    why = to.error() != QFileDevice::NoError ? to.errorString() : from.errorString();
    if (to.isOpen())
        to.remove();
    return QString();
}

// An advisory lock on each folder of a set while the set is put in place: two writers to one
// target take turns, each leaving a whole set. A folder that cannot be locked (a file system
// without locks) is written without.
class FolderLock {
public:
    explicit FolderLock(QStringList folders)
    {
#ifndef Q_OS_WIN
        folders.sort();
        folders.removeDuplicates();
        for (const QString& folder : folders) {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fds_.push_back(fd);
        }
#endif
    }
    ~FolderLock()
    {
#ifndef Q_OS_WIN
        for (int fd : fds_)
            ::close(fd);
#endif
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::vector<int> fds_;
};

}  // namespace

AppError cannotWrite(const QString& path, const QString& reason)
{
    const QFileInfo fi(path);
    const QString why = !QFileInfo::exists(fi.absolutePath())
                            ? QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(fi.absolutePath()))
                        : fi.isDir() ? QStringLiteral("é uma pasta")
                                     : reason;
    return AppError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why));
}

QString fileToReplace(const QString& path)
{
    const QString oddName = QStringLiteral("o nome não é texto válido na codificação do sistema");
    if (!carried(path))
        throw cannotWrite(path, oddName);
    std::filesystem::path end = nativePath(path);
    for (int links = 0;; ++links) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(end, ec)))
            break;
        if (links == kMaxLinks)
            throw cannotWrite(path, QStringLiteral("os links simbólicos formam um ciclo"));
        const std::filesystem::path next = std::filesystem::read_symlink(end, ec);
        if (ec)
            throw cannotWrite(path, QString::fromLocal8Bit(ec.message()));
        end = next.is_absolute() ? next : end.parent_path() / next;
    }
    const QString real = fromNative(end);
    if (!carried(real))
        throw cannotWrite(path, oddName);
    const QFileInfo fi(real);
    if (fi.isDir())
        throw cannotWrite(path, QStringLiteral("é uma pasta"));
    // A device or a pipe would be replaced by a plain file (/dev/null, for the superuser).
    if (fi.exists() && !fi.isFile())
        throw cannotWrite(path, QStringLiteral("não é um arquivo comum"));
    if (real != path && !fi.exists() && !QFileInfo::exists(fi.absolutePath()))  // a link into no folder
        throw cannotWrite(path, QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(fi.absolutePath())));
    if (fi.exists() && readOnly(fi))
        throw cannotWrite(path, QStringLiteral("o arquivo é somente leitura"));
    return real;
}

FileSet::~FileSet()
{
    for (const Entry& e : entries_)
        QFile::remove(e.temporary);
}

std::unique_ptr<QFile> FileSet::create(const QString& target)
{
    const QString real = fileToReplace(target);
    for (;;) {
        auto f = std::make_unique<QFile>(unusedNameBeside(real));
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            entries_.push_back({target, real, f->fileName()});
            return f;
        }
        if (!f->exists())
            throw cannotWrite(target, f->errorString());
    }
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
    takePermissions(*f, entries_.back().real);
    f->close();
    if (f->error() != QFileDevice::NoError)
        throw cannotWrite(target, f->errorString());
}

QString FileSet::temporaryFor(const QString& target)
{
    return create(target)->fileName();
}

void FileSet::written(const QString& target)
{
    const Entry& e = entryOf(target);
    QFile f(e.temporary);
    if (!f.open(QIODevice::ReadWrite))
        throw cannotWrite(target, f.errorString());
    if (!syncToDisk(f))
        throw cannotWrite(target, systemReason(errno));
    takePermissions(f, e.real);
}

QStringList FileSet::commit()
{
    const size_t n = entries_.size();
    QStringList targets, folders;
    for (const Entry& e : entries_) {
        targets << e.target;
        folders << QFileInfo(e.real).absolutePath();
    }
    const FolderLock lock(folders);
    // Several files: each older one is kept under a second name while the new ones are renamed
    // over theirs, so that a failure midway can put every one of them back. One file replaces
    // the older one in one step.
    std::vector<QString> kept(n);
    size_t placed = 0;
    QString why;
    auto putBack = [&](size_t failed) {
        const AppError error = cannotWrite(targets[qsizetype(failed)], why);
        QString ignored;
        for (size_t i = 0; i < placed; ++i) {
            if (kept[i].isEmpty())
                QFile::remove(entries_[i].real);
            else if (renameOver(kept[i], entries_[i].real, ignored))
                kept[i].clear();
        }
        for (const QString& k : kept) {
            if (!k.isEmpty())
                QFile::remove(k);
        }
        for (const Entry& e : entries_)
            QFile::remove(e.temporary);
        entries_.clear();
        return error;
    };
    if (n > 1) {
        for (size_t i = 0; i < n; ++i) {
            if (QFileInfo(entries_[i].real).isFile() && (kept[i] = keep(entries_[i].real, why)).isEmpty())
                throw putBack(i);
        }
    }
    for (; placed < n; ++placed) {
        if (!renameOver(entries_[placed].temporary, entries_[placed].real, why))
            throw putBack(placed);
    }
    entries_.clear();
    for (const QString& k : kept) {
        if (!k.isEmpty())
            QFile::remove(k);
    }
    return targets;
}

}  // namespace platform
