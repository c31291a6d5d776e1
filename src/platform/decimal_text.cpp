/*
 * Turns a double into the decimal digits of |value|·10^decimals, rounded half away from zero, plus
 * flags for sign and for values it cannot hold. to_chars first gives 18 correctly rounded
 * significant digits. These are cut after the requested decimals and carried up when the next
 * digit is 5 or more. roundDecimal reads that text back as the nearest double.
 */
#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int kSignificant = 18;

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > kSignificant ? kSignificant : decimals);
}

}  // namespace

DecimalText toDecimalText(double value, int decimals)
{
    DecimalText out;
    out.decimals = clampDecimals(decimals);
    if (!std::isfinite(value)) {
        out.representable = false;
        out.negative = value < 0;
        return out;
    }
    if (value == 0)
        return out;

    // "d.ddddddddddddddddde±xx": exact, correctly rounded, independent of the locale.
    char buf[48];
    // Precision 17 gives 18 significant digits laid out as digit, '.', 17 digits, 'e', then sign
    // and exponent. sig takes the 18 digits. The exponent starts at index 20, and a '+' there is
    // skipped because from_chars does not accept it.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kSignificant - 1);
    char sig[kSignificant];
    sig[0] = buf[0];
    std::memcpy(sig + 1, buf + 2, kSignificant - 1);
    int exponent = 0;
    std::from_chars(buf + kSignificant + 2 + (buf[kSignificant + 2] == '+' ? 1 : 0), res.ptr,
                    exponent);

    // Example: 1234.5 has exponent 3, so 4 integer digits. 0.004 has exponent -3, so -2.
    const int integerDigits = exponent + 1;
    if (integerDigits > kSignificant) {
        out.representable = false;
        out.negative = value < 0;
        return out;
    }

    // Digits of |value| * 10^decimals that survive the cut, then the half-up carry.
    const int keep = integerDigits + out.decimals;
    char work[48];
    int n = 0;
    bool roundUp = false;
    // Every significant digit survives, and zeros fill the remaining places, so there is nothing
    // to round.
    if (keep >= kSignificant) {
        std::memcpy(work, sig, kSignificant);
        n = kSignificant;
        while (n < keep)
            work[n++] = '0';
    } else if (keep >= 0) {
        std::memcpy(work, sig, keep);
        n = keep;
        // With keep 0 only the first digit decides: 0.009 with 2 decimals rounds up to "1" (0.01),
        // while 0.004 gives zero.
        roundUp = sig[keep] >= '5';
    }
    // The carry turns trailing 9s into 0s. If every digit was 9, a leading '1' is added: "999"
    // becomes "1000".
    if (roundUp) {
        int i = n - 1;
        while (i >= 0 && work[i] == '9')
            work[i--] = '0';
        if (i >= 0) {
            ++work[i];
        } else {
            std::memmove(work + 1, work, n);
            work[0] = '1';
            ++n;
        }
    }
    int first = 0;
    while (first < n && work[first] == '0')
        ++first;
    out.length = n - first;
    std::memcpy(out.digits, work + first, out.length);
    out.negative = out.length > 0 && value < 0;
    return out;
}

double roundDecimal(double value, int decimals)
{
    const DecimalText text = toDecimalText(value, decimals);
    if (!text.representable)
        return value;
    if (text.length == 0)
        return 0.0;
    double magnitude;
    if (text.length <= 15) {
        // Both operands exact: IEEE division gives the double nearest to the decimal text.
        std::uint64_t n = 0;
        for (int i = 0; i < text.length; ++i)
            n = n * 10 + std::uint64_t(text.digits[i] - '0');
        // Example: "123450" with 2 decimals gives 123450 / 100 = 1234.5.
        magnitude = double(n) / kPow10[text.decimals];
    } else {
        // Longer texts are parsed as "<digits>e-<decimals>", e.g. "1234567890123456e-3". The
        // exponent takes one or two digits because decimals is at most 18.
        char buf[64];
        std::memcpy(buf, text.digits, text.length);
        int len = text.length;
        buf[len++] = 'e';
        buf[len++] = '-';
        if (text.decimals >= 10)
            buf[len++] = char('0' + text.decimals / 10);
        buf[len++] = char('0' + text.decimals % 10);
        std::from_chars(buf, buf + len, magnitude);
    }
    return text.negative ? -magnitude : magnitude;
}

}  // namespace platform
