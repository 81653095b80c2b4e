/*
 * Sorts a path into a FileKind by its last part only, ignoring letter case, and tests the record
 * pattern first, so a name like "tmod123.dat" is a Record and never falls through to a later test.
 */
#include "file_kinds.h"

#include <algorithm>

namespace file_access {

FileKind KindOfName(QStringView path) {
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const auto endsWith = [&name](QStringView suffix) { return name.endsWith(suffix, Qt::CaseInsensitive); };
    // Eleven characters are "tmod", three digits at positions 4 to 6, and ".dat": "TMod003.dat"
    // matches, but "TMod03.dat" and "TMod0a3.dat" do not.
    if (name.size() == 11 && name.startsWith(u"tmod", Qt::CaseInsensitive) && endsWith(u".dat") &&
        std::all_of(name.begin() + 4, name.begin() + 7, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return FileKind::Record;
    if (name.compare(u"tartypes.txt", Qt::CaseInsensitive) == 0) return FileKind::Types;
    if (endsWith(u".str")) return FileKind::Strings;
    if (endsWith(u".3dz")) return FileKind::Model;
    if (endsWith(u".csv")) return FileKind::Csv;
    if (endsWith(u".po") || endsWith(u".pot")) return FileKind::Po;
    return FileKind::Other;
}

}  // namespace file_access
