/*
 * Tests reading a model file whose header holds three 16-bit counts at bytes 16, 18 and 20 (parts,
 * nodes, elements), from which the reader places the node table, the element offset table and the
 * elements. They also cover the error messages for damaged or cut files, the measured Y and Z
 * bounds of nodes, and ElementGridModel, which shows each element's bytes as a grid row and can
 * filter rows. Files come either from the HeaderOnly helper, a counting byte pattern with the
 * counts written in, or from samples::Build3dz. The expected positions are one-based, and every
 * offset written here is that position minus one.
 */
#include "element_grid_model.h"
#include "model_files.h"
#include "model_reader.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>

#include <string>
#include <variant>
#include <vector>

using namespace model_measure;

namespace {

// Stores value little-endian in two bytes. A negative value keeps its two's-complement low bytes,
// so -1 gives FF FF.
void PutInt16(std::string& bytes, std::size_t offset, int value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A file of the given length with the three counts set and every other byte
// counting up.
std::string HeaderOnly(std::size_t length, int parts, int nodes, int elements) {
    // Byte i holds i mod 256, then bytes 16 to 21 are overwritten by the counts.
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i % 256);
    PutInt16(bytes, 16, parts);
    PutInt16(bytes, 18, nodes);
    PutInt16(bytes, 20, elements);
    return bytes;
}

std::size_t OffsetTableOffset(int parts, int nodes, int elements) {
    // Zero-based start of the offset table: 16 + 8 per part + 14 per element + 8 per node. E.g.
    // (3, 10, 4) gives 16 + 24 + 56 + 80 = 176, which is position 177.
    return static_cast<std::size_t>(16 + 8 * parts + 14 * elements + 8 * nodes);
}

ModelSummary Read(std::string_view bytes) {
    auto result = ReadModel(bytes);
    // On an error it records a failure, and std::get then throws, since the result holds no
    // summary.
    if (auto* error = std::get_if<ModelError>(&result)) ADD_FAILURE() << error->message;
    return std::get<ModelSummary>(result);
}

std::string ErrorOf(std::string_view bytes) {
    auto result = ReadModel(bytes);
    // Empty when the read succeeds.
    if (!std::holds_alternative<ModelError>(result)) return {};
    return std::get<ModelError>(result).message;
}

struct PositionCase {
    const char* name;
    int parts, nodes, elements;
    int nodeStart, offsetTableStart, elementsStart;
};

class PositionsTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionsTest, FollowTheCounts) {
    const PositionCase& c = GetParam();
    std::string bytes = HeaderOnly(70000, c.parts, c.nodes, c.elements);
    // Each element's two-byte offset entry gets 184, so every expected position is 185, the stored
    // value plus one.
    for (int i = 0; i < c.elements; ++i) PutInt16(bytes, static_cast<std::size_t>(c.offsetTableStart - 1 + 2 * i), 184);
    const ModelSummary model = Read(bytes);
    EXPECT_EQ(model.NodeStart, c.nodeStart);
    EXPECT_EQ(model.OffsetTableStart, c.offsetTableStart);
    EXPECT_EQ(model.ElementsStart, c.elementsStart);
    // A negative node count should give no nodes.
    EXPECT_EQ(model.nodes.size(), static_cast<std::size_t>(std::max(c.nodes, 0)));
    EXPECT_EQ(model.ElementPositions, std::vector<std::int32_t>(static_cast<std::size_t>(c.elements), 185));
}

