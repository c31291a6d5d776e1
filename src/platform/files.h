#pragma once
#include <QByteArrayList>
#include <QString>

namespace platform {

// The program folder, with its final separator. Taken from the running executable; tests
// and tools may set it (the settings file and the driver are looked for there).
QString programFolder();
void setProgramFolder(const QString& folder);

// Finds `name` inside `folder` without regard to case. Returns the full path of the
// existing entry, or folder + name when there is none.
QString findFileNoCase(const QString& folder, const QString& name);
bool fileExistsNoCase(const QString& folder, const QString& name);

// The value of an environment variable; empty when it is not set.
QString LeVariavelAmbiente(const QString& name);

// The platform's per-user configuration folder, without a final separator: $XDG_CONFIG_HOME, by
// default $HOME/.config; empty where neither names an absolute folder.
QString userConfigFolder();

// Creates `folder` and its missing parents for this user alone (the other folders are left as they
// are). False when it is not a folder afterwards.
bool makeOwnFolder(const QString& folder);

// The separator this platform's local paths use, as text.
QString localSeparator();

// Whether `bytes`, a name as the system gives it, is text in the system's encoding: a name that
// is not reaches the program as another name.
bool nameIsText(const QByteArray& bytes);

// The name as it was given, its bytes that are no text shown as "\xE7".
QString shownName(const QByteArray& bytes);

// A name on the command line whose bytes are no text in the system's encoding (a Latin-1 "ç"
// under UTF-8) reaches the program with those bytes replaced, that is, as another name. The
// message that refuses the first such value of one of `options`, naming it as given (those bytes
// shown as "\xE7"); empty when there is none.
QString uncarriedName(int argc, char** argv, const QByteArrayList& options);

}  // namespace platform
