#include "pnameform.h"

#include "byte_edit.h"
#include "byte_text.h"
#include "edit_command.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "find_bar.h"
#include "leading_number.h"
#include "twips_layout.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace string_editor {
namespace {

using window_controls::SetAutoText;

const char* const ReadFilter = "String files|*.str|Text files|*.txt|All files|*.*";

bool IsStringFileName(const QString& path) { return path.right(4).toUpper() == QStringLiteral(".STR"); }

}  // namespace

Pnameform::Pnameform(window_controls::FileDialog* dialog, QWidget* parent) : QMainWindow(parent), dialog_(dialog) {
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    BuildWindow();
}

Pnameform::~Pnameform() = default;

// The found row is loaded as a click loads it, with the match selected; the
// list, the recorded split and the position display stay as they are.
void Pnameform::Find(FindDirection direction) {
    const std::optional<std::string> typed = findBar_->TypedBytes();
    if (!typed || typed->empty()) {
        ShowFindBar();
        return SetStatus(QStringLiteral("Nothing to find: type the text in the find box."));
    }
    const std::variant<std::string, FindTextError> needle = ReadFindEscapes(*typed);
    if (const auto* error = std::get_if<FindTextError>(&needle)) {
        return SetStatus(QStringLiteral("Not searched: %1.").arg(QString::fromStdString(error->message)));
    }
    const auto& bytes = std::get<std::string>(needle);
    const QModelIndex current = grid_->currentIndex();
    const std::optional<FoundRow> found =
        FindRow(list_.Strings(), bytes, current.isValid() ? current.row() : -1, direction, findBar_->MatchCase());
    if (!found) return SetStatus(QStringLiteral("Not found"));
    ShowRow(found->row);
    text1_->SelectBytes(found->position, bytes.size());
    QString status = QStringLiteral("Row %1 of %2").arg(found->row + 1).arg(list_.rowCount());
    if (found->wrapped) {
        status += direction == FindDirection::Next ? QStringLiteral(" (wrapped past the end)")
                                                   : QStringLiteral(" (wrapped past the start)");
    }
    SetStatus(status);
}

void Pnameform::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void Pnameform::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    if (!dropped.path) return SetStatus(dropped.refusal);
    Load(dropped.path);
}

void Pnameform::SetStatus(const QString& text) { statusLine_->setText(text); }

void Pnameform::UpdateModified() { setWindowModified(list_.Strings() != savedList_); }

bool Pnameform::MayDiscardChanges() {
    return !isWindowModified() || dialog_->ConfirmDiscard(QStringLiteral("The string list has unsaved changes. Discard them?"));
}

void Pnameform::SelectRow(int row) {
    if (row < 0 || row >= list_.rowCount()) return;
    text1_->SetBytes(list_.Strings()[static_cast<std::size_t>(row)]);
}

void Pnameform::EditCommand() {
    if (list_.rowCount() == 0) return;
    std::optional<std::string> bytes = text1_->Bytes();
    if (!bytes) {
        SetStatus(QStringLiteral("Not stored: the edit box holds a character with no 8-bit code."));
        return;
    }
    const QModelIndex current = grid_->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const std::string& before = list_.Strings()[static_cast<std::size_t>(row)];
    if (*bytes == before) return;
    // One step of the history; undo and redo make the row current and load it
    // as a click would.
    undoStack_.push(new window_controls::EditCommand<std::string>(before, std::move(*bytes),
                                                                  [this, row](const std::string& text, bool alreadyShown) {
                                                                      list_.SetString(row, text);
                                                                      if (!alreadyShown) ShowRow(row);
                                                                      UpdateModified();
                                                                  }));
}

void Pnameform::ShowRow(int row) {
    grid_->setCurrentIndex(list_.index(row, 0));
    SelectRow(row);
}

void Pnameform::TextFind() {
    const std::optional<std::string> bytes = text1_->Bytes();
    if (!bytes) return;
    const std::string& text = *bytes;
    const int p = text1_->textCursor().selectionStart();
    if (p < 0 || p > static_cast<int>(text.size()) - 1) return;
    const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(p)]);
    label4_->setText(QStringLiteral("%1:  %2").arg(p).arg(code, 2, 16, QLatin1Char('0')).toUpper());
    before_ = text.substr(0, static_cast<std::size_t>(p));
    after_ = text.substr(static_cast<std::size_t>(p));
    label3_->setText(ToGlyphs(before_));
    label5_->setText(ToGlyphs(after_));
    for (QLabel* label : {label4_, label3_, label5_}) label->repaint();
}

