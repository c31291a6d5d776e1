#pragma once
// Writing files whole: the reports' exports, the settings file, the snapshot files and the sample
// maker all replace a file the same way.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app_error.h"

class QByteArray;
class QFile;

namespace platform {

// "Não foi possível gravar o arquivo "X": why": a folder that is not there is named, a folder in
// the file's place said, anything else is `reason` (the system's).
AppError cannotWrite(const QString& path, const QString& reason);

// The file that writing `path` replaces: the end of its chain of links (the links stay links), or
// `path` itself. Refuses, with cannotWrite's message, what must not be replaced: a name the
// system cannot carry, a loop of links, a folder, a device or pipe, a read-only file (no write
// permission at all, as a file manager shows it, or none for this user), a file in a folder that
// does not let this user write, a link to a name that is no text in the system's encoding, a link
// that another user made in a sticky folder that everyone may write.
QString fileToReplace(const QString& path);

// The same for the files of one write (the pages of a set), which also refuses two of them that
// end at one file, and a set in a folder that cannot be locked (see FileSet).
QStringList filesToReplace(const QStringList& paths);

// Gives the file `file`, about to replace `older`, who may open `older`, as the set's files take
// it (see FileSet), for a file that a writer of its own has made; nothing where `older` is not
// there. Throws where it cannot be given, and where `older` is another user's in a sticky folder,
// which only its owner may replace.
void takeWhoMayOpen(const QString& file, const QString& older);

// The files of one write (one, or one per page of a report), each written whole beside the file it
// replaces (see fileToReplace) under a temporary name and put in place only when every one is
// written and on the disk: on any failure the older files stay as they were and nothing of the
// new ones is left. While a set is put in place its folder is locked, so that two writers to one
// target take turns and each leaves a whole set; and each name holds a whole file at every moment,
// its older one or its new one, even when the process is killed midway.
// Who may open a file that replaces another is who could open that one, from before its first
// byte to the end (temporaries, scratch files and kept copies alike): its owner and group where
// this user may give them (the superuser both, a member of its group the group), its access list
// and mode; a group that cannot be kept gets no more than the older file gave everyone, an owner
// that cannot be kept is named in the list with what he had, and where the file system keeps no
// lists the mode is the whole access. What cannot be given refuses the write, unless the new file
// already stands as the older one did (a mount that fixes owner, group and mode). A file where none
// was is made as any new file there.
class FileSet {
public:
    FileSet() = default;
    ~FileSet();  // removes what was not put in place
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    void write(const QString& target, const QByteArray& data);
    // For a writer that writes its file itself: a new, empty file beside `target` to write in
    // place (truncated, never made anew, so that it keeps who may open it); written() then puts
    // what it wrote on the disk.
    QString temporaryFor(const QString& target);
    void written(const QString& target);
    // A file of its own beside `target`'s temporary for such a writer's scratch work, readable by
    // this user only and removed with the set's temporaries.
    QString scratchFor(const QString& target);
    // Every file in place, the older ones replaced; returns the targets in the order written.
    QStringList commit();

private:
    struct Entry {
        QString target;
        std::filesystem::path real;  // the file replaced: the end of the target's links
        std::filesystem::path temporary;
    };
    std::unique_ptr<QFile> create(const QString& target);
    const Entry& entryOf(const QString& target) const;
    std::vector<Entry> entries_;
    std::vector<std::filesystem::path> scratch_;
};

}  // namespace platform
