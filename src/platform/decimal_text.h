#pragma once
#include <cstdint>

namespace platform {

// A double taken to 18 significant decimal digits (nearest), then cut after `decimals`
// decimals with halves rounded away from zero: the way the suite writes an amount as text
// and reads it back. Amounts and their printed form share this one rule.
struct DecimalText {
    bool negative = false;      // false when the rounded value is zero
    bool representable = true;  // false: not finite, or more than 18 integer digits
    int decimals = 0;           // digits after the decimal point held in `digits`
    int length = 0;             // digits used; 0 means the value rounded to zero
    char digits[40] = {};       // round(|value| * 10^decimals), no leading zeros
};

// `decimals` is taken in 0..18.
DecimalText toDecimalText(double value, int decimals);

// The rounded value read back as a double; the value unchanged when not representable.
double roundDecimal(double value, int decimals);

}  // namespace platform
