/*
 * Tests the reading of numbers from text and the file dialog wrapper. Two tables drive the number
 * readers: one for ReadLeadingNumber, which takes as much of a number as starts the text, and one
 * for ReadWholeNumber, which accepts a text only if all of it is one number. A scripted dialog
 * then records each request it is shown. Last, a bar-separated filter is converted into Qt's
 * name-filter form.
 */
#include "file_dialog.h"
#include "leading_number.h"
#include "support/scripted_file_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using common::NumberReading;
using Kind = common::NumberReading::Kind;

namespace {

// One row of the leading-number table: kind and value are what ReadLeadingNumber must return, and
// every NoNumber and Overflow row expects a value of 0.
struct LeadingCase {
    const char* name;
    std::string text;
    Kind kind;
    double value;
};

class LeadingNumberTest : public testing::TestWithParam<LeadingCase> {};

// Besides kind and value, every reading must hold a finite value, so an overflow never surfaces as
// an infinity.
TEST_P(LeadingNumberTest, Reads) {
    const LeadingCase& c = GetParam();
    const NumberReading reading = common::ReadLeadingNumber(c.text);
    EXPECT_EQ(reading.kind, c.kind);
    EXPECT_DOUBLE_EQ(reading.value, c.value);
    EXPECT_TRUE(std::isfinite(reading.value));
}

// Hex with up to four digits reads as signed 16-bit, so &hFFFF gives -1 while &H10000 gives 65536;
// up to eight digits reads as signed 32-bit, and nine overflow. In decimal a comma is no point, a
// second point or a letter ends the number, and a dangling exponent is dropped, so 1e reads 1.
// Underflow gives 0, and a thousand 9s overflow. The last argument names each test after its name
// field, so names must stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, LeadingNumberTest,
    testing::Values(
        // blanks, tabs and line feeds are ignored anywhere
        LeadingCase{"BlankInside", "1 2", Kind::Number, 12}, LeadingCase{"TabAndLineFeed", "\t1\n2 3", Kind::Number, 123},
        LeadingCase{"BlankInExponent", "1 e 3", Kind::Number, 1000}, LeadingCase{"CarriageReturnEnds", "1\r2", Kind::Number, 1},
        // hexadecimal: width by digit count
        LeadingCase{"HexFourDigitsSigned", "&hFFFF", Kind::Number, -1},
        LeadingCase{"HexFiveDigitsWide", "&H10000", Kind::Number, 65536}, LeadingCase{"HexSmall", "&h100", Kind::Number, 256},
        LeadingCase{"HexLeadingZeros", "&h0000FFFF", Kind::Number, 65535},
        LeadingCase{"HexEightDigitsNegative", "&hFFFFFFFF", Kind::Number, -1},
        LeadingCase{"HexMostNegative", "&h80000000", Kind::Number, -2147483648.0},
        LeadingCase{"HexEndsAtNonDigit", "&h1G", Kind::Number, 1}, LeadingCase{"HexBlankInside", "& h 4 1", Kind::Number, 65},
        LeadingCase{"HexNineDigitsOverflow", "&h100000000", Kind::Overflow, 0},
        LeadingCase{"HexPrefixOnly", "&h", Kind::NoNumber, 0}, LeadingCase{"HexNoDigit", "&hG", Kind::NoNumber, 0},
        // octal
        LeadingCase{"Octal", "&o17", Kind::Number, 15}, LeadingCase{"OctalSixteenBitSigned", "&O177777", Kind::Number, -1},
        LeadingCase{"OctalWide", "&o200000", Kind::Number, 65536},
        LeadingCase{"OctalThirtyTwoBitSigned", "&o37777777777", Kind::Number, -1},
        LeadingCase{"OctalOverflow", "&o40000000000", Kind::Overflow, 0}, LeadingCase{"OctalBadDigit", "&o9", Kind::NoNumber, 0},
        LeadingCase{"AmpersandAlone", "&", Kind::NoNumber, 0},
        // decimal
        LeadingCase{"Integer", "013", Kind::Number, 13}, LeadingCase{"Negative", "-5", Kind::Number, -5},
        LeadingCase{"PlusSign", "+7", Kind::Number, 7}, LeadingCase{"Fraction", "2.7", Kind::Number, 2.7},
        LeadingCase{"FractionOnly", ".5", Kind::Number, 0.5}, LeadingCase{"TrailingPoint", "3.", Kind::Number, 3},
        LeadingCase{"CommaIsNotAPoint", "2,5", Kind::Number, 2}, LeadingCase{"Exponent", "1E3", Kind::Number, 1000},
        LeadingCase{"NegativeExponent", "25e-1", Kind::Number, 2.5}, LeadingCase{"ExponentWithoutDigits", "1e", Kind::Number, 1},
        LeadingCase{"ExponentSignOnly", "4e+", Kind::Number, 4}, LeadingCase{"LettersEnd", "12abc", Kind::Number, 12},
        LeadingCase{"SecondPointEnds", "1.2.3", Kind::Number, 1.2}, LeadingCase{"ExponentOverflow", "1e99999", Kind::Overflow, 0},
        LeadingCase{"HugeExponentDigits", "1e999999999999999999999", Kind::Overflow, 0},
        LeadingCase{"ExponentUnderflow", "1e-99999", Kind::Number, 0},
        LeadingCase{"ZeroWithHugeExponent", "0e99999", Kind::Number, 0},
        LeadingCase{"LargestDouble", "1.7976931348623157e308", Kind::Number, 1.7976931348623157e308},
        LeadingCase{"ThousandDigits", std::string(1000, '9'), Kind::Overflow, 0},
        LeadingCase{"ThousandFractionDigits", "0." + std::string(1000, '3'), Kind::Number, 1.0 / 3.0},
        // no number
        LeadingCase{"Empty", "", Kind::NoNumber, 0}, LeadingCase{"Letters", "abc", Kind::NoNumber, 0},
        LeadingCase{"SignOnly", "-", Kind::NoNumber, 0}, LeadingCase{"PointOnly", ".", Kind::NoNumber, 0},
        LeadingCase{"SignThenPoint", "-.", Kind::NoNumber, 0}, LeadingCase{"BlanksOnly", " \t\n", Kind::NoNumber, 0}),
    [](const testing::TestParamInfo<LeadingCase>& info) { return std::string(info.param.name); });

