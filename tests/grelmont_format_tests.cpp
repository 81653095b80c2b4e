/*
 * Exercises the target model record code with GoogleTest. It covers turning typed field text into
 * per-byte cells and back, converting cells to bytes, and building a file head that a save either
 * returns or refuses with a message. It also covers splitting bit groups, units texts, type-list
 * parsing, CSV export and import against a table of record files, and merging record bytes three
 * ways and across mods. Most cases are table-driven parameterized tests named by each case's name
 * field. Rows start from ZeroRow, so any cell a case does not set compares as "0". The merge tests
 * draw records from fixed-seed generators, so every run checks the same 2000 rounds in each test.
 */
#include "record_layout.h"
#include "record_merge.h"
#include "record_table.h"
#include "type_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>
#include <vector>

using namespace target_model;

namespace {

// The tests pass only columns where a field begins, because the pointer from FieldAtColumn is
// dereferenced without a check.
const RecordField& FieldAt(int column) { return *FieldAtColumn(column); }

// Every cell starts as "0", so a case sets only the cells of the field under test and every other
// cell stays known.
RecordRow ZeroRow() {
    RecordRow row;
    row.fill("0");
    return row;
}

// Copies count cells starting at first; first plus count must stay within the row.
std::vector<std::string> Cells(const RecordRow& row, int first, int count) {
    return {row.begin() + first, row.begin() + first + count};
}

// Cells lists the expected texts from the field's first column onward, low byte first: "300" is
// 1*256 + 44, so it becomes {"44","1"}.
struct WriteBackCase {
    const char* name;
    int column;  // first column of the field
    std::string text;
    std::vector<std::string> cells;
};

class WriteBackTest : public testing::TestWithParam<WriteBackCase> {};

TEST_P(WriteBackTest, PutsCells) {
    const WriteBackCase& c = GetParam();
    RecordRow row = ZeroRow();
    WriteBackField(row, FieldAt(c.column), c.text);
    // Only the field's own cells are compared, as many as the case lists.
    EXPECT_EQ(Cells(row, c.column, static_cast<int>(c.cells.size())), c.cells);
}

// A word at column 12 rounds 2.7 down to 2, keeps the digits before trailing letters, drops inner
// blanks and takes exponents and &h hex (1E3 = 1000 = 3*256 + 232; &h100 = 256 gives {"0","1"}). A
// long rounds 2.7 to 3, rounds halves to even and stores -1 as four 255s, while a byte field keeps
// the typed text as is. Out-of-range words and longs are split without wrapping (65536 gives
// {"0","256"}) or copied into every cell, so a later save refuses them.
INSTANTIATE_TEST_SUITE_P(
    Fields, WriteBackTest,
    testing::Values(
        WriteBackCase{"WordEmptyIsZero", 12, "", {"0", "0"}}, WriteBackCase{"LongEmptyIsZero", 22, "", {"0", "0", "0", "0"}},
        WriteBackCase{"WordTrailingLetters", 12, "12abc", {"12", "0"}}, WriteBackCase{"WordBlankInside", 12, "1 2", {"12", "0"}},
        WriteBackCase{"WordExponent", 12, "1E3", {"232", "3"}}, WriteBackCase{"WordHex", 12, "&h100", {"0", "1"}},
        WriteBackCase{"WordRoundsDown", 12, "2.7", {"2", "0"}}, WriteBackCase{"WordHighest", 2, "65535", {"255", "255"}},
        WriteBackCase{"Word300", 12, "300", {"44", "1"}}, WriteBackCase{"LongRoundsToNearest", 22, "2.7", {"3", "0", "0", "0"}},
        WriteBackCase{"LongHalfToEvenDown", 22, "2.5", {"2", "0", "0", "0"}},
        WriteBackCase{"LongHalfToEvenUp", 22, "3.5", {"4", "0", "0", "0"}},
        WriteBackCase{"LongTrailingLetters", 22, "12abc", {"12", "0", "0", "0"}},
        WriteBackCase{"LongBlankInside", 22, "1 2", {"12", "0", "0", "0"}},
        WriteBackCase{"LongExponent", 22, "1E3", {"232", "3", "0", "0"}},
        WriteBackCase{"LongHex", 22, "&h100", {"0", "1", "0", "0"}},
        WriteBackCase{"LongMinusOne", 22, "-1", {"255", "255", "255", "255"}},
        WriteBackCase{"LongHundredThousand", 22, "100000", {"160", "134", "1", "0"}},
        WriteBackCase{"LongHighest", 26, "2147483647", {"255", "255", "255", "127"}},
        WriteBackCase{"LongLowest", 26, "-2147483648", {"0", "0", "0", "128"}},
        WriteBackCase{"ByteTakesTextAsTyped", 4, " abc ", {" abc "}},
        // out of range: cells that a save refuses, never a wrapped value
        WriteBackCase{"WordAboveRange", 12, "65536", {"0", "256"}}, WriteBackCase{"WordNegative", 12, "-5", {"-5", "-1"}},
        WriteBackCase{"WordNegativeMultiple", 12, "-256", {"0", "-1"}},
        WriteBackCase{"WordOverflow", 12, "&h123456789", {"&h123456789", "&h123456789"}},
        WriteBackCase{"LongAboveRange", 22, "2147483648", {"2147483648", "2147483648", "2147483648", "2147483648"}},
        WriteBackCase{"LongOverflow", 22, "1e99999", {"1e99999", "1e99999", "1e99999", "1e99999"}}),
    [](const testing::TestParamInfo<WriteBackCase>& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    int column;
    std::vector<std::string> cells;
    std::string shown;
};

class DisplayTest : public testing::TestWithParam<DisplayCase> {};

// Writes the listed cells from the field's first column, then compares the text FieldDisplayText
// shows.
TEST_P(DisplayTest, ShowsField) {
    const DisplayCase& c = GetParam();
    RecordRow row = ZeroRow();
    for (std::size_t i = 0; i < c.cells.size(); ++i) row[static_cast<std::size_t>(c.column) + i] = c.cells[i];
    EXPECT_EQ(FieldDisplayText(row, FieldAt(c.column)), c.shown);
}

// Cells are read low byte first: {"2","1"} is 2 + 1*256 = 258, and {"160","134","1","0"} is 160 +
// 134*256 + 1*65536 = 100000. Two 255s at column 2 show 65535 unsigned, while four 255s at column
// 22 show -1 signed.
INSTANTIATE_TEST_SUITE_P(Fields, DisplayTest,
                         testing::Values(DisplayCase{"WordOne", 0, {"1", "0"}, "1"}, DisplayCase{"Word256", 0, {"0", "1"}, "256"},
                                         DisplayCase{"WordTypeNum258", 0, {"2", "1"}, "258"},
                                         DisplayCase{"ShortStaysUnsigned", 2, {"255", "255"}, "65535"},
                                         DisplayCase{"LongHundredThousand", 22, {"160", "134", "1", "0"}, "100000"},
                                         DisplayCase{"LongMinusOne", 22, {"255", "255", "255", "255"}, "-1"},
                                         DisplayCase{"LongLowest", 26, {"0", "0", "0", "128"}, "-2147483648"},
                                         DisplayCase{"ByteAsStored", 20, {"17"}, "17"}),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// Column c holds (c*37 + 200) % 256, so column 0 holds "200" and column 1 holds "237", and every
// cell is a valid byte. Writing each field's display text back must rebuild the row cell for cell,
// which ties FieldDisplayText and WriteBackField together across all fields.
TEST(RecordLayoutTest, EveryStoredPatternSurvivesDisplayAndWriteBack) {
    RecordRow row;
    for (int c = 0; c < RecordColumns; ++c) row[static_cast<std::size_t>(c)] = std::to_string((c * 37 + 200) % 256);
    RecordRow copy = row;
    for (const RecordField& field : RecordFields()) WriteBackField(copy, field, FieldDisplayText(row, field));
    EXPECT_EQ(copy, row);
}

struct ByteCase {
    const char* name;
    std::string cell;
    // An empty byte means CellToByte must refuse the cell.
    std::optional<int> byte;
};

class CellToByteTest : public testing::TestWithParam<ByteCase> {};

TEST_P(CellToByteTest, Converts) {
    const ByteCase& c = GetParam();
    const std::optional<std::uint8_t> byte = CellToByte(c.cell);
    ASSERT_EQ(byte.has_value(), c.byte.has_value());
    if (byte) {
        EXPECT_EQ(*byte, *c.byte);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, CellToByteTest,
                         testing::Values(ByteCase{"Plain", "200", 200}, ByteCase{"HalfToEvenDown", "12.5", 12},
                                         ByteCase{"HalfToEvenUp", "13.5", 14}, ByteCase{"BlanksAround", " 7\t", 7},
                                         ByteCase{"Hex", "&hFF", 255}, ByteCase{"SmallNegativeRoundsToZero", "-0.4", 0},
                                         ByteCase{"TooLarge", "256", std::nullopt},
                                         ByteCase{"RoundsAboveRange", "255.5", std::nullopt},
                                         ByteCase{"Negative", "-1", std::nullopt}, ByteCase{"Letters", "abc", std::nullopt},
                                         ByteCase{"TrailingLetters", "12abc", std::nullopt}, ByteCase{"Empty", "", std::nullopt}),
                         [](const testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

// With cells "100", "101" and so on, the head holds 1 at index 0, zeros at indices 1 to 3, and
// each cell's byte at index 4 + column; std::get throws if BuildFileHead refused the row.
TEST(RecordLayoutTest, FileHeadHasHeaderOneAndTheCells) {
    RecordRow row;
    for (int c = 0; c < RecordColumns; ++c) row[static_cast<std::size_t>(c)] = std::to_string(c + 100);
    const auto head = std::get<FileHead>(BuildFileHead(row));
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1] | head[2] | head[3], 0);
    for (int c = 0; c < RecordColumns; ++c) EXPECT_EQ(head[static_cast<std::size_t>(4 + c)], c + 100);
}

// Each refusal names the place by what lies there: a field with its columns, type and name, or the
// bare record byte for column 60.
TEST(RecordLayoutTest, RefusalNamesTheFieldAndItsText) {
    RecordRow row = ZeroRow();
    row[20] = "300";
    auto refusal = std::get<SaveRefusal>(BuildFileHead(row));
    EXPECT_EQ(refusal.column, 20);
    EXPECT_EQ(refusal.reason, "Not saved: \"20 UBYTE Score\" holds \"300\", which is not a byte (0 to 255).");

    row = ZeroRow();
    // The word cells come from WriteBackField's unwrapped split of 65536, so the refusal speaks of
    // the whole field's range rather than of a single cell.
    WriteBackField(row, FieldAt(12), "65536");
    refusal = std::get<SaveRefusal>(BuildFileHead(row));
    EXPECT_NE(refusal.reason.find("\"12-13 UWORD Width\" holds a value outside 0 to 65535"), std::string::npos);

    row = ZeroRow();
    row[60] = "x";
    EXPECT_NE(std::get<SaveRefusal>(BuildFileHead(row)).reason.find("record byte 60 holds \"x\""), std::string::npos);
}

struct BitCase {
    const char* name;
    int value;
    int lastIndex;
    std::vector<int> states;
};

class BitStatesTest : public testing::TestWithParam<BitCase> {};

// For these cases, split and compose must be inverses.
TEST_P(BitStatesTest, SplitsAndComposesBack) {
    const BitCase& c = GetParam();
    EXPECT_EQ(SplitBitStates(c.value, c.lastIndex), c.states);
    EXPECT_EQ(ComposeBitStates(c.states), c.value);
}

// State 0 is the lowest bit, so 37 = 1 + 4 + 32 gives ones at indices 0, 2 and 5. The last state
// takes every bit from lastIndex upward: 40 with lastIndex 4 gives a one at index 3 for the 8 and
// 40 >> 4 = 2 at index 4, and composing 8 + 2*16 gives 40 back.
INSTANTIATE_TEST_SUITE_P(Groups, BitStatesTest,
                         testing::Values(BitCase{"ByteThirtySeven", 37, 7, {1, 0, 1, 0, 0, 1, 0, 0}},
                                         BitCase{"Zero", 0, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
                                         BitCase{"AllEight", 255, 7, {1, 1, 1, 1, 1, 1, 1, 1}},
                                         BitCase{"AllFive", 31, 4, {1, 1, 1, 1, 1}}, BitCase{"AllFour", 15, 3, {1, 1, 1, 1}},
                                         BitCase{"TooWideForGroupThree", 40, 4, {0, 0, 0, 1, 2}}),
                         [](const testing::TestParamInfo<BitCase>& info) { return std::string(info.param.name); });

struct UnitsCase {
    double stored;
    std::string feet;
    std::string points;
};

// The expected feet equal stored / 21 rounded down (420 gives 20, 100 gives 4, -1 gives -1). The
// expected points equal stored times 0.3488 (420 gives 146.496).
TEST(RecordLayoutTest, UnitsTexts) {
    const std::vector<UnitsCase> cases = {
        {0, "0 feet", "0 3dz points"},        {420, "20 feet", "146.496 3dz points"},    {100, "4 feet", "34.88 3dz points"},
        {41, "1 feet", "14.3008 3dz points"}, {21000, "1000 feet", "7324.8 3dz points"}, {3000, "142 feet", "1046.4 3dz points"},
        {-1, "-1 feet", "-0.3488 3dz points"}};
    for (const UnitsCase& c : cases) {
        EXPECT_EQ(FeetText(c.stored), c.feet) << c.stored;
        EXPECT_EQ(ModelPointsText(c.stored), c.points) << c.stored;
    }
    // Among the indices checked, only 10 to 13 and 16 to 19 have a units display.
    for (int i : {10, 11, 12, 13, 16, 17, 18, 19}) EXPECT_TRUE(HasUnitsDisplay(i)) << i;
    for (int i : {0, 9, 14, 15, 20, 21, 24}) EXPECT_FALSE(HasUnitsDisplay(i)) << i;
}

// Names split at CRLF and at a lone CR but not at a lone LF, and blanks are kept. A final
// terminator adds no empty name, but a blank line adds "". Empty text gives no names, and all 1001
// names come back with no limit.
TEST(TypeListTest, NamesAsTheyStand) {
    EXPECT_EQ(ParseTypeList("Tank\r\nShip\r\n\r\n"), (std::vector<std::string>{"Tank", "Ship", ""}));
    EXPECT_EQ(ParseTypeList("  Tank  \rShip"), (std::vector<std::string>{"  Tank  ", "Ship"}));
    EXPECT_EQ(ParseTypeList("a\nb\r\n"), (std::vector<std::string>{"a\nb"}));
    EXPECT_TRUE(ParseTypeList("").empty());
    std::string thousandAndOne;
    for (int i = 0; i < 1001; ++i) thousandAndOne += "T" + std::to_string(i) + "\r\n";
    EXPECT_EQ(ParseTypeList(thousandAndOne).size(), 1001u);
}

// A record CSV file changes the table only when every cell of it can be
// taken exactly: cells and lines as spreadsheets write them.
TEST(RecordTableCsvTest, TakesExactWholeNumbersAndRefusesTheRest) {
    // good has zero bytes, so its width is 0 and any other width is a change. unread has no bytes
    // and a reason, so rows naming it are refused with that reason. twin and twinUpper differ only
    // in letter case, so a CSV naming either in a third case is ambiguous.
    RecordFileRow good{"TMod000.dat", 0, "Flak \xE9", RecordBytes{}, ""};
    RecordFileRow unread{"TMod001.dat", 1, "Ship", std::nullopt, "it is 3 bytes long, a target model file holds at least 74."};
    RecordFileRow twin{"tmod002.dat", 2, "", RecordBytes{}, ""};
    RecordFileRow twinUpper{"TMOD002.DAT", 2, "", RecordBytes{}, ""};
    const std::vector<RecordFileRow> table = {good, unread, twin, twinUpper};
    // A case with empty says expects exactly one change carrying width; any other case expects an
    // error whose message contains says.
    struct Case {
        const char* name;
        std::string csv;
        std::int64_t width;  // taken: the width of TMod000.dat
        const char* says;    // refused: in the message
    };
    // Most cases reuse this header, so their second field is the word at column 12.
    const std::string width = "File,Width\n";
    // Accepted: columns in any order; tab, comma or semicolon separators; a blank Score cell;
    // surrounding blanks, a plus sign and leading zeros; any letter case in the file name; empty
    // padding columns and lines; and a Name cell written either as the raw byte 0xE9 or as the
    // text \xE9. Refused messages place the fault by row, line, column or character.
    const Case cases[] = {
        {"AnyOrderAnySeparator", "Width\tFile\tScore\tName\n300\tTMod000.dat\t\tFlak \\xE9\n", 300, ""},
        {"BlanksSignAndZeros", width + "TMod000.dat,  +007 \n", 7, ""},
        {"AnyLetterCase", width + "tmod000.DAT,5\n", 5, ""},
        {"PaddingAndSeparatorLines", "File;Width;;\r\nTMod000.dat;5;;\r\n;;;\r\n", 5, ""},
        {"NameInWindows1252", "File,Width,Name\nTMod000.dat,6,Flak \xE9\n", 6, ""},
        {"ThousandsGerman", width + "TMod000.dat,23.572\n", 0,
         "\"23.572\" looks like a number written with a thousands separator"},
        {"ThousandsEnglish", width + "TMod000.dat,\"23,572\"\n", 0, "thousands separator"},
        {"DecimalComma", "File;Width\nTMod000.dat;1,5\n", 0, "\"1,5\" looks like a number with a decimal comma"},
        {"Fraction", width + "TMod000.dat,12.7\n", 0, "\"12.7\" is a fraction: only whole numbers are taken"},
        {"ErrorValue", width + "TMod000.dat,#VALUE!\n", 0, "\"#VALUE!\" is a spreadsheet's error value"},
        {"NotAvailable", width + "TMod000.dat,#N/A\n", 0, "spreadsheet's error value"},
        {"CalcError", width + "TMod000.dat,Err:502\n", 0, "spreadsheet's error value"},
        {"Letters", width + "TMod000.dat,n/a\n", 0, "\"n/a\" is not a whole number"},
        {"TrailingLetters", width + "TMod000.dat,12abc\n", 0, "\"12abc\" is not a whole number"},
        {"BlanksBetweenDigits", width + "TMod000.dat,\" 1 2 \"\n", 0, "\" 1 2 \" is not a whole number"},
        {"LineBreakInANumber", width + "TMod000.dat,\"5\n6\"\n", 0, "is not a whole number"},
        {"OutOfRange", width + "TMod000.dat,70000\n", 0,
         R"(row 1 of the file (line 2), column "Width": "70000" is outside 0 to 65535)"},
        {"NoteInAnExtraColumn", width + "TMod000.dat,5,note\n", 0,
         "line 2 holds \"note\" in column 3, past the header's last column"},
        {"NoteUnderNoName", "File,Width,\nTMod000.dat,5,note\n", 0, "column 3, which has no name in the header"},
        {"FewerFields", "File,Width,Armor\nTMod000.dat,5\n", 0, "line 2 has 2 fields, but the header has 3"},
        {"RepeatedHeader", "File,Armor,Armor\nTMod000.dat,1,2\n", 0, "the header names the column \"Armor\" twice"},
        {"QuoteInsideAField", width + "TMod000.dat,5\"6\n", 0, "line 2, column 14: a quote inside a field"},
        {"NoFileColumn", "Width\r\n1\r\n", 0, R"(the file has no header line with a "File" column)"},
        {"UnknownColumn", "File,Colour\r\nTMod000.dat,red\r\n", 0, R"(the header's column "Colour" is no column of the table)"},
        {"UnknownFile", width + "TMod042.dat,1\n", 0, R"(column "File": "TMod042.dat" is no record file in the folder /mod)"},
        {"SeveralInOtherCase", width + "Tmod002.Dat,1\n", 0, "names several files that differ in letter case only"},
        {"Twice", width + "TMod000.dat,1\nTMod000.dat,2\n", 0, "TMod000.dat is there twice, also in row 1 of the file"},
        {"ModelNumberChanged", "File,LowModel\r\nTMod000.dat,5\r\n", 0,
         R"("5" differs from the table's "0", and the column is not edited)"},
        {"FileNotRead", "File,Width\r\nTMod001.dat,5\r\n", 0, "TMod001.dat could not be read: it is 3 bytes long"},
    };
    for (const Case& c : cases) {
        // The third argument appears in messages about unknown files, as in "no record file in the
        // folder /mod".
        const auto parsed = ParseRecordsCsv(c.csv, table, " in the folder /mod");
        if (std::string(c.says).empty()) {
            ASSERT_TRUE(std::holds_alternative<RecordsCsv>(parsed)) << c.name << ": " << std::get<RecordCsvError>(parsed).message;
            const auto& changes = std::get<RecordsCsv>(parsed).changes;
            ASSERT_EQ(changes.size(), 1u) << c.name;
            // FieldValue reads the two bytes at column 12 as one number, so 300 comes back whole
            // and not as its low byte.
            EXPECT_EQ(FieldValue(changes[0].bytes, *FieldAtColumn(12)), c.width) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<RecordCsvError>(parsed)) << c.name;
            EXPECT_NE(std::get<RecordCsvError>(parsed).message.find(c.says), std::string::npos)
                << c.name << ": " << std::get<RecordCsvError>(parsed).message;
        }
    }
}

// Every byte of a type name goes out in the Name column and is compared back.
TEST(RecordTableCsvTest, EveryByteOfATypeNameComesBack) {
    // All 256 byte values, including NUL and the line-end bytes, go into one type name.
    std::string all;
    for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
    const std::vector<RecordFileRow> table = {{"TMod000.dat", 0, all, RecordBytes{}, ""}};
    const std::string csv = RecordTableCsv(AsRead({table.data()}));
    std::string crlf;
    for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The export is read back as written, with a UTF-8 byte order mark, with CRLF line ends, and
    // with both. Each must parse with no changes, because every cell equals the table.
    for (const std::string& file : {csv, "\xEF\xBB\xBF" + csv, crlf, "\xEF\xBB\xBF" + crlf}) {
        const auto parsed = ParseRecordsCsv(file, table);
        ASSERT_TRUE(std::holds_alternative<RecordsCsv>(parsed)) << std::get<RecordCsvError>(parsed).message;
        EXPECT_TRUE(std::get<RecordsCsv>(parsed).changes.empty());
    }
}

// Random base, file and editor records: the merge keeps every value only the
// file changed and every value only the editor changed, takes a value both set
// alike, and refuses exactly the values both changed to different values.
TEST(RecordMergeTest, KeepsEachSidesChangesAndRefusesExactlyTheConflicts) {
    using namespace target_model;
    std::mt19937 random(20261208);
    // For about percent of the units, changed picks one byte inside the unit and XORs it with 1 or
    // 2. Because the mask is never zero, a picked unit always differs from the base.
    const auto changed = [&random](const RecordBytes& from, int percent) {
        RecordBytes bytes = from;
        for (const RecordUnit& unit : RecordUnits()) {
            if (static_cast<int>(random() % 100) >= percent) continue;
            // A change of one byte of a field is a change of the field.
            bytes[static_cast<std::size_t>(unit.column + static_cast<int>(random() % static_cast<unsigned>(unit.width)))] ^=
                static_cast<std::uint8_t>(1 + random() % 2);
        }
        return bytes;
    };
    // Each round draws a random base and two independent edits, so some units change on one side,
    // some on both and some on neither.
    for (int round = 0; round < 2000; ++round) {
        RecordBytes base{};
        for (auto& byte : base) byte = static_cast<std::uint8_t>(random());
        const RecordBytes edited = changed(base, 20);
        const RecordBytes disk = changed(base, 20);
        const RecordMerge merge = MergeRecord(base, edited, disk);
        std::size_t conflicts = 0;
        for (const RecordUnit& unit : RecordUnits()) {
            const bool ours = UnitDiffers(edited, base, unit);
            const bool theirs = UnitDiffers(disk, base, unit);
            // A conflict needs both sides to change the unit and to end at different values; two
            // sides that change it alike do not conflict.
            const bool conflict = ours && theirs && UnitDiffers(edited, disk, unit);
            const auto found = std::find_if(merge.conflicts.begin(), merge.conflicts.end(),
                                            [&unit](const UnitConflict& c) { return c.unit == &unit; });
            ASSERT_EQ(found != merge.conflicts.end(), conflict) << unit.name << " in round " << round;
            if (conflict) {
                ++conflicts;
                EXPECT_EQ(found->disk, UnitValue(disk, unit));
                EXPECT_EQ(found->editor, UnitValue(edited, unit));
            } else {
                // Without a conflict, merged must equal the side that changed. If neither side
                // changed, disk still equals base, and if both changed alike, edited equals disk.
                EXPECT_FALSE(UnitDiffers(merge.merged, ours ? edited : disk, unit)) << unit.name << " in round " << round;
            }
        }
        // Comparing the count also catches duplicate or extra conflicts, which the per-unit search
        // alone would miss.
        EXPECT_EQ(merge.conflicts.size(), conflicts);
    }
}

// Random original and mod records (two to four mods, some alike): every value
// only one mod changed is taken, equal changes are one, conflicts are exactly
// the values two mods changed differently, and a conflict goes to the last.
TEST(RecordMergeTest, TakesEachModsChangeAndFindsExactlyTheConflictsAcrossMods) {
    using namespace target_model;
    std::mt19937 random(20261209);
    for (int round = 0; round < 2000; ++round) {
        RecordBytes original{};
        for (auto& byte : original) byte = static_cast<std::uint8_t>(random());
        // Two to four mods, each starting as a copy of the original.
        std::vector<RecordBytes> mods(2 + random() % 3, original);
        for (RecordBytes& mod : mods) {
            for (const RecordUnit& unit : RecordUnits()) {
                if (random() % 100 >= 15) continue;
                // One of two values, so that mods often change a value alike.
                mod[static_cast<std::size_t>(unit.column)] ^= static_cast<std::uint8_t>(1 + random() % 2);
            }
        }
        // Version 0 is the original and the mods follow in order. versions points into files,
        // which is complete before the pointers are taken and never grows afterwards.
        std::vector<RecordFileVersion> files{{FileHeadOf(original), {}}};
        for (const RecordBytes& mod : mods) files.push_back({FileHeadOf(mod), {}});
        std::vector<const RecordFileVersion*> versions;
        versions.reserve(files.size());
        for (const RecordFileVersion& file : files) versions.push_back(&file);
        const std::vector<common::Difference> differences = CompareRecordFiles(versions);
        std::vector<common::Resolution> resolutions;
        resolutions.reserve(differences.size());
        // Each difference gets the resolution RuleResolution returns for it with true, and the
        // merged head is built on the original's head.
        for (const common::Difference& difference : differences) resolutions.push_back(common::RuleResolution(difference, true));
        const FileHead head = MergedRecordHead(FileHeadOf(original), differences, resolutions);
        const RecordBytes merged = RecordBytesOf(head);
        for (std::size_t u = 0; u < RecordUnits().size(); ++u) {
            const RecordUnit& unit = RecordUnits()[u];
            std::vector<std::size_t> changers;
            for (std::size_t m = 0; m < mods.size(); ++m) {
                if (UnitDiffers(mods[m], original, unit)) changers.push_back(m);
            }
            // Every changer is compared with the first changer, so any disagreement among the
            // changing mods counts as a conflict.
            const bool conflict = std::any_of(changers.begin(), changers.end(),
                                              [&](std::size_t m) { return UnitDiffers(mods[m], mods[changers.front()], unit); });
            const auto found = std::find_if(differences.begin(), differences.end(), [u](const common::Difference& d) {
                return d.place.part == common::Part::Unit && d.place.index == u;
            });
            // A unit must appear among the differences exactly when at least one mod changed it.
            ASSERT_EQ(found != differences.end(), !changers.empty()) << unit.name << " in round " << round;
            // The expected value is the original's when no mod changed the unit; otherwise it is
            // the last changing mod's, so in a conflict the last mod wins.
            const RecordBytes& expected = changers.empty() ? original : mods[changers.back()];
            EXPECT_FALSE(UnitDiffers(merged, expected, unit)) << unit.name << " in round " << round;
            if (changers.empty()) continue;
            // One changer gives Changed and several agreeing changers give SameChange.
            const common::Status status = conflict               ? common::Status::Conflict
                                          : changers.size() == 1 ? common::Status::Changed
                                                                 : common::Status::SameChange;
            EXPECT_EQ(found->status, status) << unit.name << " in round " << round;
        }
    }
}

}  // namespace
