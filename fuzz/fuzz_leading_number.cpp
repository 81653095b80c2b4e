// Any text as a number: a finite value, or no number, or an overflow that reads 0.
#include "leading_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const common::NumberReading reading = common::ReadLeadingNumber(text);
    if (!std::isfinite(reading.value)) std::abort();
    if (reading.kind != common::NumberReading::Kind::Number && reading.value != 0.0) std::abort();
    if (const auto whole = common::ReadWholeNumber(text); whole && !std::isfinite(*whole)) std::abort();
    return 0;
}
