#pragma once
#include <QString>

namespace platform {

// An INI file with the original platform's semantics: sections and keys matched without
// regard to case, the file found in its folder whatever the casing of its name, a missing
// file or key giving the default, writes creating file, section and key, and the file
// opened, read or written and closed at every call (nothing cached).
// Lines that are not "key=value" are ignored. The file is shared with the suite's other
// modules, which read it as Windows-1252: a write replaces or adds only the line of its key and
// leaves every other byte as it was, in the encoding the file already has (UTF-8 only for a file
// that holds UTF-8 text; otherwise, and for a new file, Windows-1252).
class IniFile {
public:
    // `path` is folder + file name; the name is matched case-insensitively in the folder.
    explicit IniFile(const QString& path);

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Throws AppError naming the file when it cannot be written, or when the text has a
    // character that a Windows-1252 file cannot hold.
    void writeString(const QString& section, const QString& key, const QString& value) const;

    // The path actually used: the existing file whatever its casing, else `path` as given.
    QString resolvedPath() const;

private:
    QString path_;
};

}  // namespace platform