// One row of the whole-number table; an empty value means ReadWholeNumber must reject the text.
struct WholeCase {
    const char* name;
    std::string text;
    std::optional<double> value;
};

class WholeNumberTest : public testing::TestWithParam<WholeCase> {};

// The optionals are compared as a whole, so a rejected text must give nullopt, not a zero.
TEST_P(WholeNumberTest, Reads) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(common::ReadWholeNumber(c.text), c.value);
}

// Blanks around the number are allowed, but anything else rejects the text and gives nullopt:
// trailing letters, a blank inside (which the leading reader would skip), a dangling exponent, and
// an overflow.
INSTANTIATE_TEST_SUITE_P(Texts, WholeNumberTest,
                         testing::Values(WholeCase{"Plain", "12", 12}, WholeCase{"BlanksAround", " \t12 ", 12},
                                         WholeCase{"Fraction", "12.5", 12.5}, WholeCase{"Hex", "&h10", 16},
                                         WholeCase{"Exponent", "1e2", 100}, WholeCase{"TrailingLetters", "12abc", std::nullopt},
                                         WholeCase{"BlankInside", "1 2", std::nullopt}, WholeCase{"Empty", "", std::nullopt},
                                         WholeCase{"Letters", "abc", std::nullopt}, WholeCase{"Overflow", "1e999", std::nullopt},
                                         WholeCase{"HalfExponent", "1e", std::nullopt}),
                         [](const testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// The script is queued before the calls and used in order: the first show takes the Cancel, the
// second the answer. A cancelled open leaves FileName as it was, and the later save request still
// carries the old name it was shown with.
TEST(FileDialogTest, CancelKeepsFileNameAndSettingsStay) {
    ScriptedFileDialog dialog;
    dialog.Title = "Pick";
    dialog.Filter = "Text|*.txt|All|*.*";
    dialog.FileName = "old.txt";
    dialog.InitDir = "/data";
    dialog.Cancel();
    dialog.Answer("/data/new.txt");

    EXPECT_EQ(dialog.ShowOpen(), window_controls::DialogOutcome::Cancelled);
    EXPECT_EQ(dialog.FileName, "old.txt");
    EXPECT_EQ(dialog.ShowSave(), window_controls::DialogOutcome::Chosen);
    EXPECT_EQ(dialog.FileName, "/data/new.txt");

    // Requests keeps one entry for every show, the cancelled one included.
    ASSERT_EQ(dialog.Requests().size(), 2u);
    EXPECT_FALSE(dialog.Requests()[0].save);
    EXPECT_TRUE(dialog.Requests()[1].save);
    EXPECT_EQ(dialog.Requests()[1].title, "Pick");
    EXPECT_EQ(dialog.Requests()[1].filter, "Text|*.txt|All|*.*");
    EXPECT_EQ(dialog.Requests()[1].fileName, "old.txt");
    EXPECT_EQ(dialog.Requests()[1].initDir, "/data");
}

// Each label and pattern pair becomes the label, a blank and the pattern in parentheses, with
// pairs joined by two semicolons. A label's own trailing blank is kept, hence the double blank,
// and an empty filter stays empty.
TEST(FileDialogTest, FilterBecomesQtNameFilters) {
    EXPECT_EQ(window_controls::ToQtNameFilters("TMod List |*artypes.txt|All files(*.*) |*.*"),
              "TMod List  (*artypes.txt);;All files(*.*)  (*.*)");
    EXPECT_EQ(window_controls::ToQtNameFilters(""), "");
}

}  // namespace
