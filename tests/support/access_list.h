#pragma once
// Test support: a file's access list as text, as getfacl -c shows it on one line with ids as
// numbers ("u::rw-,u:4004:r--,g::---,m::r--,o::---"), and setting one from such a text.
#include <QFile>
#include <QString>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>
#include <cstring>

inline QString aclOf(const QString& path)
{
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return QStringLiteral("<%1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    const QString shown = QString::fromLatin1(text);
    ::acl_free(text);
    ::acl_free(acl);
    return shown;
}

// False when the list could not be set (errno tells why).
inline bool setAcl(const QString& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS)
{
    const acl_t acl = ::acl_from_text(text);
    if (!acl)
        return false;
    const bool set = ::acl_set_file(QFile::encodeName(path).constData(), type, acl) == 0;
    ::acl_free(acl);
    return set;
}

// Whether the file system of `folder` keeps access lists beyond a mode (most do; some a test may
// run on do not, and the tests of lists are then not to be had there).
inline bool keepsAccessLists(const QString& folder)
{
    const QString probe = folder + QStringLiteral("/.access-list-probe");
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    const bool kept = setAcl(probe, "u::rw-,u:4004:r--,g::---,m::r--,o::---");
    QFile::remove(probe);
    return kept;
}
