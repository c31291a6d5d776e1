#pragma once
// Windows-1252, the suite's character set. Header-only: the driver library uses it too.
#include <array>

namespace platform {

// Bytes 0x80..0x9F; every other byte is its Latin-1 code point. The five bytes Windows leaves
// undefined map to the C1 controls of the same value, as Windows itself does, so every byte
// survives a round trip.
inline constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline constexpr char16_t cp1252ToUnicode(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
}

// The byte of `c`, or -1 when Windows-1252 has no place for it.
inline constexpr int unicodeToCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < int(kCp1252High.size()); ++i) {
        if (kCp1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

}  // namespace platform
