#pragma once
// The one way all three tools read a number out of a user's or a file's text.

#include <optional>
#include <string_view>

namespace common {

// Outcome of reading a number. A reading that would overflow (nine or more hex
// digits, an octal value beyond 32 bits, a decimal beyond the double range) is
// kept apart so that a caller can refuse it instead of storing a wrapped value.
struct NumberReading {
    enum class Kind { Number, NoNumber, Overflow };
    Kind kind = Kind::NoNumber;
    double value = 0.0;  // 0 unless kind is Number; always finite

    [[nodiscard]] bool IsUsable() const { return kind != Kind::Overflow; }
};

// Reads the number at the start of text:
//  - blanks, tabs and line feeds anywhere in the text are ignored ("1 2" is 12);
//  - "&h" with one to four hex digits is a signed 16-bit value (FFFF is -1), with
//    five to eight a signed 32-bit value; "&o" is octal, signed 16-bit up to
//    177777 and signed 32-bit beyond;
//  - otherwise sign, digits, a full-stop fraction and an E exponent are read as far
//    as they fit, whatever the locale;
//  - text with no leading number reads as NoNumber with value 0.
[[nodiscard]] NumberReading ReadLeadingNumber(std::string_view text);

// The value of ReadLeadingNumber, 0 for no number and for an overflow.
[[nodiscard]] double LeadingNumberOrZero(std::string_view text);

// Reads text that must be a number as a whole: blanks and tabs around it are
// allowed, nothing else. Empty when the text is not such a number or overflows.
[[nodiscard]] std::optional<double> ReadWholeNumber(std::string_view text);

}  // namespace common
