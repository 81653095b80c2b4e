/*
 * Builds the compare-and-merge sample folders: an original folder and mod folders, each file
 * assembled in memory by the helpers and written by WriteFile. Records are 74-byte TMod files
 * whose bytes follow from the record number apart from Armor and Score, so a mod's record differs
 * from the original's only where those arguments differ. String tables go through BuildStrImage
 * and models through Build3dz.
 */
#include "mod_folders.h"

#include "model_files.h"
#include "str_format.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace samples {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so callers can name paths such as DIR/mod_a/models without
// making them.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string RecordName(int number) {
    std::string digits = std::to_string(number);
    // Pads the number to three digits: 7 gives TMod007.dat, 42 gives TMod042.dat.
    return "TMod" + std::string(3 - digits.size(), '0') + digits + ".dat";
}

// A TModXYZ.dat: header 1, a record whose bytes follow from its number, then its Armor and Score.
std::string RecordFile(int number, int armor, int score) {
    std::string bytes(74, '\0');
    bytes[0] = 1;
    // Record 2's first two bytes are 62 and 69: (62 + 0) % 251 and (62 + 7) % 251, the same on
    // every run.
    for (std::size_t c = 0; c < 70; ++c) bytes[4 + c] = static_cast<char>((number * 31 + static_cast<int>(c) * 7) % 251);
    // Armor goes at record byte 8 and Score at byte 20, the offsets make_samples gives them.
    bytes[4 + 8] = static_cast<char>(armor);
    bytes[4 + 20] = static_cast<char>(score);
    return bytes;
}

std::string StringFile(const string_editor::StringList& rows) {
    return std::get<std::string>(string_editor::BuildStrImage(rows));
}

// Rows of 25 bytes: 2,000 of them nearly fill a string file's 65,535 bytes.
string_editor::StringList TableRows(int table, int changedEvery, char mark) {
    string_editor::StringList rows;
    for (int row = 0; row < 2000; ++row) {
        std::string text = "Table " + std::to_string(table) + " row " + std::to_string(row);
        // A changedEvery of 0 marks no row and skips the modulo; otherwise row 0 and every
        // changedEvery-th row after it get the mark.
        if (changedEvery > 0 && row % changedEvery == 0) text += std::string(1, mark);
        // Pads with dots to 25 bytes: "Table 1 row 7b" keeps its 14 characters and gains 11 dots.
        text.resize(25, '.');
        rows.push_back(text);
    }
    return rows;
}

std::string ChangedModel(const std::string& model, char mark) {
    std::string changed = model;
    // Overwrites only the middle byte, so each mod model differs from the original in at most that
    // byte.
    changed[changed.size() / 2] = mark;
    return changed;
}

// A small model: two parts, four nodes, one element.
std::string SmallModel(std::int16_t height) {
    // The height sets the second stored coordinate of nodes 1 and 2: 8 in the original, 12 in
    // flak_mod.
    return Build3dz(2, {{0, 0, 0}, {10, height, 0}, {0, height, 10}, {10, 0, 10}}, {std::string(12, '\1')});
}

}  // namespace

void MakeLargeModFolders(const std::filesystem::path& dir) {
    const std::string model = WorstCaseModel();
    for (int i = 0; i < 1000; ++i) WriteFile(dir / "original" / RecordName(i), RecordFile(i, 6, 10));
    for (int t = 0; t < 5; ++t)
        WriteFile(dir / "original" / ("TABLE" + std::to_string(t) + ".STR"), StringFile(TableRows(t, 0, ' ')));
    for (int m = 0; m < 200; ++m) WriteFile(dir / "original" / "models" / ("model" + std::to_string(m) + ".3dz"), model);
    // mod_a: Armor of records 0 to 299; mod_b: Score of 150 to 449 and Armor of 150 to 199, otherwise than mod_a.
    for (int i = 0; i < 300; ++i) WriteFile(dir / "mod_a" / RecordName(i), RecordFile(i, 7, 10));
    for (int i = 150; i < 450; ++i) WriteFile(dir / "mod_b" / RecordName(i), RecordFile(i, i < 200 ? 8 : 6, 33));
    // Table 1 is in both mods, marked every 10th row with a and every 7th with b; models 10 to 19
    // are also in both.
    for (int t : {0, 1}) WriteFile(dir / "mod_a" / ("TABLE" + std::to_string(t) + ".STR"), StringFile(TableRows(t, 10, 'a')));
    for (int t : {1, 2}) WriteFile(dir / "mod_b" / ("TABLE" + std::to_string(t) + ".STR"), StringFile(TableRows(t, 7, 'b')));
    for (int m = 0; m < 20; ++m)
        WriteFile(dir / "mod_a" / "models" / ("model" + std::to_string(m) + ".3dz"), ChangedModel(model, 'a'));
    for (int m = 10; m < 30; ++m)
        WriteFile(dir / "mod_b" / "models" / ("model" + std::to_string(m) + ".3dz"), ChangedModel(model, 'b'));
}

// Two mods of every kind that touch the same record: one value each, and one
// value both, differently; and a readme each, which the game never reads.
void MakeModFolders(const std::filesystem::path& dir) {
    WriteFile(dir / "original" / "Tartypes.txt", "Tank\r\nShip\r\nFlak gun\r\n");
    for (int i = 0; i < 3; ++i) WriteFile(dir / "original" / RecordName(i), RecordFile(i, 6, 10));
    WriteFile(dir / "original" / "PNAMES.STR", StringFile({"Hurricane", "Spitfire", "Flak gun"}));
    WriteFile(dir / "original" / "models" / "flak.3dz", SmallModel(8));
    // The mods name the same files in other letter case: TMOD002.DAT and FLAK.3DZ here,
    // TMod002.dat in score_mod.
    WriteFile(dir / "flak_mod" / "TMOD002.DAT", RecordFile(2, 9, 10));
    WriteFile(dir / "flak_mod" / "PNAMES.STR", StringFile({"Hurricane", "Spitfire", "Heavy flak gun"}));
    WriteFile(dir / "flak_mod" / "Tartypes.txt", "Tank\r\nShip\r\nHeavy flak gun\r\n");
    WriteFile(dir / "flak_mod" / "models" / "FLAK.3DZ", SmallModel(12));
    WriteFile(dir / "flak_mod" / "readme.txt", "Heavier flak guns.\r\n");
    // Armor is 9 in flak_mod and 8 here, so both change it differently, while only score_mod
    // changes Score and adds a fourth name.
    WriteFile(dir / "score_mod" / "TMod002.dat", RecordFile(2, 8, 25));
    WriteFile(dir / "score_mod" / "PNAMES.STR", StringFile({"Hurricane", "Spitfire", "Flak gun", "Mosquito"}));
    WriteFile(dir / "score_mod" / "readme.txt", "More points for flak.\r\n");
}

}  // namespace samples
