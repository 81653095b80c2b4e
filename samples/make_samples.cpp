// Writes the sample folder the tools start in: files made from the formats'
// layouts by this program, never copied from the game.

#include "model_files.h"
#include "str_format.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Opens in binary mode and truncates old contents; checking the stream after the write catches a
// failed open as well as a failed write, and either one throws with the path.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The type list: one name a line, CR LF, line number = type number.
std::string TypeList() {
    // Ten names, so types 0 to 9: Tank on the first line is type 0 and Light flak gun type 3, the
    // typeNum values of TMod000 and TMod003 below.
    const std::vector<std::string> names = {"Tank",           "Ship",           "Airfield hangar", "Light flak gun",
                                            "Heavy flak gun", "Railway engine", "Supply truck",    "Radar tower",
                                            "Destroyer",      "Bridge"};
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

// Writes the lowest width bytes of value, least significant first, over bytes already present:
// 0x1234 with width 2 gives 0x34 then 0x12, and any higher bytes are dropped.
void PutLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The braced samples in WriteTargetModels fill these fields in declaration order, so reordering
// them moves values to other bytes.
struct TargetModelSample {
    std::uint16_t typeNum, maxDamage, width, height, length, radius;
    std::uint8_t smoke, armor, people, score, targetBits, radarNatYear, moving, calibre;
    std::int32_t detailDist, maxVisDist;
};

// A TModXYZ.dat: header 1, the 46-byte record at offset 4, 24 spare record bytes.
std::string TargetModelFile(const TargetModelSample& s) {
    // 74 bytes: the 4-byte header, then 70 record bytes, the 46 written below and the 24 spare.
    std::string bytes(74, '\0');
    PutLittleEndian(bytes, 0, 1, 4);
    const std::size_t r = 4;
    PutLittleEndian(bytes, r + 0, s.typeNum, 2);
    PutLittleEndian(bytes, r + 2, s.maxDamage, 2);
    bytes[r + 4] = 30;  // RepairTime
    bytes[r + 5] = 2;   // RepairRate
    bytes[r + 6] = 1;   // DestructionMod
    bytes[r + 7] = static_cast<char>(s.smoke);
    bytes[r + 8] = static_cast<char>(s.armor);
    bytes[r + 9] = 2;  // ground sized
    bytes[r + 10] = static_cast<char>(s.people);
    PutLittleEndian(bytes, r + 12, s.width, 2);
    PutLittleEndian(bytes, r + 14, s.height, 2);
    PutLittleEndian(bytes, r + 16, s.length, 2);
    PutLittleEndian(bytes, r + 18, s.radius, 2);
    bytes[r + 20] = static_cast<char>(s.score);
    bytes[r + 21] = 3;  // ExplosionSize
    // The signed distances go through uint32_t, which keeps their two's-complement bytes, so a
    // detail distance of -1 is written as four 0xFF bytes.
    PutLittleEndian(bytes, r + 22, static_cast<std::uint32_t>(s.detailDist), 4);
    PutLittleEndian(bytes, r + 26, static_cast<std::uint32_t>(s.maxVisDist), 4);
    PutLittleEndian(bytes, r + 30, 40, 2);
    PutLittleEndian(bytes, r + 32, 65526, 2);
    bytes[r + 34] = static_cast<char>(s.targetBits);
    bytes[r + 35] = static_cast<char>(s.radarNatYear);
    bytes[r + 36] = static_cast<char>(s.moving);
    bytes[r + 37] = static_cast<char>(s.calibre);
    PutLittleEndian(bytes, r + 38, 120, 2);
    PutLittleEndian(bytes, r + 40, 121, 2);
    PutLittleEndian(bytes, r + 42, 122, 2);
    PutLittleEndian(bytes, r + 44, 123, 2);
    // Record bytes 46 to 69 each hold their own index, so the spare bytes run to file byte 73, the
    // last of the 74, and none of them is 0.
    for (std::size_t i = 46; i < 70; ++i) bytes[r + i] = static_cast<char>(i);
    return bytes;
}

void WriteTargetModels(const std::filesystem::path& folder) {
    // A tank: Target Non/Any, Moving and Armed (1 + 16 + 32), German 1943, a tank gun.
    WriteFile(folder / "TMod000.dat", TargetModelFile({0, 400, 420, 147, 630, 336, 1, 6, 4, 20, 49, 40, 2, 8, 21000, 105000}));
    // A flak gun with a negative detail distance (always drawn in low detail).
    WriteFile(folder / "TMod003.dat", TargetModelFile({3, 65535, 105, 84, 105, 63, 0, 2, 3, 5, 37, 2 + 16, 0, 1, -1, 42000}));
}

// A cube of eight nodes and its six faces.
std::string TinyModel() {
    // Bit 0 of k picks -64 or 64 for the first stored coordinate, bit 1 picks 0 or 128 for the
    // second, bit 2 picks -32 or 32 for the third: k = 5 gives {64, 0, 32}.
    std::vector<samples::Node> nodes;
    nodes.reserve(8);
    for (int k = 0; k < 8; ++k) {
        nodes.push_back({static_cast<std::int16_t>(k & 1 ? 64 : -64), static_cast<std::int16_t>(k & 2 ? 128 : 0),
                         static_cast<std::int16_t>(k & 4 ? 32 : -32)});
    }
    // Each face is a 5-byte string, a leading 2 or 7 and four node indices; the first face uses
    // nodes 0, 1, 3 and 2, the four with bit 2 clear.
    const std::vector<std::string> faces = {{2, 0, 1, 3, 2}, {2, 4, 5, 7, 6}, {2, 0, 1, 5, 4},
                                            {2, 2, 3, 7, 6}, {7, 0, 2, 6, 4}, {7, 1, 3, 7, 5}};
    return samples::Build3dz(1, nodes, faces);
}

// A few hundred elements of 20 to 150 bytes over 200 nodes.
std::string MediumModel(std::int16_t partCount) {
    std::vector<samples::Node> nodes;
    nodes.reserve(200);
    for (int k = 0; k < 200; ++k) {
        // k = 13 gives {31, 39, -689}; the first coordinate stays within -450 to 449 and the third
        // within -699 to 0.
        nodes.push_back({static_cast<std::int16_t>((k * 37) % 900 - 450), static_cast<std::int16_t>(k * 3),
                         static_cast<std::int16_t>(-((k * 53) % 700))});
    }
    std::vector<std::string> elements;
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 20 to 150 bytes: element 11 is 20 + 143 % 131 = 32 bytes long.
        std::string element(static_cast<std::size_t>(20 + (i * 13) % 131), '\0');
        for (std::size_t j = 0; j < element.size(); ++j) element[j] = static_cast<char>((i + j * 11) % 200);
        // Overwrites the filled first byte, so that byte alone stays within 0 to 8.
        element[0] = static_cast<char>(i % 9);
        elements.push_back(element);
    }
    return samples::Build3dz(partCount, nodes, elements);
}

