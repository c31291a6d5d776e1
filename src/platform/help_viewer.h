#pragma once
#include <QString>

namespace platform {

// Opens the compiled help file `path` at `topic` (such as "::/zolv8.htm") in the desktop's
// viewer for that kind of file, without waiting for it. Viewers that take a page are given
// the topic; the desktop's generic opener shows the file's start page. False when the file
// is missing or the machine has no viewer for it.
bool openHelpFile(const QString& path, const QString& topic);

// Opens `address` (such as "https://...") in the desktop's application for its scheme, without
// waiting for it. False when the address is no URL or the machine has no such application.
bool openWebAddress(const QString& address);

}  // namespace platform
