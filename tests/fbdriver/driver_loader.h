#pragma once
// The driver library as the program reaches it: loaded from a program folder by dlopen.
#include <dlfcn.h>

#include <QFile>
#include <QString>
#include <stdexcept>

#include "fbdriver/db_api.h"
#include "platform/platform_names.h"

inline fbdriver::Driver& loadDriver(const QString& programFolder)
{
    const QString path = programFolder + QLatin1String(platform::kDriverLibrary);
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load the driver: ") + dlerror());
    auto entry = reinterpret_cast<fbdriver::Driver* (*)()>(dlsym(handle, kDbxfbEntryPoint));
    if (!entry)
        throw std::runtime_error("the driver has no entry point");
    return *entry();
}

inline fbdriver::ConnectParams programParams(const QString& database)
{
    fbdriver::ConnectParams params;  // QRTZOLV8, WIN1252, dialect 3, the platform's client library
    params.database = database;
    params.clientLibrary = QString::fromLatin1(platform::kClientLibrary);
    return params;
}
