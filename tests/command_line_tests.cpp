// The four programs run as a user or a script runs them: command lines and their
// exit codes, the conversions that must give a list back whole, and apply
// against its dry run.

#include "csv.h"
#include "model_files.h"
#include "record_table.h"
#include "str_format.h"
#include "support/csv_cells.h"
#include "support/test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include <unistd.h>

namespace {

// Result of one child process. The exit code is -1 when the process did not exit normally, as
// after a crash or a timeout, so it can never match an expected 0, 1, 2 or 3. The two streams are
// kept as raw bytes, which the tests search with std::string::find.
struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Each test gets a fresh temporary folder, filled by SetUp, and every program runs with that
// folder as its working directory, so the relative names in the command lines below resolve there.
class CommandLineTest : public ::testing::Test {
protected:
    // Files the tests share: a valid model and a three-byte broken one, two string files, a CR LF
    // type list, two good record files and a five-byte one. The rows of with_cr.str that hold a CR
    // are 2 and 4, which is what the refused conversion reports.
    void SetUp() override {
        // Without the folder nothing below has a place to write, so the test stops here.
        ASSERT_TRUE(dir_.isValid());
        WriteBytes(Path("cube.3dz"), samples::Build3dz(1, {{1, 2, 3}, {-4, 5, 6}}, {std::string(20, '\1')}));
        WriteBytes(Path("broken.3dz"), "3DZ");
        // A string file whose rows hold a newline, a tab, a NUL and high bytes; the command-line
        // cases only name it in a conversion refused for too few arguments.
        WriteBytes(Path("names.str"), StrImage({"Hurricane", "Bf 109\n\tE", std::string("\0\x84\xFF", 3)}));
        WriteBytes(Path("with_cr.str"), StrImage({"one", "two\rlines", "three", "four\r"}));
        // Type list indexed from 0: records reports TMod000.dat as 0,Tank and tmod001.DAT as
        // 1,Ship.
        WriteBytes(Path("Tartypes.txt"), "Tank\r\nShip\r\n");
        // Same bytes under two spellings; the second, with a lowercase prefix and an uppercase
        // extension, is still read as file number 1.
        for (const char* name : {"TMod000.dat", "tmod001.DAT"}) WriteBytes(Path(name), RecordFile());
        // Too short to be a record, so "records ." reports it on standard error and exits 1 while
        // still printing the rows of the good files.
        WriteBytes(Path("TMod002.dat"), "short");
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // BuildStrImage returns a variant; std::get throws std::bad_variant_access when it holds
    // something other than the bytes, so a list that cannot be built fails the test at once.
    static std::string StrImage(const string_editor::StringList& list) {
        return std::get<std::string>(string_editor::BuildStrImage(list));
    }

    // A header, a record of zeros but for its last byte, and bytes after it.
    static std::string RecordFile() {
        // The braces zero every byte; the last one, 0x5A, is the only non-zero record byte.
        target_model::RecordBytes bytes{};
        bytes.back() = 0x5A;
        // The header and record together form the file's head. The tests below put record byte n
        // at file offset 4 + n and compare what lies past the head, so the trailing text lets them
        // check that apply leaves it alone.
        const target_model::FileHead head = target_model::FileHeadOf(bytes);
        return std::string(head.begin(), head.end()) + "after the record";
    }

    // Starts the named program from PROGRAM_FOLDER, or a path that starts with a slash as given,
    // as with /bin/sh. It waits up to 120000 ms, two minutes. A timeout is an EXPECT failure
    // rather than an ASSERT, so the test goes on with whatever output was captured.
    Finished Run(const QString& program, const QStringList& arguments, bool display = true) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With display false the three variables are removed from a copy of this process's
        // environment, so the child finds no display at all; the other variables pass through
        // unchanged.
        if (!display) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        // PROGRAM_FOLDER is a string macro joined to "/" at compile time.
        process.start(program.startsWith('/') ? program : QStringLiteral(PROGRAM_FOLDER "/") + program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
        // After the process has finished, readAll returns each stream whole.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so
    // files from one test never reach another.
    QTemporaryDir dir_;
};

// Across these cases help and version exit 0, a malformed command line exits 2, and a file that
// cannot be opened, read or taken exits 1. The line printed on a failure names the program and its
// arguments.
TEST_F(CommandLineTest, CommandLinesGiveTheirExitCodes) {
    struct Case {
        QString program;
        QStringList arguments;
        int exitCode;
        std::string inOut;  // in standard output
        std::string inErr;  // in standard error
        // False by default: only the cases that pass true keep the test's display variables, so
        // the same errors are checked both with a display and without one.
        bool display = false;
    };
    // Some cases expect standard output even on failure. measure prints a row for broken.3dz with
    // empty cells after its name, and "records ." prints TMod000.dat's row before reporting
    // TMod002.dat.
    const std::vector<Case> cases = {
        {"grelmont", {"--help"}, 0, "Usage: grelmont [options] [FILE]", ""},
        {"quenlow", {"-h"}, 0, "[FILE|FOLDER]", ""},
        {"lunvarre", {"--version"}, 0, "lunvarre " TOOLS_VERSION, ""},
        {"grelmont", {"--frobnicate"}, 2, "", "Unknown option 'frobnicate'", true},
        {"grelmont", {"--frobnicate"}, 2, "", "Unknown option 'frobnicate'"},  // with no display at all
        {"quenlow", {"-x", "."}, 2, "", "Unknown option 'x'"},
        {"lunvarre", {"a.str", "b.str"}, 2, "", "Give at most one FILE."},
        {"lunvarre", {"--code-page", "437"}, 2, "", "--code-page takes 1252, 1250 or 1251."},
        {"lunvarre", {"-platform", "offscreen", "--version"}, 0, "lunvarre " TOOLS_VERSION, ""},  // Qt's own option is left to it
        {"lunvarre", {"a.str", "b.str"}, 2, "", "Give at most one FILE.", true},
        {"wartime-files", {}, 2, "", "Give a command."},
        {"wartime-files", {"--version"}, 0, "wartime-files " TOOLS_VERSION, ""},
        {"wartime-files", {"frobnicate"}, 2, "", "There is no command \"frobnicate\""},
        {"wartime-files", {"apply", "--help"}, 0, "wartime-files apply [options] CSV", ""},
        {"wartime-files", {"convert", "names.str"}, 2, "", "Too few arguments."},
        {"wartime-files", {"convert", "missing.str", "out.txt"}, 1, "", "Could not open missing.str"},
        {"wartime-files", {"convert", "with_cr.str", "out.txt"}, 1, "", "rows 2 and 4 hold a CR"},
        {"wartime-files", {"measure", "cube.3dz", "missing"}, 1, "", "Could not open missing"},
        {"wartime-files", {"measure", "cube.3dz", "broken.3dz"}, 1, "\nbroken.3dz,,", "broken.3dz"},
        {"wartime-files", {"records", "TMod000.dat", "tmod001.DAT"}, 0, "tmod001.DAT,1,Ship,", ""},
        {"wartime-files", {"records", "."}, 1, "TMod000.dat,0,Tank,", "Could not read TMod002.dat"},
        {"wartime-files", {"records", "--types", "missing.txt", "TMod000.dat"}, 1, "", "missing.txt"},
        {"wartime-files", {"apply", "missing.csv"}, 1, "", "Could not open"},
        {"grelmont", {"--compare", "missing", "."}, 2, "", "missing is no folder."},
        {"grelmont", {"--compare", "."}, 2, "", "--compare ORIGINAL takes one mod folder or more."},
        {"wartime-files", {"compare", "."}, 2, "", "Too few arguments."},
        {"wartime-files", {"compare", ".", "missing"}, 1, "", "Could not open missing"},
        {"wartime-files", {"merge", ".", "."}, 2, "", "Give the merged folder with --into OUT."},
    };
    for (const Case& c : cases) {
        const Finished run = Run(c.program, c.arguments, c.display);
        // The command line as one string, used in each failure message.
        const std::string line = (c.program + ' ' + c.arguments.join(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << line << '\n' << run.err;
        // An empty expectation is found at position 0, so a case whose stream text is "" checks
        // nothing in that stream.
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << line << '\n' << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << line << '\n' << run.err;
    }
    // Only the missing.str and with_cr.str cases name out.txt, and both are refused, so any
    // out.txt would have come from a refused conversion.
    EXPECT_FALSE(QFile::exists(Path("out.txt"))) << "a refused conversion writes nothing";
}

// Each case sends a string file through a chain of formats named by their extensions and back to
// .str; the final bytes must equal the starting image exactly.
TEST_F(CommandLineTest, ConvertGivesTheListBackWhole) {
    // Row 1 collects bytes 1 to 255 in order and row 2 is a single NUL, so the list holds every
    // one of the 256 byte values.
    string_editor::StringList everyByte(1);
    for (int code = 1; code < 256; ++code) everyByte.front() += static_cast<char>(code);
    everyByte.push_back(std::string(1, '\0'));
    // The second route passes through a string file halfway, and the third carries an empty list.
    const std::vector<std::pair<std::string, std::vector<QString>>> cases = {
        {StrImage({"Hurricane", "Bf 109\n\tE", std::string("\0\x84\xFF", 3)}), {"list.txt", "list.csv"}},
        {StrImage(everyByte), {"list.csv", "again.str", "list.csv"}},
        {StrImage({}), {"list.csv", "list.txt"}},
    };
    // start.str is rewritten for each case, and the files along the route are overwritten, so
    // every case starts from its own image.
    for (const auto& [image, route] : cases) {
        WriteBytes(Path("start.str"), image);
        QString from = QStringLiteral("start.str");
        // Each conversion reads the file the previous one wrote.
        for (const QString& to : route) {
            ASSERT_EQ(Run("wartime-files", {"convert", from, to}).exitCode, 0) << to.toStdString();
            from = to;
        }
        // The last step always returns to a string file, whatever format the route ended on.
        ASSERT_EQ(Run("wartime-files", {"convert", from, "end.str"}).exitCode, 0);
        EXPECT_EQ(ReadBytes(Path("end.str")), image) << route.back().toStdString();
    }

    // A list that a string file cannot hold is refused, naming the rows that do not fit.
    WriteBytes(Path("big.csv"), "row,text\r\n1," + std::string(30000, 'a') + "\r\n2," + std::string(30000, 'b') + "\r\n3," +
                                    std::string(30000, 'c') + "\r\n");
    // Three rows of 30000 bytes each, 90000 in all; the message must name row 3, the row that
    // takes the total past 60000.
    const Finished tooLarge = Run("wartime-files", {"convert", "big.csv", "big.str"});
    EXPECT_EQ(tooLarge.exitCode, 1);
    EXPECT_NE(tooLarge.err.find("Row 3 does not fit."), std::string::npos) << tooLarge.err;
    // A refused conversion leaves not even a partial big.str.
    EXPECT_FALSE(QFile::exists(Path("big.str")));
}

// Both record files are captured before anything runs, so each later step can be checked byte for
// byte against them.
TEST_F(CommandLineTest, ApplyDoesWhatItsDryRunPrints) {
    const std::map<QString, std::string> before = {{"TMod000.dat", ReadBytes(Path("TMod000.dat"))},
                                                   {"tmod001.DAT", ReadBytes(Path("tmod001.DAT"))}};
    // A refused cell in the last row leaves every file as it was.
    WriteBytes(Path("refused.csv"), "File,MaxDamage,Armor\r\nTMod000.dat,600,3\r\ntmod001.DAT,70000,\r\n");
    // Row 2 of the data, after the header, is tmod001.DAT. Its empty Armor cell means no change,
    // as in changes.csv below, so 70000 is the refused cell, and the valid first row must not be
    // written either.
    const Finished refused = Run("wartime-files", {"apply", "refused.csv"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Not imported from refused.csv: row 2 of the file"), std::string::npos) << refused.err;
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadBytes(Path(name)), bytes);

    // The CSV lies in edits/, away from the records, so --folder "." is needed to find them.
    QDir().mkdir(Path("edits"));
    // tmod001.DAT's row has only empty cells, and the Name cells produce no dry-run line, so only
    // TMod000.dat's two fields are listed.
    WriteBytes(Path("edits/changes.csv"), "File,MaxDamage,Armor,Name\r\nTMod000.dat,600,3,Tank\r\ntmod001.DAT,,,Ship\r\n");
    const QStringList apply = {"apply", "edits/changes.csv", "--folder", "."};
    const Finished dryRun = Run("wartime-files", apply + QStringList{"--dry-run"});
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.err;
    // The old values are 0 because RecordFile zeroes the record; the lines end in LF alone.
    EXPECT_EQ(dryRun.out, "File,Field,Old,New\nTMod000.dat,MaxDamage,0,600\nTMod000.dat,Armor,0,3\n");
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadBytes(Path(name)), bytes) << "a dry run writes nothing";

    const Finished applied = Run("wartime-files", apply);
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    // Bytes 0 to 73 are the 74-byte head, four header bytes and the record, of the one file that
    // changed; tmod001.DAT is not counted.
    EXPECT_EQ(applied.out, "Patched bytes 0 to 73 of 1 file: TMod000.dat.\n");
    // The written values are read back through the records command rather than by raw offset, and
    // CsvColumn finds each field's column by its header name.
    const auto table = common::ParseCsv(Run("wartime-files", {"records", "TMod000.dat"}).out);
    const common::CsvRow& header = std::get<common::CsvTable>(table).rows.at(0);
    const common::CsvRow& row = std::get<common::CsvTable>(table).rows.at(1);
    EXPECT_EQ(row.at(static_cast<std::size_t>(common::CsvColumn(header, "MaxDamage"))), "600");
    EXPECT_EQ(row.at(static_cast<std::size_t>(common::CsvColumn(header, "Armor"))), "3");
    const std::string after = ReadBytes(Path("TMod000.dat"));
    // Everything past the head, the trailing text, is untouched.
    EXPECT_EQ(after.substr(target_model::FileHeadLength), before.at("TMod000.dat").substr(target_model::FileHeadLength));
    EXPECT_EQ(ReadBytes(Path("tmod001.DAT")), before.at("tmod001.DAT"));
    // Running the same apply again finds every value already in place and writes nothing.
    EXPECT_EQ(Run("wartime-files", apply).out, "No file has changed.\n");
}

// What a spreadsheet saves comes in exactly or not at all: a refused file
// writes nothing.
TEST_F(CommandLineTest, SpreadsheetCsvIsTakenExactlyOrRefused) {
    // One spreadsheet quirk per case, each applied to sheet.csv or converted from it.
    struct Case {
        const char* name;
        std::string csv;
        QStringList arguments;  // after the CSV file's name
        int exitCode;
        const char* inErr;
        std::string written;  // "": nothing; else what out.str holds
    };
    // The first three cases have no further arguments and run apply; the last two name out.str and
    // run convert. The byte 0xE9 is not valid UTF-8 on its own, so that sheet is read as
    // Windows-1252, a notice goes to standard error, and the byte reaches the string file
    // unchanged.
    const std::vector<Case> cases = {
        {"GermanThousands", "File;MaxDamage\nTMod000.dat;23.572\n", {}, 1, "thousands separator", ""},
        {"ErrorValue", "File,Armor\ntmod001.DAT,#N/A\n", {}, 1, "\"#N/A\" is a spreadsheet's error value", ""},
        {"FileNotThere", "File,Armor\nTMod042.dat,1\n", {}, 1, "unless --folder names the folder of the files", ""},
        {"SplitByAComma", "row,text\n1,Hello, world\n", {"out.str"}, 1, "past the header's last column", ""},
        {"Windows1252", "row,text\n1,caf\xE9\n", {"out.str"}, 0, "read as Western (Windows-1252)", StrImage({"caf\xE9"})},
    };
    const std::map<QString, std::string> before = {{"TMod000.dat", ReadBytes(Path("TMod000.dat"))},
                                                   {"tmod001.DAT", ReadBytes(Path("tmod001.DAT"))}};
    for (const Case& c : cases) {
        // Removed first, so an earlier case's output cannot pass for this one's.
        QFile::remove(Path("out.str"));
        WriteBytes(Path("sheet.csv"), c.csv);
        // The command is chosen by whether the case names an output file.
        const QString command = c.arguments.isEmpty() ? "apply" : "convert";
        const Finished run = Run("wartime-files", QStringList{command, "sheet.csv"} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.name << ": " << run.err;
        // The record files must be unchanged after every case, the conversions included.
        for (const auto& [name, bytes] : before) EXPECT_EQ(ReadBytes(Path(name)), bytes) << c.name;
        EXPECT_EQ(ReadBytes(Path("out.str")), c.written) << c.name;
    }
}

// The gettext tools judge the PO files convert writes, and what they write
// comes back: a template, a translation, a merge with a newer original, a file
// re-wrapped, commented and marked fuzzy by hand, a code page of its own.
TEST_F(CommandLineTest, TranslatingWithTheGettextTools) {
    // Runs a command line through /bin/sh -c in the temporary folder, so msgfmt, msgcat and
    // msgmerge come from the PATH.
    const auto gettext = [this](const QString& command) { return Run("/bin/sh", {"-c", command}); };
    // The rows hold a newline, a tab, quotes, a backslash, an empty row, and control and high
    // bytes; the translation differs in rows 2, 3 and 5 and repeats rows 1, 4 and 6.
    const string_editor::StringList original = {"Hurricane", "Line one\nline two\n",         "tab\there \"quoted\" \\",
                                                "",          "\x01\x1F\x7F\x81\x80 caf\xE9", "Flak"};
    const string_editor::StringList german = {"Hurricane", "Zeile eins\nZeile zwei\n",     "Tab\there",
                                              "",          "\x01\x1F\x7F\x81\x80 Caf\xE9", "Flak"};
    WriteBytes(Path("PNAMES.STR"), StrImage(original));
    WriteBytes(Path("GERMAN.STR"), StrImage(german));
    // A template from the original alone, and a translation from --source with the translated
    // string file.
    ASSERT_EQ(Run("wartime-files", {"convert", "PNAMES.STR", "pnames.pot"}).exitCode, 0);
    ASSERT_EQ(Run("wartime-files", {"convert", "--source", "PNAMES.STR", "GERMAN.STR", "german.po"}).exitCode, 0);
    // msgfmt --check must accept both files before any comes back.
    for (const char* po : {"pnames.pot", "german.po"}) {
        const Finished check = gettext(QStringLiteral("msgfmt --check -o /dev/null %1").arg(po));
        EXPECT_EQ(check.exitCode, 0) << po << ": " << check.err;
    }
    // Each route makes in.po with a gettext tool or a plain copy, and converting it back must give
    // the expected list. msgcat --width=24 re-wraps long strings over several lines, which convert
    // must join again.
    const struct {
        const char* name;
        QString command;  // makes in.po
        string_editor::StringList expected;
    } routes[] = {
        {"Msgcat", "msgcat pnames.pot -o in.po", original},
        {"Translation", "cp german.po in.po", german},
        {"MsgcatOfTheTranslation", "msgcat --width=24 german.po -o in.po", german},
    };
    for (const auto& route : routes) {
        ASSERT_EQ(gettext(route.command).exitCode, 0) << route.name;
        ASSERT_EQ(Run("wartime-files", {"convert", "in.po", "back.str"}).exitCode, 0) << route.name;
        EXPECT_EQ(ReadBytes(Path("back.str")), StrImage(route.expected)) << route.name;
    }

    // A newer original: row 3 changed, a row added. What did not change keeps its translation.
    string_editor::StringList newer = original;
    // Row 3, index 2, changes its text, and row 7 is added.
    newer[2] = "tab\there, changed";
    newer.push_back("Spitfire");
    WriteBytes(Path("NEWER.STR"), StrImage(newer));
    ASSERT_EQ(Run("wartime-files", {"convert", "NEWER.STR", "newer.pot"}).exitCode, 0);
    // msgmerge brings the translation onto the newer template; rows whose original did not change
    // keep their translation.
    ASSERT_EQ(gettext("msgmerge --quiet german.po newer.pot -o merged.po").exitCode, 0);
    const Finished merged = Run("wartime-files", {"convert", "merged.po", "merged.str"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    string_editor::StringList expected = german;
    expected[2] = newer[2];  // fuzzy or untranslated: the new original
    expected.push_back("Spitfire");
    EXPECT_EQ(ReadBytes(Path("merged.str")), StrImage(expected));
    // Read against its original, the original decides the rows, not the header msgmerge kept: a shorter
    // and a longer template, and a PO file with a row the original lacks.
    const string_editor::StringList shorter(original.begin(), original.end() - 1);
    WriteBytes(Path("SHORTER.STR"), StrImage(shorter));
    ASSERT_EQ(Run("wartime-files", {"convert", "SHORTER.STR", "shorter.pot"}).exitCode, 0);
    ASSERT_EQ(gettext("msgmerge --quiet german.po shorter.pot -o short.po").exitCode, 0);
    // Each PO file is read against a string original. In the last case german.po has six rows
    // against five, so row 6 is dropped with a message while convert still exits 0.
    const struct {
        QString original;
        QString po;
        string_editor::StringList expected;
        std::string inErr;
    } againstOriginals[] = {
        {"SHORTER.STR", "short.po", {german.begin(), german.end() - 1}, ""},
        {"NEWER.STR", "merged.po", expected, ""},
        {"SHORTER.STR", "german.po", {german.begin(), german.end() - 1}, "row 6: the original has 5 rows; not taken."},
    };
    for (const auto& each : againstOriginals) {
        const Finished run = Run("wartime-files", {"convert", "--source", each.original, each.po, "against.str"});
        EXPECT_EQ(run.exitCode, 0) << each.po.toStdString() << ": " << run.err;
        EXPECT_EQ(ReadBytes(Path("against.str")), StrImage(each.expected)) << each.po.toStdString();
        EXPECT_NE(run.err.find(each.inErr), std::string::npos) << run.err;
        // No case may warn that rows changed since translation.
        EXPECT_EQ(run.err.find("changed since"), std::string::npos) << run.err;
    }

    // As Poedit saves it: lines wrapped, a translator's comment, an entry marked fuzzy.
    WriteBytes(Path("edited.po"),
               "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de\\n\"\n\n"
               "# checked by the team\n#. row 1, 9 bytes\nmsgctxt \"1\"\nmsgid \"Hurricane\"\nmsgstr \"Hurri\"\n\"kan\"\n\n"
               "#, fuzzy\nmsgctxt \"2\"\nmsgid \"Flak\"\nmsgstr \"Flugabwehr\"\n");
    // Two entries keyed by msgctxt: row 1's translation spans two quoted lines that join to
    // Hurrikan, and the fuzzy row 2 keeps its msgid. The CSV begins with the UTF-8 byte order
    // mark, uses LF line ends and quotes every text.
    const Finished edited = Run("wartime-files", {"convert", "edited.po", "edited.csv"});
    EXPECT_EQ(edited.exitCode, 0);
    EXPECT_NE(edited.err.find("2 rows, 1 translated, 0 untranslated and 1 fuzzy"), std::string::npos) << edited.err;
    EXPECT_EQ(ReadBytes(Path("edited.csv")), "\xEF\xBB\xBFrow,text\n1,\"Hurrikan\"\n2,\"Flak\"\n");

    // Cyrillic: letters through Windows-1251 both ways.
    WriteBytes(Path("RUSSIAN.STR"), StrImage({"\xCF\xF0\xE8\xE2\xE5\xF2", "\x98"}));
    // With --code-page 1251 the string bytes become UTF-8 in the template, which msgfmt must
    // accept, and converting back with the same code page gives the file's exact bytes.
    ASSERT_EQ(Run("wartime-files", {"convert", "--code-page", "1251", "RUSSIAN.STR", "ru.pot"}).exitCode, 0);
    EXPECT_NE(ReadBytes(Path("ru.pot")).find("msgid \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\""), std::string::npos);
    EXPECT_EQ(gettext("msgfmt --check -o /dev/null ru.pot").exitCode, 0);
    ASSERT_EQ(Run("wartime-files", {"convert", "--code-page", "1251", "ru.pot", "ru.str"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("ru.str")), ReadBytes(Path("RUSSIAN.STR")));
    // A template named as output together with --source is refused as a command-line error, exit
    // 2.
    EXPECT_EQ(Run("wartime-files", {"convert", "--source", "PNAMES.STR", "GERMAN.STR", "german.pot"}).exitCode, 2);
    // 437 is not among the code pages the earlier message lists, 1252, 1250 and 1251, so this is
    // exit 2 as well.
    EXPECT_EQ(Run("wartime-files", {"convert", "--code-page", "437", "ru.pot", "ru.str"}).exitCode, 2);
}

// apply writes every file or none, never one outside its folder or one that is
// gone; and a name that is not UTF-8 keeps its bytes.
TEST_F(CommandLineTest, ApplyPatchesAllOrNothingInsideItsFolder) {
    QDir().mkpath(Path("mod"));
    QDir().mkpath(Path("outside"));
    for (const char* name : {"mod/TMod000.dat", "mod/TMod001.dat", "mod/TMod002.dat", "outside/target.dat"})
        WriteBytes(Path(name), RecordFile());
    // On Unix QFile::link makes a symbolic link, here from inside mod to a file outside it.
    ASSERT_TRUE(QFile::link(Path("outside/target.dat"), Path("mod/TMod007.dat")));
    // Reads the four real files and not the link, so a write through TMod007.dat would show as a
    // change to outside/target.dat.
    const auto snapshot = [this] {
        std::map<QString, std::string> files;
        for (const char* name : {"mod/TMod000.dat", "mod/TMod001.dat", "mod/TMod002.dat", "outside/target.dat"})
            files[name] = ReadBytes(Path(name));
        return files;
    };
    const auto before = snapshot();
    struct Case {
        const char* name;
        std::string csv;
        const char* inErr;
    };
    // Both CSVs start with a valid row for TMod000.dat; the second row is the one refused, yet the
    // first must not be written. Without --folder, apply looks for the files in the CSV's own
    // folder.
    const std::vector<Case> cases = {
        {"LinkOutOfTheFolder", "File,Armor\nTMod000.dat,5\nTMod007.dat,5\n", "outside the folder"},
        {"FileGoneAfterTheListing", "File,Armor\nTMod000.dat,5\nTMod009.dat,5\n", "TMod009.dat"},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("mod/changes.csv"), c.csv);
        const Finished run = Run("wartime-files", {"apply", "mod/changes.csv"});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(snapshot(), before) << c.name;
    }

    // The header goes to 01 00 00 00 too: the dry run says so.
    std::string header = RecordFile();
    // Only the first header byte changes; apply resets the header along with the Armor edit, and
    // the dry run lists the header change before the field.
    header[0] = 7;
    WriteBytes(Path("mod/TMod002.dat"), header);
    WriteBytes(Path("mod/changes.csv"), "File,Armor\nTMod002.dat,5\n");
    EXPECT_EQ(Run("wartime-files", {"apply", "--dry-run", "mod/changes.csv"}).out,
              "File,Field,Old,New\nTMod002.dat,Header,07 00 00 00,01 00 00 00\nTMod002.dat,Armor,0,5\n");

    // A folder and a model whose names are Latin-1 bytes, not UTF-8.
    ASSERT_EQ(Run("/bin/sh", {"-c",
                              "mkdir \"$(printf 'mod\\351')\" && cp mod/TMod000.dat \"$(printf 'mod\\351')/\" && "
                              "cp cube.3dz \"$(printf 'mod\\351/\\351t\\351.3dz')\""})
                  .exitCode,
              0);
    // The folder is given as raw bytes through the shell, and measure must print the model's name
    // with those same bytes.
    const Finished measured = Run("/bin/sh", {"-c", PROGRAM_FOLDER "/wartime-files measure \"$(printf 'mod\\351')\""});
    EXPECT_EQ(measured.exitCode, 0) << measured.err;
    EXPECT_NE(measured.out.find("\n\xE9t\xE9.3dz,1,2,1,"), std::string::npos) << measured.out;
    WriteBytes(Path("latin.csv"), "File,Armor\nTMod000.dat,9\n");
    const Finished applied =
        Run("/bin/sh", {"-c", PROGRAM_FOLDER "/wartime-files apply latin.csv --folder \"$(printf 'mod\\351')\""});
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    // od prints one unsigned byte at offset 12, record byte 8, four header bytes on; Armor sits
    // there, and 9 is the value the CSV set.
    EXPECT_EQ(Run("/bin/sh", {"-c", "od -An -tu1 -j12 -N1 \"$(printf 'mod\\351')/TMod000.dat\""}).out, "   9\n");
}

// A target that cannot be written stops apply before any file is: every file
// stays byte for byte (file permissions do not stop root).
TEST_F(CommandLineTest, ApplyWithAReadOnlyTargetWritesNothing_ReadOnly) {
    // Root can write a read-only file, so the refusal cannot be produced there.
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not stop root";
    const std::map<QString, std::string> before = {{"TMod000.dat", ReadBytes(Path("TMod000.dat"))},
                                                   {"tmod001.DAT", ReadBytes(Path("tmod001.DAT"))}};
    // The owner may still read the file but not write it.
    QFile::setPermissions(Path("tmod001.DAT"), QFile::ReadOwner);
    // TMod000.dat could be written on its own, but the unwritable second file must stop apply
    // before any write.
    WriteBytes(Path("changes.csv"), "File,Armor\nTMod000.dat,5\ntmod001.DAT,5\n");
    const Finished run = Run("wartime-files", {"apply", "changes.csv"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tmod001.DAT: Permission denied"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No file was written."), std::string::npos) << run.err;
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadBytes(Path(name)), bytes) << name.toStdString();
}

}  // namespace

// apply against a CSV's Base: what the CSV changed since it was exported goes
// onto what each file holds now; another program's change stays, a value both
// changed stops everything, and two names of one file are refused.
TEST_F(CommandLineTest, ApplyPutsOnlyWhatTheCsvChangedSinceItsBase) {
    // Four header bytes, then record bytes 8 and 20, where Record writes Armor and Score.
    constexpr int ArmorAt = 4 + 8;
    constexpr int ScoreAt = 4 + 20;
    // WithCell under a shorter name, used by every case below.
    const auto edited = WithCell;
    struct Case {
        const char* name;
        int outsideArmor;  // another program writes it after the export; -1: none
        std::function<std::string(const std::string&)> edit;
        int exitCode;
        const char* inErr;
        int armor, score;  // what TMod000.dat then holds
    };
    // In OutsideChangeKept Armor stays 99 from the outside write and Score becomes 33 from the
    // CSV. In BothChanged 99 against 7 stops everything. In WithoutBase the CSV's Armor 0 is taken
    // as given and overwrites the 99. The link cases edit one file under two names.
    const std::vector<Case> cases = {
        {"OutsideChangeKept", 99, [&](const std::string& c) { return edited(c, "TMod000.dat", "Score", "33"); }, 0, "", 99, 33},
        {"BothChanged", 99, [&](const std::string& c) { return edited(c, "TMod000.dat", "Armor", "7"); }, 1,
         "Armor is 99 in the file and 7 in r.csv.\nwartime-files: No file was written.", 99, 0},
        {"WithoutBase", 99, [&](const std::string& c) { return edited(edited(c, "TMod000.dat", "Score", "33"), "", "Base", ""); },
         0, "r.csv has no Base column, so each value in it is taken as given", 0, 33},
        {"MalformedBase", -1, [&](const std::string& c) { return edited(c, "TMod000.dat", "Base", "b0100"); }, 1,
         R"(column "Base": "b0100" is no Base)", 0, 0},
        {"LinkToAnother", -1,
         [&](const std::string& c) { return edited(edited(c, "TMod004.dat", "Armor", "1"), "TMod005.dat", "Score", "2"); }, 1,
         "TMod004.dat and mod/TMod005.dat are one file", 0, 0},
        {"HardLinkToAnother", -1,
         [&](const std::string& c) { return edited(edited(c, "TMod004.dat", "Armor", "1"), "TMod006.dat", "Score", "2"); }, 1,
         "TMod004.dat and mod/TMod006.dat are one file", 0, 0},
    };
    for (const Case& c : cases) {
        // Each case rebuilds mod from nothing, so no case sees another's writes or links.
        QDir(Path("mod")).removeRecursively();
        QDir().mkpath(Path("mod"));
        for (const char* name : {"mod/TMod000.dat", "mod/TMod004.dat"}) WriteBytes(Path(name), RecordFile());
        // A relative symbolic link, resolved against mod/, so TMod005.dat names TMod004.dat.
        ASSERT_TRUE(QFile::link("TMod004.dat", Path("mod/TMod005.dat")));
        // POSIX link makes a hard link: a second name for the same file with no link visible,
        // which apply must still recognise. encodeName gives the paths' local 8-bit bytes.
        ASSERT_EQ(::link(QFile::encodeName(Path("mod/TMod004.dat")), QFile::encodeName(Path("mod/TMod006.dat"))), 0);
        // The exported CSV, with its Base, records the files before the outside change.
        const Finished exported = Run("wartime-files", {"records", "mod"});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        std::string file = ReadBytes(Path("mod/TMod000.dat"));
        // Another program writes Armor after the export, by the file's raw byte.
        if (c.outsideArmor >= 0) file[ArmorAt] = static_cast<char>(c.outsideArmor);
        WriteBytes(Path("mod/TMod000.dat"), file);
        // A copy of TMod004.dat taken before apply, to show the link cases wrote nothing through
        // any of its names.
        const std::string linked = ReadBytes(Path("mod/TMod004.dat"));
        WriteBytes(Path("r.csv"), c.edit(exported.out));

        // The dry run goes first; its output is checked only for OutsideChangeKept, where the
        // outside Armor change is not listed because the CSV did not make it.
        const Finished dryRun = Run("wartime-files", {"apply", "--dry-run", "--folder", "mod", "r.csv"});
        const Finished run = Run("wartime-files", {"apply", "--folder", "mod", "r.csv"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.name << ": " << run.err;
        const std::string after = ReadBytes(Path("mod/TMod000.dat"));
        EXPECT_EQ(static_cast<int>(after[ArmorAt]), c.armor) << c.name;
        EXPECT_EQ(static_cast<int>(after[ScoreAt]), c.score) << c.name;
        // The 74-byte head is followed by the trailing text, which must survive every case.
        EXPECT_EQ(after.substr(74), "after the record") << c.name;
        EXPECT_EQ(ReadBytes(Path("mod/TMod004.dat")), linked) << c.name;
        if (std::string(c.name) == "OutsideChangeKept") {
            EXPECT_EQ(dryRun.out, "File,Field,Old,New\nTMod000.dat,Score,0,33\n") << c.name;
        }
    }
}

// A PO file is read whole or not at all, and against its original where one is given.
TEST_F(CommandLineTest, PoFilesAreReadWholeAndAgainstTheirOriginal) {
    // HOLE.STR leaves row 2 empty, NEWER.STR inserts Mosquito as row 2 and shifts the later rows
    // down one, and OTHER.STR shares no row with EN.STR.
    WriteBytes(Path("EN.STR"), StrImage({"Hurricane", "Spitfire", "Flak", "Tank"}));
    WriteBytes(Path("DE.STR"), StrImage({"Hurrikan", "Spitfire", "Flugabwehr", "Panzer"}));
    WriteBytes(Path("HOLE.STR"), StrImage({"Hurrikan", "", "Flugabwehr", "Panzer"}));
    WriteBytes(Path("NEWER.STR"), StrImage({"Hurricane", "Mosquito", "Spitfire", "Flak", "Tank"}));
    WriteBytes(Path("OTHER.STR"), StrImage({"a", "b", "c", "d"}));
    ASSERT_EQ(Run("wartime-files", {"convert", "--source", "EN.STR", "DE.STR", "de.po"}).exitCode, 0);
    const std::string translated = ReadBytes(Path("de.po"));
    // The translation's header records the original's row count.
    EXPECT_NE(translated.find("\"X-Row-Count: 4\\n\""), std::string::npos) << translated;
    WriteBytes(Path("empty.po"), "");
    // rfind finds the last "#. row 4" comment and cuts the file there, so row 4's entry is gone
    // while the header still names four rows.
    WriteBytes(Path("cut.po"), translated.substr(0, translated.rfind("\n#. row 4")));
    std::string glyph = translated;
    // Replaces the six letters of Panzer with text holding a three-byte sequence, which the
    // refusal below must name.
    glyph.replace(glyph.find("Panzer"), 6, "Pan\xE2\x90\x80zer");
    WriteBytes(Path("glyph.po"), glyph);
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        std::string inErr;
        string_editor::StringList written;  // into out.str; empty: nothing written
    };
    // In StaleRows rows 2 to 5 of NEWER.STR differ from de.po's originals (Mosquito against
    // Spitfire, Spitfire against Flak, Flak against Tank, Tank against no row), so they keep the
    // new original, while row 1 keeps Hurrikan.
    const std::vector<Case> cases = {
        {"Empty", {"empty.po", "out.str"}, 1, "it holds no entry of a row", {}},
        {"LastRowsLost", {"cut.po", "out.str"}, 1, "its header names 4 rows (X-Row-Count:), but row 4 has no entry", {}},
        {"EmptyTranslation", {"--source", "EN.STR", "HOLE.STR", "out.po"}, 1, "row 2 is empty in the translation", {}},
        {"GlyphOfAByte", {"glyph.po", "out.str"}, 1, "is how lunvarre's grid shows byte 0, not that byte", {}},
        {"NotTheOriginal", {"--source", "OTHER.STR", "de.po", "out.str"}, 1, "which is not the original", {}},
        {"StaleRows",
         {"--source", "NEWER.STR", "de.po", "out.str"},
         0,
         "4 rows changed since they were translated: 2, 3, 4 and 5; they keep the original.",
         {"Hurrikan", "Mosquito", "Spitfire", "Flak", "Tank"}},
        {"AsTranslated", {"--source", "EN.STR", "de.po", "out.str"}, 0, "", {"Hurrikan", "Spitfire", "Flugabwehr", "Panzer"}},
    };
    for (const Case& c : cases) {
        // Both possible outputs are removed before each case.
        QFile::remove(Path("out.str"));
        QFile::remove(Path("out.po"));
        const Finished run = Run("wartime-files", QStringList{"convert"} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(ReadBytes(Path("out.str")), c.written.empty() ? std::string() : StrImage(c.written)) << c.name;
        // No case may write out.po, not even the refused one that names it.
        EXPECT_FALSE(QFile::exists(Path("out.po"))) << c.name;
    }

    // A name that is not UTF-8 is written with its own bytes, not a stand-in for them.
    WriteBytes(Path("in.txt"), "one\r\ntwo\r\n");
    // The output name carries byte 0xE9 through the shell as a raw byte.
    const Finished latin = Run("/bin/sh", {"-c", PROGRAM_FOLDER "/wartime-files convert in.txt \"$(printf 'out\\351.csv')\""});
    EXPECT_EQ(latin.exitCode, 0) << latin.err;
    // ls dumped with od -c, spaces and newlines removed, shows each byte of the names as an octal
    // escape; the octal sequence searched for must not appear in place of the name's byte.
    EXPECT_EQ(Run("/bin/sh", {"-c", "ls | od -An -c | tr -d ' \\n'"}).out.find("out\\357\\277\\275"), std::string::npos);
    // The file opens under its raw-byte name and holds the converted rows.
    EXPECT_NE(Run("/bin/sh", {"-c", "cat \"$(printf 'out\\351.csv')\""}).out.find("\"one\""), std::string::npos);
}

// An original folder and three mods: compare's lines for each kind changed by
// one mod, by two alike and by two differently, and merge's folder read back
// with the tools' own readers.
class CompareMergeTest : public CommandLineTest {
protected:
    // On top of the base files: an original folder and mods a, b and c, spelled in various letter
    // cases, that share some changes, conflict in others, and leave one file byte-identical.
    void SetUp() override {
        CommandLineTest::SetUp();
        string_editor::StringList everyByte(1);
        // One row of bytes 1 to 255; c's string file has one row where the original has three.
        for (int code = 1; code < 256; ++code) everyByte.front() += static_cast<char>(code);
        Put("orig/TMod004.dat", Record(6, 10) + "tail");
        Put("orig/TMod005.dat", Record(6, 10));
        Put("orig/TMod006.dat", Record(6, 10));
        Put("orig/Tartypes.txt", "Tank\r\nShip\r\n");
        Put("orig/text/PNAMES.STR", StrImage({"one", "two", "three"}));
        Put("orig/models/cube.3dz", "model");
        Put("a/TMOD004.DAT", Record(7, 10) + "tail");  // Armor, paired in any letter case
        Put("b/TMod004.dat", Record(6, 33) + "tail");  // Score
        Put("a/TMod005.dat", Record(8, 10));           // Armor both, differently
        Put("b/TMod005.dat", Record(9, 10));
        Put("a/TMod006.dat", Record(6, 10));  // byte-identical: no difference
        Put("a/TARTYPES.TXT", "Tank\r\nBoat\r\n");
        Put("b/Tartypes.txt", "Tank\r\nBoat\r\nFlak\r\n");  // the same change, and a line added
        Put("a/TEXT/pnames.str", StrImage({"one", "TWO", "three", "four"}));
        Put("b/text/PNAMES.STR", StrImage({"one", "two", "three", "four"}));  // row 4 added alike
        Put("a/models/CUBE.3DZ", "model!");
        Put("b/new.bin", "new");
        Put("c/text/PNAMES.STR", StrImage(everyByte));
    }

    // Creates the parent folders first, so nested names such as orig/text/PNAMES.STR can be
    // written directly.
    void Put(const QString& name, const std::string& bytes) {
        QDir().mkpath(QFileInfo(Path(name)).path());
        WriteBytes(Path(name), bytes);
    }

    // The head alone, 74 bytes; callers add "tail" where a file carries more, which makes 78
    // bytes.
    static std::string Record(int armor, int score) {
        target_model::RecordBytes bytes{};
        bytes[8] = static_cast<std::uint8_t>(armor);
        bytes[20] = static_cast<std::uint8_t>(score);
        const target_model::FileHead head = target_model::FileHeadOf(bytes);
        return {head.begin(), head.end()};
    }
};

// Paths are shown in the original's spelling, and files come in case-insensitive path order. Type
// rows count from 0, so Ship is 1, and string rows from 1. TMod004.dat's Armor reads 6, 7, 6,
// changed by one mod, and TMod005.dat's 6, 8, 9 is a conflict. TMod006.dat, alike everywhere,
// gives no line.
TEST_F(CompareMergeTest, ComparesEachKindValueByValue) {
    const Finished run = Run("wartime-files", {"compare", "orig", "a", "b"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "File,Kind,Where,Original,a,b,Status\n"
              "models/cube.3dz,model,,\"5 bytes, sha256 9372c470\",\"6 bytes, sha256 34d3bf97\",,changed\n"
              "new.bin,file,,,,\"3 bytes, sha256 11507a0e\",added\n"
              "Tartypes.txt,types,1,Ship,Boat,Boat,same change\n"
              "Tartypes.txt,types,2,,,Flak,added\n"
              "text/PNAMES.STR,strings,2,two,TWO,two,changed\n"
              "text/PNAMES.STR,strings,4,,four,four,added\n"
              "TMod004.dat,record,Armor,6,7,6,changed\n"
              "TMod004.dat,record,Score,10,10,33,changed\n"
              "TMod005.dat,record,Armor,6,8,9,conflict\n");

    // A string of every byte, escaped as lunvarre's CSV writes it; a damaged record; two names of one file.
    Put("d/TMod004.dat", "short");
    // d's five-byte record is reported as damaged and exits 1, while c's string of every byte is
    // printed with escapes.
    const Finished escaped = Run("wartime-files", {"compare", "orig", "c", "d"});
    EXPECT_EQ(escaped.exitCode, 1);
    EXPECT_NE(escaped.out.find("text/PNAMES.STR,strings,1,one,\"\\x01\\x02"), std::string::npos) << escaped.out;
    EXPECT_NE(escaped.out.find("TMod004.dat,record,,\"78 bytes, sha256 "), std::string::npos) << escaped.out;
    EXPECT_NE(escaped.out.find(",\"5 bytes, sha256 f9b0078b\",damaged\n"), std::string::npos) << escaped.out;
    EXPECT_NE(escaped.err.find("d/TMod004.dat: it is 5 bytes long"), std::string::npos) << escaped.err;
    // A second name for the same file, differing only in letter case, makes the folder refused.
    Put("d/tmod004.dat", "x");
    const Finished twice = Run("wartime-files", {"compare", "orig", "d"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("it holds TMod004.dat and tmod004.dat, whose names differ in letter case only"), std::string::npos)
        << twice.err;
}

// Cases run in order; out may exist only after PreferLater, the last. After each, a must still
// hold its six entries, so nothing was written into it or through the link, and no hidden
// .out.merging folder may be left.
TEST_F(CompareMergeTest, MergesIntoANewFolderOrNothing) {
    ASSERT_TRUE(QFile::link(Path("a"), Path("link_to_a")));
    QDir().mkpath(Path("full"));
    Put("full/keep.txt", "x");
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* inErr;
        const char* out;  // the folder that must then hold the merge, or nothing
    };
    const std::vector<Case> cases = {
        {"Conflict", {"orig", "a", "b", "--into", "out"}, 3, "1 value is changed differently by two mods", nullptr},
        {"IntoAMod", {"orig", "a", "b", "--prefer-later", "--into", "a/out"}, 1, "is, or lies inside, a,", nullptr},
        {"IntoALinkToAMod", {"orig", "a", "b", "--prefer-later", "--into", "link_to_a"}, 1, "is, or lies inside, a,", nullptr},
        {"IntoAFullFolder",
         {"orig", "a", "b", "--prefer-later", "--into", "full"},
         1,
         "full holds files already (keep.txt)",
         nullptr},
        {"DryRun", {"orig", "a", "b", "--prefer-later", "--dry-run", "--into", "out"}, 0, "", nullptr},
        {"PreferLater", {"orig", "a", "b", "--prefer-later", "--into", "out"}, 0, "Merged 6 files into out.", "out"},
    };
    for (const Case& c : cases) {
        const Finished run = Run("wartime-files", QStringList{"merge"} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(QDir(Path("out")).exists(), c.out != nullptr) << c.name;
        EXPECT_EQ(QDir(Path("a")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 6) << c.name;
        EXPECT_EQ(QDir(Path(".")).entryList({".out.merging*"}, QDir::AllEntries | QDir::Hidden).size(), 0) << c.name;
        if (std::string(c.name) == "DryRun") {
            EXPECT_NE(run.out.find(",Status,Result,Take\n"), std::string::npos) << run.out;
        }
    }
    // Every byte as the rule says, read back with the tools' own readers.
    EXPECT_EQ(ReadBytes(Path("out/TMod004.dat")), Record(7, 33) + "tail");
    const Finished records = Run("wartime-files", {"records", "out"});
    EXPECT_EQ(records.exitCode, 0) << records.err;
    EXPECT_EQ(ReadBytes(Path("out/TMod005.dat")), Record(9, 10));  // the later mod's Armor
    // b's change matches a's, and b's added line comes after it, with CR LF line ends.
    EXPECT_EQ(ReadBytes(Path("out/Tartypes.txt")), "Tank\r\nBoat\r\nFlak\r\n");
    // a's TWO over b's unchanged two, and row 4, added alike by both.
    EXPECT_EQ(ReadBytes(Path("out/text/PNAMES.STR")), StrImage({"one", "TWO", "three", "four"}));
    EXPECT_EQ(ReadBytes(Path("out/models/cube.3dz")), "model!");
    EXPECT_EQ(ReadBytes(Path("out/new.bin")), "new");
    EXPECT_FALSE(QFile::exists(Path("out/TMod006.dat")));  // no mod changed it

    // Every byte of a string kept through a merge; the rows a table ends before stay.
    const Finished bytes = Run("wartime-files", {"merge", "orig", "c", "--into", "every"});
    // c's table ends after row 1, so rows 2 and 3 come from the original.
    EXPECT_EQ(bytes.exitCode, 0) << bytes.err;
    string_editor::StringList rows = {"", "two", "three"};
    for (int code = 1; code < 256; ++code) rows.front() += static_cast<char>(code);
    EXPECT_EQ(ReadBytes(Path("every/text/PNAMES.STR")), StrImage(rows));
}

// The merge rule through the real program, a case for each fault it mends:
// tables that end early, folders behind links or in two spellings, type lists
// with LF line ends, whole files told apart, files of any size, a command line
// that cannot be misread, and choices kept in a file.
class MergeRuleTest : public CompareMergeTest {
protected:
    // Each helper prepends its command to the given arguments.
    Finished Compare(const QStringList& folders) const { return Run("wartime-files", QStringList{"compare"} + folders); }
    Finished Merge(const QStringList& arguments) const { return Run("wartime-files", QStringList{"merge"} + arguments); }
};

// modE ends after row 5, having changed it; modF changes row 7; score adds row 8. A mod that ends
// early leaves the later rows to the others, in either order.
TEST_F(MergeRuleTest, ARowAModLacksIsARowItLeavesAlone) {
    Put("o/PNAMES.STR", StrImage({"a", "b", "c", "d", "e", "f", "g"}));
    Put("modE/PNAMES.STR", StrImage({"a", "b", "c", "d", "E"}));
    Put("modF/PNAMES.STR", StrImage({"a", "b", "c", "d", "e", "f", "G"}));
    Put("score/PNAMES.STR", StrImage({"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(Compare({"o", "modE", "modF"}).out,
              "File,Kind,Where,Original,modE,modF,Status\n"
              "PNAMES.STR,strings,5,e,E,e,changed\n"
              "PNAMES.STR,strings,rows 6 to 7,ends after row 7,ends after row 5,ends after row 7,shorter\n"
              "PNAMES.STR,strings,7,g,,G,changed\n");
    const struct {
        QStringList mods;
        string_editor::StringList merged;
    } cases[] = {
        {{"modE", "modF"}, {"a", "b", "c", "d", "E", "f", "G"}},
        {{"score", "modE"}, {"a", "b", "c", "d", "E", "f", "g", "h"}},
        {{"modE", "score"}, {"a", "b", "c", "d", "E", "f", "g", "h"}},
    };
    for (const auto& c : cases) {
        const QString out = "out_" + c.mods.join('_');
        const Finished merged = Merge(QStringList{"o"} + c.mods + QStringList{"--prefer-later", "--into", out});
        EXPECT_EQ(merged.exitCode, 0) << merged.err;
        EXPECT_EQ(ReadBytes(Path(out + "/PNAMES.STR")), StrImage(c.merged)) << out.toStdString();
    }
}

// Links are followed: m1's data is a link to store/data, and o2's data folder is itself a link.
TEST_F(MergeRuleTest, FoldersAsTheModderKeepsThem) {
    // A mod's folder behind a link; an original's folder behind one, with two mods changing different fields.
    Put("store/data/TMod002.dat", Record(9, 10));
    Put("o/data/TMod002.dat", Record(6, 10));
    Put("shared/TMod002.dat", Record(6, 10));
    Put("m2/data/TMod002.dat", Record(6, 25));
    QDir().mkpath(Path("m1"));
    QDir().mkpath(Path("o2"));
    ASSERT_TRUE(QFile::link("../store/data", Path("m1/data")));
    ASSERT_TRUE(QFile::link("../shared", Path("o2/data")));
    EXPECT_EQ(Compare({"o", "m1"}).out, "File,Kind,Where,Original,m1,Status\ndata/TMod002.dat,record,Armor,6,9,changed\n");
    // Armor 9 from m1 and Score 25 from m2 combine into one record, written into a real folder
    // rather than a link.
    const Finished both = Merge({"o2", "m1", "m2", "--into", "fields"});
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(ReadBytes(Path("fields/data/TMod002.dat")), Record(9, 25));
    EXPECT_FALSE(QFileInfo(Path("fields/data")).isSymLink());
    // A link back to a folder above it is refused, by name.
    ASSERT_TRUE(QFile::link("..", Path("m2/data/up")));
    const Finished loop = Compare({"o", "m2"});
    EXPECT_EQ(loop.exitCode, 1);
    EXPECT_NE(loop.err.find("the link m2/data/up: it leads back to"), std::string::npos) << loop.err;
    // One spelling per folder: the original's, else the first mod's that has it.
    QDir(Path("o/data")).removeRecursively();
    Put("o/Data/x.bin", "x");
    Put("caseA/NewDir/a.3dz", "a");
    Put("caseA/DATA/y.bin", "y");
    Put("caseB/newdir/b.3dz", "b");
    Put("caseB/data/z.bin", "z");
    const Finished spelled = Merge({"o", "caseA", "caseB", "--into", "spelled"});
    EXPECT_EQ(spelled.exitCode, 0) << spelled.err;
    EXPECT_EQ(QDir(Path("spelled")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Data", "NewDir"}));
    EXPECT_EQ(QDir(Path("spelled/NewDir")).entryList(QDir::Files), (QStringList{"a.3dz", "b.3dz"}));
    EXPECT_EQ(Compare({"o", "spelled"}).exitCode, 0);
    // A file of one mod where another has a folder is one name to the game: refused.
    Put("caseC/NEWDIR", "a file");
    const Finished clash = Merge({"o", "caseA", "caseC", "--into", "clash"});
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_NE(clash.err.find("NEWDIR is a file in one folder and NewDir a folder in another"), std::string::npos) << clash.err;
}

TEST_F(MergeRuleTest, TypeListsAreReadAsTheirAuthorsMeant) {
    Put("o/Tartypes.txt", "Tank\r\nShip\r\nFlak\r\n");
    Put("lfA/Tartypes.txt", "Tank\nBig ship\nFlak\n");
    Put("lfB/Tartypes.txt", "Tank\nShip\nHeavy flak");
    const Finished compared = Compare({"o", "lfA", "lfB"});
    EXPECT_EQ(compared.out,
              "File,Kind,Where,Original,lfA,lfB,Status\n"
              "Tartypes.txt,types,1,Ship,Big ship,Ship,changed\n"
              "Tartypes.txt,types,2,Flak,Flak,Heavy flak,changed\n");
    EXPECT_NE(compared.err.find("lfA/Tartypes.txt ends its lines with LF alone; the game reads CR LF"), std::string::npos)
        << compared.err;
    EXPECT_EQ(Merge({"o", "lfA", "lfB", "--into", "types"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("types/Tartypes.txt")), "Tank\r\nBig ship\r\nHeavy flak\r\n");
}

TEST_F(MergeRuleTest, FilesAreToldApartByTheirContents) {
    // Too short for a record, but identical in both folders, so it gives no line at all.
    Put("o/TMod030.dat", std::string(60, '\3'));  // too short to be a record, and alike everywhere
    Put("m1/TMod030.dat", std::string(60, '\3'));
    // Absent from the original, and added with different contents by two mods: a conflict.
    Put("m1/readme.txt", "Flak, by modder A");
    Put("m2/readme.txt", "Flak, by modder B");
    const Finished compared = Compare({"o", "m1", "m2"});
    EXPECT_EQ(compared.exitCode, 0) << compared.err;
    EXPECT_EQ(compared.out,
              "File,Kind,Where,Original,m1,m2,Status\n"
              "readme.txt,file,,,\"17 bytes, sha256 e555b603\",\"17 bytes, sha256 13b925d1\",conflict\n");
    // A file larger than the blocks it is read in, compared and copied whole.
    std::string large(3 * 1024 * 1024 + 7, '\0');
    // i * 131 % 251 repeats every 251 bytes, a length no power-of-two block divides, so reading a
    // block at the wrong offset gives different bytes.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
    Put("o/models/big.3dz", large);
    // Only the lowest bit of the last byte differs, past the first 3 MiB.
    large.back() = static_cast<char>(large.back() ^ 1);
    Put("m1/models/BIG.3DZ", large);
    EXPECT_EQ(Merge({"o", "m1", "--into", "big"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("big/models/big.3dz")), large);
#ifndef __SANITIZE_ADDRESS__  // its shadow memory takes more address space than the limit leaves
    // One larger than the memory allowed: compared all the same.
    QFile huge(Path("m1/models/huge.3dz"));
    // 3 << 30 is 3221225472 bytes; the file exists only in m1.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64{3} << 30));
    huge.close();
    // ulimit -v counts kilobytes, so the child gets about 1 GB of address space, less than the
    // file, and must compare it without holding it whole.
    const Finished limited = Run("/bin/sh", {"-c", "ulimit -v 1000000 && " PROGRAM_FOLDER "/wartime-files compare o m1"});
    EXPECT_EQ(limited.exitCode, 0) << limited.err;
    EXPECT_NE(limited.out.find("models/huge.3dz,model,,,\"3221225472 bytes, sha256 "), std::string::npos) << limited.out;
#endif
}

TEST_F(MergeRuleTest, ACommandLineThatCannotBeMisread) {
    Put("o/TMod002.dat", Record(6, 10));
    Put("Status/TMod002.dat", Record(7, 10));
    Put("x/Take/TMod002.dat", Record(8, 10));
    Put("y/Take/TMod002.dat", Record(8, 10));
    // A mod folder named Status would clash with the Status column, so its heading becomes "Status
    // (mod 1)"; the two Take folders are told apart by their paths.
    const Finished headed = Compare({"o", "Status", "x/Take", "y/Take"});
    EXPECT_EQ(headed.out.substr(0, headed.out.find('\n')), "File,Kind,Where,Original,Status (mod 1),x/Take,y/Take,Status");
    const Finished twice = Merge({"o", "Status", "--into", "one", "--into", "two"});
    // A repeated --into is a command-line error, exit 2, and neither folder is made.
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("--into is given twice"), std::string::npos) << twice.err;
    EXPECT_FALSE(QDir(Path("one")).exists() || QDir(Path("two")).exists());
}

// Each form of Take, a choice whose base changed since (a mod's value, a mod
// added that changes the place), and a Take that names nothing.
TEST_F(MergeRuleTest, ChoicesInAFileMakeMergesRepeatable) {
    // compare's CSV with two columns more on every line, as a spreadsheet saves it.
    std::string choices;
    // Adds two columns to compare's output: headings on the header line, and two empty cells on
    // every other. choices is still empty only while the header is being handled.
    for (const QString& line : QString::fromStdString(Compare({"orig", "a", "b"}).out).split('\n', Qt::SkipEmptyParts))
        choices += line.toStdString() + (choices.empty() ? ",Result,Take\n" : ",,\n");
    // Finds the line, then the first ",,\n" after it, and replaces its two commas with a comma and
    // the value. A value of "42,Result" therefore gives Result 42 and Take Result, and ",a" leaves
    // Result empty with Take a.
    const auto take = [&choices](const std::string& line, const std::string& value) {
        const std::size_t at = choices.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        choices.replace(choices.find(",,\n", at), 2, "," + value);
    };
    take("TMod005.dat,record,Armor,6,8,9,conflict", ",a");
    take("TMod004.dat,record,Score,10,10,33,changed", ",Original");
    take("TMod004.dat,record,Armor,6,7,6,changed", "42,Result");
    // The escape in Result is read, so row 2 becomes Two, as the merged file must show.
    take("text/PNAMES.STR,strings,2,two,TWO,two,changed", "Tw\\x6F,Result");
    take("models/cube.3dz", ",leave out");
    WriteBytes(Path("choices.csv"), choices);
    const Finished merged = Merge({"orig", "a", "b", "--decisions", "choices.csv", "--into", "chosen"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    // The merge echoes each decision line with the value it took in the Result column.
    EXPECT_NE(merged.out.find("TMod005.dat,record,Armor,6,8,9,conflict,8,a\n"), std::string::npos) << merged.out;
    EXPECT_NE(merged.out.find("TMod004.dat,record,Score,10,10,33,changed,10,Original\n"), std::string::npos) << merged.out;
    EXPECT_EQ(ReadBytes(Path("chosen/TMod005.dat")), Record(8, 10));
    // Armor 42 from Result, Score 10 from Original, and the tail kept.
    EXPECT_EQ(ReadBytes(Path("chosen/TMod004.dat")), Record(42, 10) + "tail");
    EXPECT_EQ(ReadBytes(Path("chosen/text/PNAMES.STR")), StrImage({"one", "Two", "three", "four"}));
    EXPECT_FALSE(QFileInfo::exists(Path("chosen/models/cube.3dz")));

    // Since the choices: b changed Armor of TMod005.dat, and a new mod c2 changes Score of TMod004.dat.
    Put("b/TMod005.dat", Record(10, 10));
    Put("c2/TMod004.dat", Record(6, 44) + "tail");
    const Finished stale = Merge({"orig", "a", "b", "c2", "--decisions", "choices.csv", "--into", "stale"});
    EXPECT_EQ(stale.exitCode, 3);
    EXPECT_NE(stale.err.find("Stale choice, not applied: TMod005.dat Armor: b holds 10, the choice was made when it held 9."),
              std::string::npos)
        << stale.err;
    EXPECT_NE(stale.err.find("TMod004.dat Score: c2 changes it to 44, and the choice was made without c2."), std::string::npos)
        << stale.err;
    EXPECT_FALSE(QDir(Path("stale")).exists());
    // With --prefer-later the stale choices give way and b's current 10 is taken.
    EXPECT_EQ(Merge({"orig", "a", "b", "c2", "--decisions", "choices.csv", "--prefer-later", "--into", "later"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("later/TMod005.dat")), Record(10, 10));

    const struct {
        const char* line;
        const char* says;
    } malformed[] = {{"TMod005.dat,record,Armor,6,8,9,conflict,,Armr", "Take \"Armr\" names no column"},
                     {"TMod005.dat,record,Armor,6,8,9,conflict,300,Result", "\"300\" is outside 0 to 255"},
                     {"text/PNAMES.STR,strings,2,two,TWO,two,changed,,leave out", "only a whole file or a record file"},
                     {"Tartypes.txt,types,1,Ship,Boat,Boat,same change,Big\\nship,Result", "a type name holds no CR or LF"}};
    for (const auto& each : malformed) {
        WriteBytes(Path("bad.csv"), "File,Kind,Where,Original,a,b,Status,Result,Take\n" + std::string(each.line) + "\n");
        const Finished refused = Merge({"orig", "a", "b", "--decisions", "bad.csv", "--into", "bad"});
        EXPECT_EQ(refused.exitCode, 1) << each.line;
        EXPECT_NE(refused.err.find("bad.csv, line 2: "), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(each.says), std::string::npos) << refused.err;
        EXPECT_FALSE(QDir(Path("bad")).exists());
    }
}
