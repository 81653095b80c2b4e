/*
 * Describes three Windows code pages and converts between their bytes and Unicode characters. Each
 * page's facts (enum value, number, display name, iconv name) sit in one constant array that
 * FactsOf, CodePageNumbered and CodePages search. The per-byte character tables are read from
 * iconv on the first use of TableOf and kept for the life of the program. Bytes below 0x80 bypass
 * the tables as ASCII. The exchange functions add a fallback so that unassigned bytes still
 * round-trip through the character of the same value.
 */
#include "code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <unordered_map>

namespace common {
namespace {

struct Facts {
    CodePage page;
    int number;
    const char* name;
    const char* iconvName;
};

constexpr std::array<Facts, 3> AllFacts = {{{CodePage::Western, 1252, "Western", "CP1252"},
                                            {CodePage::CentralEuropean, 1250, "Central European", "CP1250"},
                                            {CodePage::Cyrillic, 1251, "Cyrillic", "CP1251"}}};

// Expects a page listed in AllFacts, which holds all three enumerators.
const Facts& FactsOf(CodePage page) {
    return *std::find_if(AllFacts.begin(), AllFacts.end(), [page](const Facts& facts) { return facts.page == page; });
}

// A code page's 256 characters (0 where unassigned) and the way back, read
// from iconv once.
struct Table {
    std::array<char16_t, 256> characters{};
    std::array<bool, 256> assigned{};
    std::unordered_map<char32_t, std::uint8_t> bytes;
};

Table ReadTable(const Facts& facts) {
    const iconv_t convert = iconv_open("UTF-16LE", facts.iconvName);
    // iconv's own failure value.
    if (convert == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
        throw std::runtime_error(std::string("iconv has no ") + facts.iconvName);
    Table table;
    for (int code = 0; code < 256; ++code) {
        char in = static_cast<char>(code);
        std::array<unsigned char, 8> out{};
        char* inPointer = &in;
        auto* outPointer = reinterpret_cast<char*>(out.data());
        std::size_t inLeft = 1;
        std::size_t outLeft = out.size();
        // Calling iconv with null buffers resets the converter's state, so each byte is converted
        // on its own rather than after the previous one.
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
        // Two output bytes make one UTF-16 unit. A byte that fails, or gives more, stays
        // unassigned with character 0.
        if (!converted || out.size() - outLeft != 2) continue;  // unassigned, or more than one character
        // UTF-16LE puts the low byte first, so out {0xAC, 0x20} gives 0x20AC.
        const auto character = static_cast<char16_t>(out[0] | (out[1] << 8));
        table.characters[static_cast<std::size_t>(code)] = character;
        table.assigned[static_cast<std::size_t>(code)] = true;
        // emplace keeps the first entry when two bytes give the same character, so the way back
        // yields the lower byte.
        table.bytes.emplace(character, static_cast<std::uint8_t>(code));
    }
    iconv_close(convert);
    return table;
}

const Table& TableOf(CodePage page) {
    // All three tables are read together the first time any page is looked up, and the exception
    // for a missing iconv code page propagates from here.
    static const std::array<Table, AllFacts.size()> tables = [] {
        std::array<Table, AllFacts.size()> all;
        for (std::size_t i = 0; i < AllFacts.size(); ++i) all[i] = ReadTable(AllFacts[i]);
        return all;
    }();
    // The table's position is the position of the page's facts in AllFacts, found by pointer
    // difference.
    return tables[static_cast<std::size_t>(&FactsOf(page) - AllFacts.data())];
}

}  // namespace

const std::vector<CodePage>& CodePages() {
    static const std::vector<CodePage> pages = [] {
        std::vector<CodePage> all;
        all.reserve(AllFacts.size());
        for (const Facts& facts : AllFacts) all.push_back(facts.page);
        return all;
    }();
    return pages;
}

int CodePageNumber(CodePage page) { return FactsOf(page).number; }

std::string CodePageName(CodePage page) {
    return std::string(FactsOf(page).name) + " (Windows-" + std::to_string(FactsOf(page).number) + ")";
}

std::optional<CodePage> CodePageNumbered(int number) {
    const auto* const found =
        std::find_if(AllFacts.begin(), AllFacts.end(), [number](const Facts& facts) { return facts.number == number; });
    if (found == AllFacts.end()) return std::nullopt;
    return found->page;
}

std::optional<char16_t> CharacterOfByte(std::uint8_t byte, CodePage page) {
    // Every byte below 0x80, control codes included, stands for the character of the same value
    // without consulting iconv's table.
    if (byte < 0x80) return static_cast<char16_t>(byte);
    const Table& table = TableOf(page);
    if (!table.assigned[byte]) return std::nullopt;
    return table.characters[byte];
}

std::optional<std::uint8_t> ByteOfCharacter(char32_t character, CodePage page) {
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    const Table& table = TableOf(page);
    const auto found = table.bytes.find(character);
    if (found == table.bytes.end()) return std::nullopt;
    return found->second;
}

char16_t ExchangeCharacterOf(std::uint8_t byte, CodePage page) {
    return CharacterOfByte(byte, page).value_or(static_cast<char16_t>(byte));
}

std::optional<std::uint8_t> ByteOfExchangeCharacter(char32_t character, CodePage page) {
    // ExchangeCharacterOf writes an unassigned byte as the character of its own value, so a
    // character from 0x80 to 0xFF maps back only where that byte has no letter. For example,
    // U+0081 returns byte 0x81 only in a page where 0x81 is unassigned.
    if (const std::optional<std::uint8_t> byte = ByteOfCharacter(character, page)) return byte;
    const bool unassigned =
        character >= 0x80 && character < 0x100 && !CharacterOfByte(static_cast<std::uint8_t>(character), page);
    if (unassigned) return static_cast<std::uint8_t>(character);
    return std::nullopt;
}

}  // namespace common
