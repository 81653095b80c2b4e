#pragma once
// 3DZ model files made from the layout, for the sample folder, the tests and the
// benchmarks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace samples {

using Node = std::array<std::int16_t, 3>;  // Y, Z, X as stored

// A model file: 22-byte header with the three counts, the unread region the
// counts imply, the node table, the offset table and the elements' bytes, then
// one closing byte (the tool never shows a file's last byte).
[[nodiscard]] std::string Build3dz(std::int16_t partCount, const std::vector<Node>& nodes,
                                   const std::vector<std::string>& elements);

// 3,000 elements (the last four 150 bytes long) and 1,000 nodes: the most the
// element grid has to show.
[[nodiscard]] std::string WorstCaseModel();

}  // namespace samples