INSTANTIATE_TEST_SUITE_P(Counts, PositionsTest,
                         testing::Values(PositionCase{"OnePartNoElements", 1, 5, 0, 25, 65, 65},
                                         PositionCase{"ThreePartsTenNodesFourElements", 3, 10, 4, 97, 177, 185},
                                         PositionCase{"NoNodes", 2, 0, 1, 47, 47, 49},
                                         // beyond what 16-bit products could hold
                                         PositionCase{"ThreeThousandElements", 1, 1000, 3000, 42025, 50025, 56025}),
                         [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(ModelReaderTest, ReadsNodesAndSkipsTheBytesItNeverUses) {
    // The test expects each node's first sample value back as Y and its third as X.
    const std::vector<samples::Node> nodes = {{5, -40, -32768}, {-3, -10, 32767}, {12, -25, 0}};
    std::string bytes = samples::Build3dz(2, nodes, {"\x01\x02", "\x03"});
    const ModelSummary model = Read(bytes);
    ASSERT_EQ(model.nodes.size(), 3u);
    EXPECT_EQ(model.nodes[2].Y, 12);
    EXPECT_EQ(model.nodes[0].X, -32768);

    // Bytes 0 to 15 lie before the counts, and byte 6 of each 8-byte node record is overwritten.
    // Reading the same Z and positions shows neither is used.
    for (std::size_t i = 0; i < 16; ++i) bytes[i] = '\xFF';
    for (int k = 0; k < 3; ++k) bytes[static_cast<std::size_t>(model.NodeStart - 1 + 8 * k + 6)] = '\x81';
    const ModelSummary changed = Read(bytes);
    EXPECT_EQ(changed.nodes[1].Z, model.nodes[1].Z);
    EXPECT_EQ(changed.ElementPositions, model.ElementPositions);
}

TEST(ModelReaderTest, ElementBytesEndAtTheNextElementAndBeforeTheLastByte) {
    // Three elements at positions 185, 190 and 196 in a 200-byte file.
    std::string bytes = HeaderOnly(200, 3, 10, 3);
    // The stored offsets are the positions minus one. Element 0 runs 184..188 (5 bytes), element 1
    // runs 189..194 (6 bytes), and element 2 runs 195..198 (4 bytes), since the final byte 199 is
    // excluded.
    const int offsets[] = {184, 189, 195};
    for (int i = 0; i < 3; ++i) PutInt16(bytes, OffsetTableOffset(3, 10, 3) + 2 * static_cast<std::size_t>(i), offsets[i]);
    const ModelSummary model = Read(bytes);
    EXPECT_EQ(ReadElementBytes(bytes, 0, model), std::string_view(bytes).substr(184, 5));
    EXPECT_EQ(ReadElementBytes(bytes, 1, model).size(), 6u);
    EXPECT_EQ(ReadElementBytes(bytes, 2, model), std::string_view(bytes).substr(195, 4));

    ElementGridModel grid;
    grid.ShowElements(model, bytes);
    // One heading row plus 3 element rows; one label column plus the longest element's 6 bytes.
    EXPECT_EQ(grid.GridRows(), 4);
    EXPECT_EQ(grid.GridCols(), 7);
    // Row 2 is element 1, whose sixth byte is at 189 + 5 = 194, shown in decimal. Element 0 has
    // only 5 bytes, so its cell in column 6 is empty.
    EXPECT_EQ(grid.TextMatrix(2, 6), std::to_string(static_cast<unsigned char>(bytes[194])));
    EXPECT_EQ(grid.TextMatrix(1, 6), "");
    EXPECT_EQ(grid.TextMatrix(0, 6), "6");
    EXPECT_EQ(grid.TextMatrix(3, 0), "2");
}

TEST(ModelReaderTest, UnorderedOrEmptyElementsShowNoBytes) {
    std::string bytes = HeaderOnly(260, 1, 0, 3);
    const int positions[] = {250, 240, 255};  // element 0 runs backwards
    for (int i = 0; i < 3; ++i) PutInt16(bytes, OffsetTableOffset(1, 0, 3) + 2 * static_cast<std::size_t>(i), positions[i] - 1);
    const ModelSummary model = Read(bytes);
    // Element 0 starts after the next element's start, so it shows no bytes; element 1 runs 240 to
    // 254.
    EXPECT_TRUE(ReadElementBytes(bytes, 0, model).empty());
    EXPECT_EQ(ReadElementBytes(bytes, 1, model).size(), 15u);
    EXPECT_EQ(ReadElementBytes(bytes, 2, model).size(), 5u);  // 255 to 259; 260 is the final byte
}

TEST(ModelReaderTest, LongElementsAreCutAtOneHundredFifty) {
    const std::string bytes = samples::WorstCaseModel();
    const ModelSummary model = Read(bytes);
    ElementGridModel grid;
    grid.ShowElements(model, bytes);
    EXPECT_EQ(grid.GridRows(), 3001);
    // 150 byte columns plus the label column, and no element in the worst case is longer.
    EXPECT_EQ(grid.GridCols(), 151);
    EXPECT_EQ(grid.CutElements(), 0);

    const std::string longLast = samples::Build3dz(1, {}, {"\x02", std::string(1000, '\x09')});
    grid.ShowElements(Read(longLast), longLast);
    // The 1000-byte second element is cut to 150 bytes, and its 150th byte reads 9.
    EXPECT_EQ(grid.CutElements(), 1);
    EXPECT_EQ(grid.GridCols(), 151);
    EXPECT_EQ(grid.TextMatrix(2, 150), "9");
}

TEST(ModelReaderTest, NoElementsShowsTheHeadingRowOnly) {
    const std::string bytes = samples::Build3dz(1, {{1, 2, 3}}, {});
    ElementGridModel grid;
    grid.ShowElements(Read(bytes), bytes);
    EXPECT_EQ(grid.GridRows(), 1);
    EXPECT_EQ(grid.GridCols(), 1);
    // GridRows counts the heading row, while the Qt rowCount counts only element rows.
    EXPECT_EQ(grid.rowCount(), 0);
}

struct DamageCase {
    const char* name;
    std::string bytes;
    std::string says;  // part of the message
};

class DamagedModelTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedModelTest, IsReported) {
    const DamageCase& c = GetParam();
    const std::string message = ErrorOf(c.bytes);
    // Passes when the message contains the expected fragment.
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
}

std::string WithInt16(std::string bytes, std::size_t offset, int value) {
    PutInt16(bytes, offset, value);
    return bytes;
}

// Two parts, two nodes and two elements, the base for each damaged case.
const std::string Small = samples::Build3dz(2, {{1, 2, 3}, {4, 5, 6}}, {"\x02\x01", std::string("\x07\x00\x01", 3)});

INSTANTIATE_TEST_SUITE_P(Files, DamagedModelTest,
                         testing::Values(DamageCase{"Empty", "", "the file has 0 bytes, too short for the 22-byte header"},
                                         DamageCase{"HeaderCut", Small.substr(0, 21), "21 bytes"},
                                         DamageCase{"HugeNodeCount", WithInt16(Small, 18, 32767), "node table (32767 entries"},
                                         DamageCase{"HugeElementCount", WithInt16(Small, 20, 32767), "the file has"},
                                         DamageCase{"NegativePartCount", WithInt16(Small, 16, -32768), "node table"},
                                         DamageCase{"OffsetPastTheEnd", WithInt16(Small, OffsetTableOffset(2, 2, 2), 65535),
                                                    "starts at position 65536, but the file has"}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(ModelReaderTest, EveryTruncationIsAnErrorOrStaysInsideTheFile) {
    const std::string whole =
        samples::Build3dz(2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {"\x02\x01", std::string("\x07\x00\x01", 3), "\x05"});
    // Every prefix, from empty to whole, must either give a non-empty error or give a grid whose
    // every cell can be read.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::string bytes = whole.substr(0, length);
        const auto result = ReadModel(bytes);
        if (const auto* model = std::get_if<ModelSummary>(&result)) {
            ElementGridModel grid;
            grid.ShowElements(*model, bytes);
            for (int row = 1; row < grid.GridRows(); ++row) {
                for (int col = 1; col < grid.GridCols(); ++col) (void)grid.TextMatrix(row, col);
            }
        } else {
            EXPECT_FALSE(std::get<ModelError>(result).message.empty());
        }
    }
}

TEST(ModelReaderTest, NegativeCountsAreReported) {
    EXPECT_EQ(ErrorOf(HeaderOnly(100, 1, -1, -1)), "the node count is -1, and a count cannot be below zero");
    EXPECT_EQ(ErrorOf(HeaderOnly(100, 1, 0, -2)), "the element count is -2, and a count cannot be below zero");
}

struct BoundsCase {
    const char* name;
    std::vector<NodeRecord> nodes;
    AxisBounds y, z;
};

class BoundsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, Measure) {
    const BoundsCase& c = GetParam();
    // Index 0 holds the Y bounds and index 1 the Z bounds; length is max minus min. The full range
    // gives 65535, beyond a 16-bit value. No nodes give all zeros.
    const auto bounds = MeasureBounds(c.nodes);
    EXPECT_EQ(std::tie(bounds[0].min, bounds[0].max, bounds[0].length), std::tie(c.y.min, c.y.max, c.y.length));
    EXPECT_EQ(std::tie(bounds[1].min, bounds[1].max, bounds[1].length), std::tie(c.z.min, c.z.max, c.z.length));
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, BoundsTest,
    testing::Values(BoundsCase{"NoNodes", {}, {0, 0, 0}, {0, 0, 0}}, BoundsCase{"OneNode", {{7, -2, 0}}, {7, 7, 0}, {-2, -2, 0}},
                    BoundsCase{"Mixed", {{5, -40, 0}, {-3, -10, 0}, {12, -20, 0}}, {-3, 12, 15}, {-40, -10, 30}},
                    BoundsCase{
                        "FullRange", {{-32768, 32767, 0}, {32767, -32768, 0}}, {-32768, 32767, 65535}, {-32768, 32767, 65535}}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

TEST(ElementGridModelTest, FilterKeepsExactMatchesAndModelStaysConsistent) {
    // Elements 0 to 4 hold bytes {2, 5}, {7}, {2}, none and {20}.
    const std::string bytes = samples::Build3dz(1, {}, {"\x02\x05", "\x07", "\x02", "", "\x14"});
    ElementGridModel grid;
    // Checks the model's consistency after every change and stops the test on the first failure.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.ShowElements(Read(bytes), bytes);
    // "2" keeps elements 0 and 2 but not element 4, whose byte reads 20, so the match is on whole
    // text. IsRowShown counts grid rows, where row 1 is element 0 and row 2 is element 1.
    grid.ShowOnly("2");
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.IsRowShown(1));
    EXPECT_FALSE(grid.IsRowShown(2));
    // The vertical header of the second kept row gives its element index, 2.
    EXPECT_EQ(grid.headerData(1, Qt::Vertical, Qt::DisplayRole).toInt(), 2);
    grid.ShowOnly("7");
    EXPECT_EQ(grid.rowCount(), 1);
    // The text is not trimmed, so " 2" keeps nothing.
    grid.ShowOnly(" 2");
    EXPECT_EQ(grid.rowCount(), 0);
    grid.ShowOnly("");
    EXPECT_EQ(grid.rowCount(), 1);  // the element without bytes
    grid.ShowAll();
    EXPECT_EQ(grid.rowCount(), 5);
    grid.Clear();
    // After Clear the grid keeps the 151 columns of the last shown elements.
    EXPECT_EQ(grid.GridCols(), 151);
}

}  // namespace