void WriteModels(const std::filesystem::path& folder) {
    WriteFile(folder / "cube.3dz", TinyModel());
    // bunker.3dz and HANGAR.3DZ share nodes and elements and differ in part count, which also
    // changes the size of the unread region Build3dz writes.
    WriteFile(folder / "bunker.3dz", MediumModel(3));
    WriteFile(folder / "airfield_worst_case.3dz", samples::WorstCaseModel());
    WriteFile(folder / "HANGAR.3DZ", MediumModel(2));
}

// Strings with line feeds, tabs, a 0 byte, a CR and codes above 127, as the
// game's text tables hold them.
void WriteStrings(const std::filesystem::path& folder) {
    // The third string takes an explicit length of 10 so it keeps its embedded 0 byte and the 0x01
    // after it; from the literal alone it would end at the 0.
    const string_editor::StringList strings = {
        "Hurricane Mk I",
        "Spitfire Mk IX",
        std::string("Bf 109 E\0\x01", 10),
        "Mission briefing:\nAttack the airfield at dawn.\tGood luck!",
        "Ju 87 \x84Stuka\x93",
        "Caf\xE9 Rouge \xA0 \xB0 \xFF",
        "",
        "Line one\rline two",
        "Escort \x96 B-17 Flying Fortress",
        "Ace: \xC4\xD6\xDC\xDF",
    };
    // std::get throws std::bad_variant_access if BuildStrImage returns anything but a string, and
    // main reports it like any other error.
    WriteFile(folder / "names.str", std::get<std::string>(string_editor::BuildStrImage(strings)));
    WriteFile(folder / "names.txt", string_editor::BuildTextForm(strings));
}

}  // namespace

// Needs exactly one argument; create_directories makes any missing parents and accepts an existing
// folder, and any thrown error prints its message and exits 1.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        WriteFile(folder / "Tartypes.txt", TypeList());
        WriteTargetModels(folder);
        WriteModels(folder);
        WriteStrings(folder);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
