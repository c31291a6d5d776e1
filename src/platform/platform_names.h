#pragma once
// File names that the suite gives in Windows form, in this platform's form.
// Messages that quote one of these quote the name the program looked for.

namespace platform {

inline constexpr const char* kDriverLibrary = "libdbxfb.so";       // "dbxfb.dll"
inline constexpr const char* kClientLibrary = "libfbclient.so.2";  // "fbclient.dll"
inline constexpr const char* kProgramFile = "Quorvel2013";         // "Quorvel2013.exe"

}  // namespace platform
