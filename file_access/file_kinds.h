#pragma once
// What a file is to the tools, told by its name alone, in any letter case, as
// the game's own file system matches names.

#include <QStringView>

namespace file_access {

enum class FileKind {
    Record,   // TModXYZ.dat: "TMod", three digits and ".dat"
    Types,    // Tartypes.txt, the target type list
    Strings,  // *.str, a string table
    Model,    // *.3dz, a 3D model
    Csv,      // *.csv
    Po,       // *.po and *.pot, for translators
    Other,    // anything else (for lunvarre, a text list)
};

// The kind of the path's last part.
[[nodiscard]] FileKind KindOfName(QStringView path);

}  // namespace file_access
