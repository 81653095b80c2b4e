#pragma once
// Counts in the window's words: "1 string", "13 strings".

#include <QLatin1String>
#include <QString>
#include <cstddef>

namespace window_controls {

inline QString Counted(std::size_t count, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun), count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace window_controls
