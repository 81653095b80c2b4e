// Writes the sample folder the tools start in: files made from the formats'
// layouts by this program, never copied from the game.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The type list: one name a line, CR LF, line number = type number.
std::string TypeList() {
    const std::vector<std::string> names = {"Tank", "Ship", "Airfield hangar", "Light flak gun", "Heavy flak gun",
                                            "Railway engine", "Supply truck", "Radar tower", "Destroyer", "Bridge"};
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        WriteFile(folder / "Tartypes.txt", TypeList());
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
