#pragma once
#include <QString>

// The suite's settings file and the folders derived from it. Free functions without state:
// the settings file is read at every call.

// The folder of the settings file `fileName`, ending with a separator: the program folder, or
// the user's own copy of the file when the suite runs on a terminal server, under APPDATA or,
// where that is not set, the platform's per-user configuration folder.
QString DiretorioIni(const QString& fileName);

// The folder for a path code ("D" the year's data, "B" the database folder in the form the
// database client expects, ...). May create the folder; throws platform::AppError when a
// folder cannot be created or a year is not an integer.
QString RetornaCaminho(const QString& code);

QString LeVariavelAmbiente(const QString& name);

// The settings file: DiretorioIni("ZOLV.INI") + "Zolv.ini".
QString LeIni(const QString& section, const QString& key, const QString& def);
void GravaIni(const QString& section, const QString& key, const QString& value);