// Splices at the recorded split, not at the cursor: both halves come from the
// last TextFind.
void Pnameform::InsertCode(std::uint8_t code) { text1_->ReplaceBytes(before_ + static_cast<char>(code) + after_); }

void Pnameform::InsertChr() {
    const QString typed = text2_->text();
    if (typed.isEmpty()) return;
    const double value = common::LeadingNumberOrZero(typed.toStdString());
    if (value <= 0 || value > 255) return;
    InsertCode(static_cast<std::uint8_t>(std::trunc(value)));
}

bool Pnameform::ReadList(const QString& path, StringList& strings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetStatus(QStringLiteral("Could not open %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SetStatus(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!IsStringFileName(path)) {
        strings = ParseTextForm(content);
        return true;
    }
    std::variant<StringList, StrError> parsed = ParseStrImage(content);
    if (const auto* error = std::get_if<StrError>(&parsed)) {
        SetStatus(QStringLiteral("Could not read %1: %2.").arg(path, QString::fromStdString(error->message)));
        return false;
    }
    strings = std::move(std::get<StringList>(parsed));
    return true;
}

void Pnameform::LoadPnames() { Load(std::nullopt); }

// A dropped file stands for the one the open dialog would have given.
void Pnameform::Load(const std::optional<QString>& dropped) {
    if (!MayDiscardChanges()) return;
    text1_->SetBytes({});
    SetAutoText(label2_, QString());

    dialog_->InitDir = QDir::currentPath();
    dialog_->Filter = ReadFilter;
    if (dropped) {
        dialog_->FileName = *dropped;
    } else {
        dialog_->FileName.clear();
        if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled) return;
    }
    if (dialog_->FileName.isEmpty()) return;
    const QString path = dialog_->FileName;

    StringList strings;
    if (!ReadList(path, strings)) {
        SetAutoText(label2_, QString::number(list_.rowCount()));  // the list on screen stays
        return;
    }
    SetStatus(QString());
    SetAutoText(label1_, path);
    SetAutoText(label2_, QString::number(strings.size()));
    savedList_ = strings;
    {
        // Read leaves the edit text cleared, also for the first row it makes current.
        const QScopedValueRollback<bool> filling(fillingList_, true);
        list_.SetStrings(std::move(strings));
        if (list_.rowCount() > 0) grid_->setCurrentIndex(list_.index(0, 0));
    }
    undoStack_.clear();  // a read starts a fresh history
    UpdateModified();
}

// Replaces the whole file or leaves the old one as it was. Unbuffered, so that a
// short write (a full disk) shows in write()'s count: a buffered QSaveFile can
// commit a cut file.
bool Pnameform::WriteWhole(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        SetStatus(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    errno = 0;
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        const QString reason = written < 0 ? file.errorString()
                                           : QStringLiteral("only %1 of %2 bytes could be written (%3)")
                                                 .arg(written)
                                                 .arg(bytes.size())
                                                 .arg(QString::fromLocal8Bit(std::strerror(errno)));
        file.cancelWriting();
        SetStatus(QStringLiteral("Could not save %1: %2. The file is as it was.").arg(path, reason));
        return false;
    }
    if (!file.commit()) {
        SetStatus(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    SetStatus(QString());
    savedList_ = list_.Strings();
    UpdateModified();
    return true;
}

void Pnameform::SavePnames() {
    std::variant<std::string, StrError> image = BuildStrImage(list_.Strings());
    if (const auto* error = std::get_if<StrError>(&image)) {
        SetStatus(QStringLiteral("Not saved: %1.").arg(QString::fromStdString(error->message)));
        return;
    }
    dialog_->InitDir = QDir::currentPath();
    dialog_->FileName = label1_->text();
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
    const QString path = dialog_->FileName;
    if (WriteWhole(path, std::get<std::string>(image))) SetAutoText(label1_, path);
}

void Pnameform::SaveText() {
    dialog_->InitDir = QDir::currentPath();
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
    if (!WriteWhole(dialog_->FileName, BuildTextForm(list_.Strings()))) return;
    // The text form ends a line at every CR: such strings do not come back whole.
    const auto withCr = std::count_if(list_.Strings().begin(), list_.Strings().end(),
                                      [](const std::string& text) { return text.find('\r') != std::string::npos; });
    if (withCr > 0) {
        SetStatus(QStringLiteral("Saved as text, but %1 of the strings hold a CR, which the text form reads as a line end: "
                                 "read back, each of them splits into more strings.")
                      .arg(withCr));
    }
}

void Pnameform::closeEvent(QCloseEvent* event) {
    if (MayDiscardChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace string_editor
