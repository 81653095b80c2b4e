#include "string_document.h"

#include "edit_command.h"
#include "string_files.h"

namespace string_editor {

StringDocument::StringDocument(QObject* parent) : QObject(parent) {}

void StringDocument::SetPendingEditText(bool pending) {
    pendingEditText_ = pending;
    emit stateChanged();
}

file_access::FileResult<StringDocument::ReadFacts> StringDocument::Read(const QString& path) {
    auto read = ReadStringListFile(path);
    if (auto* error = std::get_if<file_access::FileError>(&read)) return std::move(*error);
    auto& file = std::get<StringListFile>(read);
    emit aboutToReplaceList();
    strings_ = std::move(file.strings);
    savedStrings_ = strings_;
    path_ = path;
    inStringFileForm_ = file.stringFileForm;
    history_.clear();
    emit listReplaced();
    emit stateChanged();
    return ReadFacts{file.lfLineEndsOnly};
}

// Undo and redo put a string back; the first redo finds the window showing it already.
void StringDocument::StoreString(int row, std::string text) {
    const std::string& before = strings_[static_cast<std::size_t>(row)];
    if (text == before) return;
    history_.push(new document_base::EditCommand<std::string>(before, std::move(text),
                                                              [this, row](const std::string& value, bool alreadyShown) {
                                                                  strings_[static_cast<std::size_t>(row)] = value;
                                                                  emit stringChanged(row, alreadyShown);
                                                                  emit stateChanged();
                                                              }));
}

file_access::FileResult<std::size_t> StringDocument::SaveStringFile(const QString& path) {
    auto written = string_editor::SaveStringFile(path, strings_);
    if (std::holds_alternative<file_access::FileError>(written)) return written;
    savedStrings_ = strings_;
    path_ = path;
    inStringFileForm_ = true;
    emit saved(path);
    emit stateChanged();
    return written;
}

// A string holding a CR comes back from the text form split: such a list stays unsaved.
file_access::FileResult<std::size_t> StringDocument::SaveTextFile(const QString& path) {
    auto written = string_editor::SaveTextFile(path, strings_);
    if (std::holds_alternative<file_access::FileError>(written)) return written;
    savedStrings_ = ParseTextForm(BuildTextForm(strings_));
    emit saved(path);
    emit stateChanged();
    return written;
}

}  // namespace string_editor
