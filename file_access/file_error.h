#pragma once
// What the file layers return: a value, or an error in plain words.

#include <QString>
#include <variant>

namespace file_access {

struct FileError {
    QString message;  // names the file and says what went wrong: "Could not open …/TMod003.dat: Permission denied"
    QString reason;   // what went wrong alone: "Permission denied"
};

template <typename Value>
using FileResult = std::variant<Value, FileError>;

}  // namespace file_access
