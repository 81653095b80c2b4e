#pragma once
// An original game folder and two mods of it, each a folder of the files it
// changes, made from the formats' layouts: a few files of every kind for trying
// compare and merge (DIR/original, DIR/flak_mod, DIR/score_mod), or the
// benchmarks' folders (DIR/original of 1,000 records, 5 full string tables and
// 200 worst-case models; DIR/mod_a and DIR/mod_b of 300 records, 2 tables and
// 20 models each, some values changed by both). Errors are thrown.

#include <filesystem>

namespace samples {

void MakeModFolders(const std::filesystem::path& dir);
void MakeLargeModFolders(const std::filesystem::path& dir);

}  // namespace samples
