// Writes the seed corpora of the fuzz targets: small valid files of each format,
// made from the layouts, and number texts.
#include "model_files.h"
#include "str_format.h"
#include "string_csv.h"
#include "string_po.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

// Each seed goes to its own file, seed0, seed1 and so on in the order given, written in binary
// mode so NUL and CR bytes reach the file unchanged; the folder and its parents are made if
// absent.
void WriteSeeds(const std::filesystem::path& folder, const std::vector<std::string>& seeds) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(folder / ("seed" + std::to_string(i)), std::ios::binary);
        out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
}

// The first 74 bytes are the record that the record targets read. All of them are the fill byte
// except the first four, which are set to 1, 0, 0, 0, so the two fills give one all-zero and one
// all-0xFF record.
std::string TargetModelSeed(char fill) {
    std::string bytes(74, fill);
    bytes[0] = 1;
    bytes[1] = bytes[2] = bytes[3] = 0;
    return bytes + "12.5\n&hFF\n300\n-0\n1e99999";  // the rest is text typed into the fields, a line each
}

}  // namespace

// Takes exactly one argument, the root folder, and returns 2 for any other count; each target's
// corpus goes to a subfolder named after the target.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    WriteSeeds(root / "fuzz_model_reader",
               {samples::Build3dz(1, {{1, 2, 3}}, {"\x02\x00"}),
                samples::Build3dz(3, {{-5, 0, 7}, {9, -9, 0}}, {"\x07", "", "\x02\x01\x00"}), samples::Build3dz(1, {}, {})});
    // std::get throws if a build returns its error alternative, so these seeds must stay
    // buildable; the explicit length 5 keeps the embedded NUL in the string.
    WriteSeeds(
        root / "fuzz_str_image",
        {std::get<std::string>(string_editor::BuildStrImage({"AB", "C"})),
         std::get<std::string>(string_editor::BuildStrImage({std::string("a\0\n\tb", 5), "", "\xFF"})), std::string(8, '\0')});
    WriteSeeds(root / "fuzz_text_form", {"a\r\nb\r\n", "one\rtwo\nthree", ""});
    WriteSeeds(root / "fuzz_strings_csv",
               {string_editor::BuildStringsCsv({"Tank", std::string("a\0\r\n\\\x80\x81\xE9", 8), ""}),
                "\xEF\xBB\xBFtext;row\n\"two\nlines\";2\n\xE2\x82\xAC;1\n", "row\ttext\r\n1\t\\x41\r\n"});
    WriteSeeds(root / "fuzz_type_list", {"Tank\r\nShip\r\n\r\n", "  Flak  \rTruck"});
    // Cut to 74 bytes, the record seeds hold no typed lines, while the typed-fields seeds below
    // keep them.
    WriteSeeds(root / "fuzz_target_record", {TargetModelSeed('\0').substr(0, 74), TargetModelSeed('\xFF').substr(0, 74)});
    WriteSeeds(root / "fuzz_typed_fields", {TargetModelSeed('\0'), TargetModelSeed('\xFF')});
    WriteSeeds(root / "fuzz_records_csv", {"File,Width,Score\r\nTMod000.dat,420,7\r\n", "Name;File;LowModel\nTank;TMod000.dat;\n",
                                           "File\tDetailDist\ntmod002.DAT\t-1\n"});
    WriteSeeds(root / "fuzz_po",
               {std::get<std::string>(string_editor::BuildPoTemplate({"Tank", "a\n\tb\x01", "", "\x80\x81\xE9"},
                                                                     {"s.str", "seed"}, common::CodePage::Western)),
                "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#, fuzzy\nmsgctxt \"2\"\nmsgid \"b\"\n"
                "msgstr \"B\"\n\nmsgctxt \"1\"\nmsgid \"\"\n\"a\\n\"\nmsgstr \"\\101\"\n\n#~ msgid \"old\"\n#~ msgstr \"x\"\n"});
    // These cover decimal, &h and &o forms, an exponent, two numbers in one text, a hex value past
    // 32 bits and an exponent too large for a double.
    WriteSeeds(root / "fuzz_leading_number", {"12", "&hFFFF", "&o17", "-2.5e3", "1 2", "&h100000000", "1e99999"});
    return 0;
}
