#pragma once
// Test support: another user of a test's year database, with a connection of its own (as the
// module's user, through the driver library next to the program), to hold rows or look on.
#include <QString>
#include <memory>

#include "fbdriver/db_api.h"
#include "platform/platform_names.h"
#include "shell/core/base_dados.h"
#include "support/temp_year_db.h"

inline std::unique_ptr<fbdriver::Connection> outroUsuario(const TempYearDb& db)
{
    fbdriver::ConnectParams p;
    p.database = db.dbPath();
    p.clientLibrary = QString::fromLatin1(platform::kClientLibrary);
    return DriverDoPrograma().connect(p);
}
