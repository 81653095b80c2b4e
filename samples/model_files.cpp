/*
 * Assembles a 3DZ model in memory: a 22-byte header of text and three counts, filler for the
 * region the counts imply, the node table, an offset table giving each element's start in the
 * file, the elements and one closing byte. WorstCaseModel feeds it 1,000 nodes and 3,000 elements.
 */
#include "model_files.h"

namespace samples {
namespace {

// Appends the low 16 bits, low byte first; the int64_t parameter lets counts and offsets in
// through one type, and -1 gives FF FF.
void PutInt16(std::string& bytes, std::int64_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string Build3dz(std::int16_t partCount, const std::vector<Node>& nodes, const std::vector<std::string>& elements) {
    const auto elementCount = static_cast<std::int64_t>(elements.size());
    std::string bytes = "3DZ model sample";  // 16 bytes the reader skips
    PutInt16(bytes, partCount);
    PutInt16(bytes, static_cast<std::int64_t>(nodes.size()));
    PutInt16(bytes, elementCount);
    const std::int64_t unread =
        8 * (std::int64_t{partCount} - 1) + 12 * std::int64_t{elementCount} + 2 * (std::int64_t{elementCount} + 1);
    bytes.append(static_cast<std::size_t>(unread), '\x5A');
    for (const Node& node : nodes) {
        for (std::int16_t coordinate : node) PutInt16(bytes, coordinate);
        PutInt16(bytes, 0x7E7E);  // the two bytes of a node the reader skips
    }
    // The first element starts just past the offset table, which takes 2 bytes per element.
    std::int64_t offset = static_cast<std::int64_t>(bytes.size()) + 2 * elementCount;
    for (const std::string& element : elements) {
        PutInt16(bytes, offset);
        offset += static_cast<std::int64_t>(element.size());
    }
    for (const std::string& element : elements) bytes += element;
    bytes += '\xEE';
    return bytes;
}

std::string WorstCaseModel() {
    std::vector<Node> nodes;
    nodes.reserve(1000);
    for (int k = 0; k < 1000; ++k) {
        nodes.push_back({static_cast<std::int16_t>(k * 7 - 3000), static_cast<std::int16_t>((k % 50) * 40 - 900),
                         static_cast<std::int16_t>(k * -5 + 1200)});
    }
    std::vector<std::string> elements;
    elements.reserve(3000);
    for (int i = 0; i < 2996; ++i) {
        elements.push_back({static_cast<char>(i % 10), static_cast<char>(i % 251), static_cast<char>((i * 3) % 256)});
    }
    for (int i = 0; i < 4; ++i) {
        std::string element(150, '\0');
        for (int j = 0; j < 150; ++j) element[static_cast<std::size_t>(j)] = static_cast<char>((j + i) % 200);
        element[0] = 7;
        elements.push_back(element);
    }
    return Build3dz(1, nodes, elements);
}

}  // namespace samples
