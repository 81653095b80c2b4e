/*
 * Checks the string-table formats without a window. It covers the binary image that BuildStrImage
 * writes and ParseStrImage reads, the CR-line text form, the byte-to-glyph map the grid shows,
 * byte search with case folding for each code page and with escapes, CSV and PO export and import,
 * and the row-by-row comparison of mods against an original. Most cases run both ways: a list is
 * built into a form and read back to the same StringList. The damaged-input cases check that a
 * refusal's message names the figure that failed. Parameterised suites name each case after its
 * name field, so a failure points straight at it.
 */
#include "byte_glyphs.h"
#include "byte_text.h"
#include "escaped_text.h"
#include "str_format.h"
#include "string_compare.h"
#include "string_csv.h"
#include "string_find.h"
#include "string_po.h"

#include <gtest/gtest.h>
#include <QChar>

#include <optional>
#include <set>
#include <string>
#include <variant>

using namespace string_editor;
using common::ByteOfChar;
using common::GlyphOf;
using common::IsStandIn;

namespace {

// Builds raw test images from byte values. Each int is narrowed to char, so values 128 to 255 land
// as the same byte in the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// A refusal is reported as a non-fatal failure carrying the parser's message. std::get then throws
// std::bad_variant_access, which ends that test as well.
StringList Parse(std::string_view image) {
    auto result = ParseStrImage(image);
    if (auto* error = std::get_if<StrError>(&result)) ADD_FAILURE() << error->message;
    return std::get<StringList>(result);
}

// Unwraps a build that must succeed; a refused list makes std::get throw.
std::string Build(const StringList& list) { return std::get<std::string>(BuildStrImage(list)); }

// One list and the exact image it must produce. The suite also reads that image back, so each case
// checks both directions.
struct ImageCase {
    const char* name;
    StringList list;
    std::string image;
};

class StrImageTest : public testing::TestWithParam<ImageCase> {};

TEST_P(StrImageTest, BuildsAndReadsBack) {
    const ImageCase& c = GetParam();
    EXPECT_EQ(Build(c.list), c.image);
    EXPECT_EQ(Parse(c.image), c.list);
}

// In TwoStrings the data size 13 is two 4-byte offsets plus "AB" and "C" with a terminator each (8
// + 3 + 2). OneEmptyString's 5 is one offset plus one terminator. Empty is a header of zeros and
// nothing else.
INSTANTIATE_TEST_SUITE_P(
    Lists, StrImageTest,
    testing::Values(ImageCase{"TwoStrings", {"AB", "C"}, Bytes({0x0D, 0,    0, 0, 2, 0,    0,    0, 8,    0, 0,
                                                                0,    0x0B, 0, 0, 0, 0x41, 0x42, 0, 0x43, 0})},
                    ImageCase{"Empty", {}, std::string(8, '\0')},
                    ImageCase{"OneEmptyString", {""}, Bytes({5, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0})},
                    ImageCase{"ControlCodesInside",
                              {std::string("a\0b\tc\nd", 7)},
                              Bytes({12, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 'a', 0, 'b', 9, 'c', 10, 'd', 0})}),
    [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

TEST(StrImageTest, ExtraZeroBytesBecomeTrailingCharactersAndSurvive) {
    // "A" with two zero bytes before "B" begins; the reserved fields hold rubbish.
    const std::string image =
        Bytes({0x0D, 0, 0x55, 0x66, 2, 0, 0x77, 0x88, 8, 0, 0x99, 0xAA, 0x0B, 0, 0xBB, 0xCC, 'A', 0, 0, 'B', 0});
    // The first span is 3 bytes ('A' and two zeros). Only the final terminator is dropped, so one
    // zero stays as a trailing character of the string.
    const StringList list = Parse(image);
    EXPECT_EQ(list, (StringList{std::string("A\0", 2), "B"}));
    const std::string rebuilt = Build(list);
    // The string data comes back byte for byte, so the extra zero survives. The header fields that
    // held rubbish are written as zeros, not copied.
    EXPECT_EQ(rebuilt.substr(16), image.substr(16));
    EXPECT_EQ(rebuilt.substr(0, 16), Bytes({0x0D, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0x0B, 0, 0, 0}));
}

TEST(StrImageTest, ZeroAndNegativeSpansGiveEmptyStrings) {
    // offsets 16, 16 (span 0), 18, 16 (span -2 for the one before), data size 20
    const std::string image =
        Bytes({20, 0, 0, 0, 4, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 18, 0, 0, 0, 16, 0, 0, 0, 'x', 'y', 'z', 0});
    // A span is the next offset minus its own, and the last span runs to the data size. So 0 gives
    // "", 2 gives "x" once its terminator is dropped, -2 gives "" rather than a refusal, and 4
    // gives "xyz".
    EXPECT_EQ(Parse(image), (StringList{"", "x", "", "xyz"}));
}

TEST(StrImageTest, SizesAboveThirtyTwoThousandReadUnsigned) {
    // 400 strings of 95 bytes cost 100 bytes each with offset and terminator. With the last one
    // replaced by "last", the data is 399 × 100 + 9 = 39909 bytes, above 32767.
    StringList list(400, std::string(95, 'q'));
    list.back() = "last";
    const std::string image = Build(list);
    // The size's second byte is its high byte, as the TwoStrings image shows. Above 0x7F, a size
    // read as signed 16 bits would turn negative, so the round trip proves it is read unsigned.
    ASSERT_GT(static_cast<unsigned char>(image[1]), 0x7F);
    EXPECT_EQ(Parse(image), list);
}

// Each empty string costs a 4-byte offset and a 1-byte terminator. 13107 × 5 = 65535 is accepted;
// 13108 × 5 = 65540 is refused, with that total in the message.
TEST(StrImageTest, ListTooLargeIsRefusedWithItsSize) {
    EXPECT_TRUE(std::holds_alternative<std::string>(BuildStrImage(StringList(13107, ""))));
    const auto refused = BuildStrImage(StringList(13108, ""));
    ASSERT_TRUE(std::holds_alternative<StrError>(refused));
    EXPECT_NE(std::get<StrError>(refused).message.find("65540 bytes"), std::string::npos);
}

// An image that ParseStrImage must refuse, and a fragment its message must contain.
struct DamagedCase {
    const char* name;
    std::string image;
    std::string says;
};

class DamagedStrTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStrTest, IsReported) {
    const auto result = ParseStrImage(GetParam().image);
    ASSERT_TRUE(std::holds_alternative<StrError>(result));
    EXPECT_NE(std::get<StrError>(result).message.find(GetParam().says), std::string::npos) << std::get<StrError>(result).message;
}

// Each image trips one check: fewer bytes than the 8-byte header, an offset table longer than the
// bytes left, a count taken as 65535 rather than a negative number, a string running past the end,
// and an offset past the end.
INSTANTIATE_TEST_SUITE_P(
    Images, DamagedStrTest,
    testing::Values(DamagedCase{"ShorterThanHeader", Bytes({5, 0, 0}), "3 bytes, too short"},
                    DamagedCase{"TableBeyondEnd", Bytes({0, 0, 0, 0, 3, 0, 0, 0, 12, 0}), "table of 3 strings"},
                    DamagedCase{"CountAllOnes", Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0, 0}), "table of 65535 strings"},
                    DamagedCase{"SpanBeyondEnd", Bytes({40, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 'a', 0}), "string 0 runs"},
                    DamagedCase{"OffsetBeyondEnd", Bytes({0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0, 0}), "string 0"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Every strict prefix of a valid image is refused, even the one missing only the last byte. None
// is taken as a shorter list.
TEST(StrImageTest, EveryTruncationIsReadOrRefused) {
    const std::string image = Build({"Alpha", std::string("B\0\n", 3), "", "Gamma\x01"});
    for (std::size_t length = 0; length < image.size(); ++length) {
        const auto result = ParseStrImage(std::string_view(image).substr(0, length));
        EXPECT_TRUE(std::holds_alternative<StrError>(result)) << length;  // the last terminator is part of its span
    }
}

struct TextCase {
    const char* name;
    std::string text;
    StringList list;
};

class TextFormTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFormTest, Reads) { EXPECT_EQ(ParseTextForm(GetParam().text), GetParam().list); }

// A line ends at CR LF or at a lone CR. A lone LF and a tab stay inside the string, and the final
// line ending adds no empty string after it.
INSTANTIATE_TEST_SUITE_P(Texts, TextFormTest,
                         testing::Values(TextCase{"Empty", "", {}}, TextCase{"CrLfLines", "a\r\nb\r\n", {"a", "b"}},
                                         TextCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
                                         TextCase{"CrAlone", "a\rb", {"a", "b"}},
                                         TextCase{"LfAndTabStay", "a\nb\tc\r\n", {"a\nb\tc"}},
                                         TextCase{"EmptyLineInside", "a\r\n\r\nb\r\n", {"a", "", "b"}}),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Every byte but CR survives a round trip, NUL included. A CR inside a string ends a line on
// reading, so "one\rtwo" comes back as two strings, and "x\r\ny" likewise.
TEST(TextFormTest, RoundTripKeepsAllButCarriageReturns) {
    const StringList list = {"plain", "with\nLF", "with\ttab", "", std::string("nul\0", 4)};
    EXPECT_EQ(ParseTextForm(BuildTextForm(list)), list);
    EXPECT_EQ(BuildTextForm({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(BuildTextForm({}), "");
    EXPECT_EQ(ParseTextForm(BuildTextForm({"one\rtwo", "x\r\ny"})), (StringList{"one", "two", "x", "y"}));
}

// Each byte gets its own printable glyph: at or above 0x20, outside DEL and the C1 range through
// the no-break space, and never the soft hyphen. This lets the grid and the edit box show any
// byte. ByteOfChar maps back from either the glyph or the raw character U+0000 to U+00FF.
TEST(ByteGlyphsTest, EveryCodeHasItsOwnVisibleGlyph) {
    std::set<char16_t> glyphs;
    for (int code = 0; code < 256; ++code) {
        const char16_t glyph = GlyphOf(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(glyph >= 0x20 && (glyph < 0x7F || glyph > 0xA0) && glyph != 0xAD) << code;
        glyphs.insert(glyph);
        EXPECT_EQ(ByteOfChar(glyph), code);
        EXPECT_EQ(ByteOfChar(static_cast<char16_t>(code)), code);  // the raw character too
    }
    // 256 distinct glyphs prove that the map is one-to-one, so no two bytes look alike on screen.
    EXPECT_EQ(glyphs.size(), 256u);
    EXPECT_EQ(GlyphOf(10), u'\u240A');
    // Characters outside both the glyph set and U+0000 to U+00FF have no byte and give nullopt.
    EXPECT_EQ(ByteOfChar(u'\u0142'), std::nullopt);
    EXPECT_EQ(ByteOfChar(u'\u4E00'), std::nullopt);
}

}  // namespace

namespace {

// Without "match case" each code page's capitals match their small letters,
// and nothing else matches another byte.
TEST(FindTest, CaseFoldsTheCodePagesLetterPairs) {
    struct Pair {
        common::CodePage page;
        int capital;
        int small;  // the same as capital: no pair
    };
    // The pairs cover ASCII letters, accented letters, letters outside the usual ranges such as
    // 0x8A/0x9A and 0x9F/0xFF, and code-page pairs in 1250 and 1251. Each page also has a pair
    // whose capital equals its small, meaning no pair.
    const Pair pairs[] = {{common::CodePage::Western, 'A', 'a'},           {common::CodePage::Western, 0xC0, 0xE0},
                          {common::CodePage::Western, 0xD7, 0xD7},         {common::CodePage::Western, 0x8A, 0x9A},
                          {common::CodePage::Western, 0x9F, 0xFF},         {common::CodePage::CentralEuropean, 0xA3, 0xB3},
                          {common::CodePage::CentralEuropean, 0x8A, 0x9A}, {common::CodePage::Cyrillic, 0xC0, 0xE0},
                          {common::CodePage::Cyrillic, 0xA8, 0xB8},        {common::CodePage::Cyrillic, 0x41, 0x61}};
    for (const Pair& pair : pairs) {
        const CaseFolding folding = CaseFoldingOf(pair.page);
        const std::string capital(1, static_cast<char>(pair.capital));
        const std::string small(1, static_cast<char>(pair.small));
        // With the page's folding, the capital finds the small letter. With ExactCase it finds it
        // only when the two are the same byte.
        EXPECT_TRUE(FindBytes(small, capital, folding)) << pair.capital;
        EXPECT_EQ(FindBytes(small, capital, ExactCase()).has_value(), pair.capital == pair.small) << pair.capital;
        // The whole table is checked against Qt's Unicode data. A code folds exactly when its
        // character in that page is upper case, has a distinct lower case, and that lower case has
        // a byte in the same page. The loop depends only on the page, so it reruns once per pair.
        for (int code = 0; code < 256; ++code) {
            const bool folded = folding[static_cast<std::size_t>(code)] != code;
            const std::optional<char16_t> letter = common::CharacterOfByte(static_cast<std::uint8_t>(code), pair.page);
            EXPECT_EQ(folded, letter && QChar(*letter).isUpper() && QChar(*letter).toLower() != QChar(*letter) &&
                                  common::ByteOfCharacter(QChar(*letter).toLower().unicode(), pair.page))
                << code;
        }
    }
}

TEST(FindTest, EscapesStandForAnyByte) {
    struct EscapeCase {
        const char* typed;
        std::optional<std::string> bytes;  // none: refused
    };
    // A case with no bytes must be refused: a trailing backslash, \x with fewer than two hex
    // digits, a non-hex digit, or an unknown letter. Escapes yield raw bytes, so \xff gives 0xFF
    // and \0 a NUL held inside the std::string.
    const EscapeCase cases[] = {
        {"plain", "plain"},        {R"(a\nb\tc\rd)", "a\nb\tc\rd"}, {"\\0", std::string(1, '\0')}, {"\\\\", "\\"},
        {"\\x41\\xff", "A\xFF"},   {"end\\x0a", "end\n"},           {"end\\", std::nullopt},       {"end\\x", std::nullopt},
        {"end\\x4", std::nullopt}, {"\\xG1", std::nullopt},         {"\\q", std::nullopt}};
    for (const EscapeCase& c : cases) {
        const auto read = common::ReadEscapes(c.typed);
        if (c.bytes) {
            EXPECT_EQ(std::get<std::string>(read), *c.bytes) << c.typed;
        } else {
            EXPECT_TRUE(std::holds_alternative<common::TextError>(read)) << c.typed;
        }
    }
}

TEST(FindTest, RowsAfterTheCurrentOneComeFirstAndTheSearchGoesRound) {
    const StringList strings = {"tank", "ship", "Tank gun", "flak"};
    struct RowCase {
        int current;
        FindDirection direction;
        int row;
        bool wrapped;
    };
    // Search starts at the row after the current one and goes round, the current row last; wrapped
    // says it passed the end or the start. "TANK" folds to match rows 0 and 2. From 2, Next tries
    // 3 and wraps to 0; from 0, Previous wraps through 3 to 2. A current row of -1 starts at the
    // first row for Next and the last for Previous, without counting as a wrap.
    const RowCase cases[] = {{0, FindDirection::Next, 2, false},     {2, FindDirection::Next, 0, true},
                             {-1, FindDirection::Next, 0, false},    {0, FindDirection::Previous, 2, true},
                             {3, FindDirection::Previous, 2, false}, {-1, FindDirection::Previous, 2, false}};
    for (const RowCase& c : cases) {
        const std::optional<FoundRow> found =
            FindRow(strings, "TANK", c.current, c.direction, CaseFoldingOf(common::CodePage::Western));
        ASSERT_TRUE(found) << c.current;
        EXPECT_EQ(found->row, c.row) << c.current;
        EXPECT_EQ(found->wrapped, c.wrapped) << c.current;
    }
    EXPECT_EQ(FindRow(strings, "gun", 2, FindDirection::Next, ExactCase())->row, 2);  // the current row last
    // Exact case finds "TANK" nowhere, not even in the current row, so no row comes back.
    EXPECT_FALSE(FindRow(strings, "TANK", 0, FindDirection::Next, ExactCase()));
    // position is the byte offset of the match inside the found row.
    EXPECT_EQ(FindRow(strings, "flak", 0, FindDirection::Next, ExactCase())->position, 0u);
}

TEST(FindTest, StandInsAreTheCodesWithoutALetterOfTheirOwn) {
    const std::set<int> unassigned = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int code = 0; code < 256; ++code) {
        // IsStandIn holds for 40 codes: the 32 C0 controls, DEL, the five codes the test calls
        // unassigned, the no-break space and the soft hyphen.
        const bool expected = code < 32 || code == 127 || unassigned.contains(code) || code == 0xA0 || code == 0xAD;
        EXPECT_EQ(IsStandIn(static_cast<std::uint8_t>(code)), expected) << code;
    }
}

// Every code is written as its Windows-1252 character or as an escape, and
// reads back as itself, with or without a byte-order mark, in LF or CR LF lines.
TEST(StringCsvTest, EveryCodeIsACharacterOrAnEscapeAndComesBack) {
    const std::set<int> unassigned = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    std::string all;
    for (int code = 0; code < 256; ++code) {
        // EscapedText escapes C0 controls, DEL, the backslash itself and the five unassigned
        // codes. Every other byte is written as its code-page character in UTF-8.
        const std::string text = common::EscapedText(std::string(1, static_cast<char>(code)));
        const bool escaped = code < 32 || code == 127 || code == '\\' || unassigned.contains(code);
        EXPECT_EQ(text.starts_with('\\'), escaped) << code;
        all += static_cast<char>(code);
    }
    // CR becomes the two-character escape, while bytes 0x80 and 0xE9 grow into multi-byte UTF-8
    // sequences.
    EXPECT_EQ(common::EscapedText("\r\x80\xE9"), "\\r\xE2\x82\xAC\xC3\xA9");
    const StringList list = {all, "", "a,\"b\"\n", "007", "=1+2"};
    const std::string csv = BuildStringsCsv(list);
    // Rows are numbered from 1 and every text field is quoted, so a spreadsheet keeps "007" and
    // "=1+2" as text instead of a number or a formula.
    EXPECT_NE(csv.find("\n4,\"007\"\n5,\"=1+2\"\n"), std::string::npos) << "text stays text in a spreadsheet";
    std::string crlf;
    // Every LF here is a line end, because bytes below 32 inside strings are written as escapes.
    // Turning each LF into CR LF therefore changes only the line endings.
    for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // All four files must give the same list: the reader skips a UTF-8 byte-order mark and takes
    // LF or CR LF.
    for (const std::string& file : {csv, "\xEF\xBB\xBF" + csv, crlf, "\xEF\xBB\xBF" + crlf}) {
        const auto back = ParseStringsCsv(file);
        ASSERT_TRUE(std::holds_alternative<ImportedStrings>(back)) << std::get<CsvImportError>(back).message;
        EXPECT_EQ(std::get<ImportedStrings>(back).strings, list);
    }
}

// Lines as spreadsheets write them: each taken with its exact text or refused
// with its line.
TEST(StringCsvTest, TakesSpreadsheetLinesExactlyOrRefusesThem) {
    struct Case {
        const char* name;
        std::string csv;
        std::optional<StringList> strings;  // none: refused
        const char* says = "";
    };
    const Case cases[] = {
        {"QuotedNumberLikeText", "row,text\n1,\"007\"\n2,\"1.234\"\n", StringList{"007", "1.234"}},
        {"SemicolonsBomCrLf", "\xEF\xBB\xBFrow;text\r\n2;b\r\n1;a\r\n", StringList{"a", "b"}},
        {"PaddingAndSeparatorLines", "row,text,,\n1,a,,\n,,,\n2,b,,\n", StringList{"a", "b"}},
        {"Windows1252", "row,text\n1,caf\xE9 \x80\n", StringList{"caf\xE9 \x80"}},
        {"MoreFieldsThanTheHeader", "row,text\n1,Hello, world\n", std::nullopt,
         "line 2 holds \" world\" in column 3, past the header's last column"},
        {"FewerFields", "row,text,note\n1,a,x\n2\n", std::nullopt, "line 3 has 1 fields, but the header has 3"},
        {"RepeatedHeader", "row,text,text\n1,a,b\n", std::nullopt, "the header names the column \"text\" twice"},
        {"QuoteInsideAField", "row,text\n1,say \"hi\"\n", std::nullopt,
         "line 2, column 7: a quote inside a field that does not start with one"},
        {"RowNumberAFraction", "row,text\n1.0,a\n", std::nullopt, R"(column "row": "1.0" is not a row number)"},
        {"NotWindows1252", "row,text\n1,\x81\n", std::nullopt,
         "line 2, column 3 holds the byte 129, which is neither UTF-8 nor a letter"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseStringsCsv(c.csv);
        if (c.strings) {
            ASSERT_TRUE(std::holds_alternative<ImportedStrings>(parsed))
                << c.name << ": " << std::get<CsvImportError>(parsed).message;
            EXPECT_EQ(std::get<ImportedStrings>(parsed).strings, *c.strings) << c.name;
            // readAsCodePage is set only where the bytes are not valid UTF-8 and were taken as
            // Windows-1252. Every other case is UTF-8 or plain ASCII.
            EXPECT_EQ(std::get<ImportedStrings>(parsed).readAsCodePage, std::string(c.name) == "Windows1252") << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<CsvImportError>(parsed)) << c.name;
            EXPECT_NE(std::get<CsvImportError>(parsed).message.find(c.says), std::string::npos)
                << c.name << ": " << std::get<CsvImportError>(parsed).message;
        }
    }
}

// Every byte but NUL and EOT (which a PO file cannot hold) goes out as a
// letter of the code page or an escape and comes back, under each code page.
TEST(StringPoTest, EveryByteComesBackUnderEachCodePage) {
    std::string all;
    for (int code = 1; code < 256; ++code) {
        // Byte 4 is left out along with NUL. That makes bytes 3 and 5 neighbours, so the template
        // must hold \001\002\003\005 as one run of octal escapes.
        if (code != 4) all += static_cast<char>(code);
    }
    const StringList list = {all, "", "two\nlines\n", R"("quoted" \ back)"};
    // Under each page, characters the page has go out as letters and the rest as escapes, and
    // reading back under the same page gives the same bytes. A template leaves every msgstr empty,
    // so all rows count as untranslated.
    for (const common::CodePage page : common::CodePages()) {
        const auto po = BuildPoTemplate(list, {"PNAMES.STR", "test 1"}, page);
        ASSERT_TRUE(std::holds_alternative<std::string>(po)) << std::get<PoRefusal>(po).message;
        EXPECT_NE(std::get<std::string>(po).find("\\001\\002\\003\\005"), std::string::npos) << "octal escapes";
        const auto back = ParsePo(std::get<std::string>(po), page);
        ASSERT_TRUE(std::holds_alternative<ImportedPo>(back)) << std::get<PoRefusal>(back).message;
        EXPECT_EQ(std::get<ImportedPo>(back).strings, list) << common::CodePageNumber(page);
        EXPECT_EQ(std::get<ImportedPo>(back).untranslated, list.size());
    }
}

// Row by row across mods of a table: a table that ends early leaves the rows
// past its end alone, and one line says so; rows two mods change differently
// conflict.
TEST(StringCompareTest, RowsAreTakenLeftAloneOrInConflict) {
    struct Case {
        const char* name;
        std::vector<StringList> mods;
        std::vector<std::pair<std::size_t, common::Status>> found;  // row, status
        StringList merged;
    };
    using enum common::Status;
    const StringList original = {"a", "b", "c"};
    // A Shorter entry marks where a mod ends before the original, listed once at its first missing
    // row. Those rows keep the original. RuleResolution(…, true) settles the conflict, and here
    // the merge takes the second mod's "Y". An added row that two mods add alike is Added, not a
    // conflict.
    const Case cases[] = {
        {"SameChange", {{"a", "X", "c"}, {"a", "X", "c"}}, {{1, SameChange}}, {"a", "X", "c"}},
        {"Conflict", {{"a", "X", "c"}, {"a", "Y", "c"}}, {{1, Conflict}}, {"a", "Y", "c"}},
        {"EndsEarly", {{"a", "b"}, {"a", "b", "c"}}, {{2, Shorter}}, {"a", "b", "c"}},
        {"EndsEarlyBesideAChange", {{"a"}, {"a", "b", "Z"}}, {{1, Shorter}, {2, Changed}}, {"a", "b", "Z"}},
        {"EndsEarlyBeforeAnAddedRow", {{"a", "b"}, {"a", "b", "c", "d"}}, {{2, Shorter}, {3, Added}}, {"a", "b", "c", "d"}},
        {"AddedByTwoAlike", {{"a", "b", "c", "d"}, {"a", "b", "c", "d"}}, {{3, Added}}, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        std::vector<const StringList*> mods;
        // CompareLists takes the mods by pointer. The pointers stay valid because c.mods lives in
        // the cases array for the whole loop.
        for (const StringList& mod : c.mods) mods.push_back(&mod);
        const std::vector<common::Difference> differences = common::CompareLists(original, mods);
        std::vector<std::pair<std::size_t, common::Status>> found;
        std::vector<common::Resolution> resolutions;
        for (const auto& each : differences) {
            // place.index counts rows from 0, unlike the 1-based rows in messages.
            found.emplace_back(each.place.index, each.status);
            resolutions.push_back(common::RuleResolution(each, true));
        }
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(common::MergedList(original, differences, resolutions), c.merged) << c.name;
    }
}

// What a PO file cannot hold is refused with its rows; what cannot be read
// back exactly is refused with the entry's line.
TEST(StringPoTest, RefusesWithRowsAndLines) {
    const PoHeader header{"PNAMES.STR", "test 1"};
    const auto refusal = [](const auto& result) { return std::get<PoRefusal>(result).message; };
    // Rows in messages count from 1: row 2 holds a NUL and row 3 byte 4. Both are named in one
    // refusal rather than one at a time.
    EXPECT_EQ(refusal(BuildPoTemplate({"a", std::string("b\0c", 3), "d\x04"}, header, common::CodePage::Western)),
              "rows 2 and 3 hold a NUL byte or byte 4, which a PO file cannot hold; a CSV file can");
    // A translation must have exactly as many rows as its original, because entries are paired by
    // position.
    EXPECT_EQ(refusal(BuildPoTranslation({"a", "b"}, {"a"}, header, common::CodePage::Western)),
              "the original has 2 rows and the translation 1: a PO file pairs them row by row");
    EXPECT_NE(
        refusal(BuildPoTranslation({"a\n", "b"}, {"x", "b"}, header, common::CodePage::Western)).find("row 1 begins or ends"),
        std::string::npos);
    // Empty translations of non-empty originals are refused rather than written out as
    // untranslated entries.
    EXPECT_NE(refusal(BuildPoTranslation({"a", "b", "c"}, {"A", "", ""}, header, common::CodePage::Western))
                  .find("rows 2 and 3 are empty in the translation but not in the original"),
              std::string::npos);

    const std::string head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    struct Case {
        const char* name;
        std::string po;
        const char* says;
    };
    // HugeRowCount shows the missing rows given as one range, not listed one by one. Latin1 shows
    // that only a UTF-8 charset is read.
    const Case cases[] = {
        {"NoRowNumber", head + "msgid \"a\"\nmsgstr \"\"\n", "the entry at line 4 has no msgctxt"},
        {"Repeated", head + "msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgctxt \"1\"\nmsgid \"b\"\nmsgstr \"\"\n",
         "the entry at line 8 has row 1, as has the entry at line 4"},
        {"Missing", head + "msgctxt \"2\"\nmsgid \"a\"\nmsgstr \"\"\n", "no entry has row 1, though the file has rows after it"},
        {"Plural", head + "msgctxt \"1\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n",
         "the entry at line 4 has plural forms"},
        {"NoCode", head + "msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"\xC5\x81\"\n",
         "the character \"\xC5\x81\" at character 1 has no code in Western"},
        {"GlyphOfAByte", head + "msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"x\xE2\x90\x80\"\n",
         "the entry at line 4: the character \"\xE2\x90\x80\" at character 2 is how lunvarre's grid shows byte 0, not that byte"},
        {"NoEntry", "", "it holds no entry of a row, so it gives no list"},
        {"LastRowsLost", "msgid \"\"\nmsgstr \"X-Row-Count: 3\\n\"\n\nmsgctxt \"1\"\nmsgid \"a\"\nmsgstr \"\"\n",
         "its header names 3 rows (X-Row-Count:), but rows 2 and 3 have no entry"},
        {"HugeRowCount", "msgid \"\"\nmsgstr \"X-Row-Count: 999999999\\n\"\n\nmsgctxt \"1\"\nmsgid \"a\"\nmsgstr \"\"\n",
         "but rows 2 to 999999999 have no entry"},
        {"Latin1", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", "gives the charset ISO-8859-1"},
        {"Syntax", head + "msgctxt \"1\"\nmsgid \"a\nmsgstr \"\"\n", "line 5: a string must stand in double quotes"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParsePo(c.po, common::CodePage::Western);
        ASSERT_TRUE(std::holds_alternative<PoRefusal>(parsed)) << c.name;
        EXPECT_NE(refusal(parsed).find(c.says), std::string::npos) << c.name << ": " << refusal(parsed);
    }

    // Fuzzy and untranslated entries give their originals; obsolete ones are left out.
    const auto taken =
        ParsePo(head +
                    "msgctxt \"2\"\nmsgid \"b\"\nmsgstr \"B\"\n\n#, fuzzy\nmsgctxt \"1\"\nmsgid \"a\"\nmsgstr \"A\"\n\n"
                    "msgctxt \"3\"\nmsgid \"c\"\nmsgstr \"\"\n\n#~ msgctxt \"4\"\n#~ msgid \"d\"\n#~ msgstr \"D\"\n",
                common::CodePage::Western);
    ASSERT_TRUE(std::holds_alternative<ImportedPo>(taken)) << refusal(taken);
    const auto& po = std::get<ImportedPo>(taken);
    // Row 2 stands first in the file but lands second, since entries are placed by their msgctxt
    // row. The fuzzy row 1 and the empty row 3 give their msgids, and the obsolete row 4 adds no
    // row.
    EXPECT_EQ(po.strings, (StringList{"a", "B", "c"}));
    EXPECT_EQ(std::vector<std::size_t>({po.translated, po.untranslated, po.fuzzy}), std::vector<std::size_t>({1, 1, 1}));

    // Against its original: a row whose original changed (a row inserted since) keeps the original.
    const std::string translated =
        std::get<std::string>(BuildPoTranslation({"a", "b", "c"}, {"A", "B", "C"}, header, common::CodePage::Western));
    // Read against newer, row 1's msgid "a" still matches and takes "A". Rows 2 and 3 have msgids
    // that no longer match their rows, and row 4 has no entry. So zero-based rows 1 to 3 keep
    // newer's strings and are listed as stale.
    const StringList newer = {"a", "new", "b", "c"};
    const auto stale = ParsePo(translated, common::CodePage::Western, &newer);
    ASSERT_TRUE(std::holds_alternative<ImportedPo>(stale)) << refusal(stale);
    EXPECT_EQ(std::get<ImportedPo>(stale).strings, (StringList{"A", "new", "b", "c"}));
    EXPECT_EQ(std::get<ImportedPo>(stale).stale, (std::vector<std::size_t>{1, 2, 3}));
    const StringList other = {"x", "y", "z"};
    // When no msgid matches its row, the whole file is refused, and notTheOriginal tells the
    // caller that this is the reason.
    const auto notOriginal = ParsePo(translated, common::CodePage::Western, &other);
    ASSERT_TRUE(std::holds_alternative<PoRefusal>(notOriginal));
    EXPECT_TRUE(std::get<PoRefusal>(notOriginal).notTheOriginal);
}

}  // namespace
