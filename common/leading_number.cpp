/*
 * Reads a number at the start of a text. ReadLeadingNumber drops blanks, tabs and line feeds, then
 * ScanNumber sends text after an "&h" or "&o" prefix to ScanHex or ScanOctal and anything else to
 * ScanDecimal. Each scanner returns a Scan with the reading and how many characters it used.
 * ReadLeadingNumber keeps only the reading, while ReadWholeNumber trims the ends and requires the
 * scan to use the whole text. An overflow is reported as its own kind with value 0, never as a
 * wrapped value.
 */
#include "leading_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace common {
namespace {

// When no number is found, consumed stays 0; ScanNumber relies on that to leave an unused prefix
// uncounted.
struct Scan {
    NumberReading reading;
    std::size_t consumed = 0;  // characters of the text that belong to the number
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for anything that is not a hex digit is what ends ScanHex's loop.
int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

NumberReading Number(double value) { return {NumberReading::Kind::Number, value}; }
NumberReading Overflow() { return {NumberReading::Kind::Overflow, 0.0}; }

// A 16-bit pattern reads as a signed 16-bit value, a wider one as signed 32-bit.
double AsSigned(std::uint32_t bits, bool sixteenBit) {
    // With sixteenBit, 0xFFFF reads as -1 and 0x8000 as -32768.
    if (sixteenBit) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    // 0xFFFFFFFF reads as -1 here.
    return static_cast<std::int32_t>(bits);
}

// After "&h": the width follows the number of digits, not the value.
Scan ScanHex(std::string_view digits) {
    std::size_t count = 0;
    std::uint64_t bits = 0;
    while (count < digits.size() && HexDigitValue(digits[count]) >= 0) {
        // Only the first 16 digits are added up, so the 64-bit sum never wraps; past 8 digits the
        // count alone already means Overflow.
        if (count < 16) bits = bits * 16 + static_cast<std::uint64_t>(HexDigitValue(digits[count]));
        ++count;
    }
    if (count == 0) return {{}, 0};
    // "&h123456789" has nine digits, so it is an Overflow that still consumes all nine.
    if (count > 8) return {Overflow(), count};
    // The width follows the digit count: "FFFF" is -1, but "0FFFF" has five digits and reads as
    // 65535.
    return {Number(AsSigned(static_cast<std::uint32_t>(bits), count <= 4)), count};
}

// After "&o": the width follows the value, as octal digits do not map onto bytes.
Scan ScanOctal(std::string_view digits) {
    std::size_t count = 0;
    std::uint64_t value = 0;
    bool tooWide = false;
    while (count < digits.size() && digits[count] >= '0' && digits[count] <= '7') {
        value = value * 8 + static_cast<std::uint64_t>(digits[count] - '0');
        // Once the value passes 32 bits it is capped, so later digits cannot overflow 64 bits;
        // tooWide remembers that it happened.
        if (value > 0xFFFFFFFFu) tooWide = true, value = 0xFFFFFFFFu;
        ++count;
    }
    if (count == 0) return {{}, 0};
    if (tooWide) return {Overflow(), count};
    // Octal 177777 is 0xFFFF, so it reads as 16-bit -1; octal 200000 is 0x10000, so it reads as
    // 32-bit 65536.
    return {Number(AsSigned(static_cast<std::uint32_t>(value), value <= 0xFFFF)), count};
}

// The decimal exponent of the first significant digit plus the written exponent,
// saturated: positive means the number is huge, negative that it is tiny.
long long Magnitude(std::string_view mantissa, long long exponent) {
    // Traced: "123" gives 3 and "0.001" gives -2 (two zeros after the point come before the 1).
    // Only the sign of the result is used.
    long long leadingPosition = 0;
    bool beforePoint = true;
    bool seenSignificant = false;
    for (char c : mantissa) {
        if (c == '.') {
            beforePoint = false;
            continue;
        }
        if (!IsDigit(c)) continue;
        if (c != '0') seenSignificant = true;
        if (!seenSignificant && !beforePoint) --leadingPosition;
        if (seenSignificant && beforePoint) ++leadingPosition;
    }
    return leadingPosition + exponent;
}

Scan ScanDecimal(std::string_view text) {
    std::size_t i = 0;
    // At most one leading sign is taken, and it is not part of the mantissa.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // A lone sign or a lone "." has no digits, so it is NoNumber with nothing consumed.
    if (digits == 0) return {{}, 0};
    const std::size_t mantissaEnd = i;

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
        const std::size_t exponentDigits = j;
        while (j < text.size() && IsDigit(text[j])) {
            // The exponent is capped at one billion so the long long never overflows; from_chars
            // then reports such a value as out of range.
            exponent = std::min<long long>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
            ++j;
        }
        if (j > exponentDigits) {  // "1e" stops before the letter
            i = j;
            if (negative) exponent = -exponent;
        } else {
            // For "1e" or "1e+", i stays at the mantissa's end, so the letter is not consumed.
            exponent = 0;
        }
    }

    // The text is not empty here, because at least one digit was read.
    const bool negative = text[0] == '-';
    const std::string_view mantissa = text.substr(mantissaStart, mantissaEnd - mantissaStart);
    if (exponent == 0 && mantissa.size() <= 15 && mantissa.find('.') == std::string_view::npos) {
        // A whole number of up to 15 digits is exact as a double: no need to
        // go through the text conversion (most cells and typed values are such).
        double whole = 0;
        for (char c : mantissa) whole = whole * 10 + (c - '0');
        return {Number(negative ? -whole : whole), i};
    }

    // The mantissa is made into a plain literal with an explicit exponent: ".5" with exponent 3
    // becomes "0.5e3", and "5." becomes "5e3".
    std::string literal(mantissa);
    if (literal.back() == '.') literal.pop_back();
    if (literal.front() == '.') literal.insert(literal.begin(), '0');
    literal += 'e' + std::to_string(exponent);

    double value = 0.0;
    // from_chars does not depend on the locale, so the full stop is always the decimal point.
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (Magnitude(mantissa, exponent) > 0) return {Overflow(), i};
        // For example "1e-400": Magnitude is -400, so it reads as 0.
        value = 0.0;  // too small to hold: reads as zero
    } else if (error != std::errc() || end != literal.data() + literal.size() || !std::isfinite(value)) {
        // Any other failure or partial parse is treated as an Overflow, so the caller refuses it.
        return {Overflow(), i};
    }
    return {Number(negative ? -value : value), i};
}

Scan ScanNumber(std::string_view text) {
    // "&h" or "&o" without digits does not fall back to decimal: "&hz" reads as NoNumber.
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'h' || text[1] == 'H') {
            Scan scan = ScanHex(text.substr(2));
            // The two prefix characters count only when digits followed them.
            if (scan.consumed > 0) scan.consumed += 2;
            return scan;
        }
        if (text[1] == 'o' || text[1] == 'O') {
            Scan scan = ScanOctal(text.substr(2));
            if (scan.consumed > 0) scan.consumed += 2;
            return scan;
        }
    }
    return ScanDecimal(text);
}

bool IsIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

NumberReading ReadLeadingNumber(std::string_view text) {
    // Text without blanks is scanned directly, with no copy.
    if (std::none_of(text.begin(), text.end(), IsIgnoredBlank)) return ScanNumber(text).reading;
    // "1 2" is packed into "12" before scanning.
    std::string packed;
    packed.reserve(text.size());
    for (char c : text) {
        if (!IsIgnoredBlank(c)) packed += c;
    }
    return ScanNumber(packed).reading;
}

// An Overflow carries 0 as its value, so it also gives 0 here.
double LeadingNumberOrZero(std::string_view text) { return ReadLeadingNumber(text).value; }

std::optional<double> ReadWholeNumber(std::string_view text) {
    // Only blanks and tabs at the ends are trimmed, not line feeds. Inner blanks stay, so "1 2"
    // consumes 1 of 3 characters and gives none.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    const Scan scan = ScanNumber(text);
    if (scan.reading.kind != NumberReading::Kind::Number || scan.consumed != text.size()) return std::nullopt;
    return scan.reading.value;
}

}  // namespace common
