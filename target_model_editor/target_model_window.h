#pragma once
// The editor's one window: reads a TModXYZ.dat record into its panel, writes
// edits back into the record row and patches the row into a file.

#include "record_layout.h"

#include <QMainWindow>
#include <QString>
#include <QUndoStack>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace window_controls {
class ClickableLabel;
class FileDialog;
}  // namespace window_controls

class TargetModelWindow : public QMainWindow {
    Q_OBJECT
public:
    // Without a dialog the window uses the real file dialog.
    explicit TargetModelWindow(window_controls::FileDialog* dialog = nullptr, QWidget* parent = nullptr);
    ~TargetModelWindow() override;

    // The record row, the only copy of the record between a read and a save.
    [[nodiscard]] const target_model::RecordRow& RecordRowCells() const { return row_; }
    [[nodiscard]] bool NamesRead() const { return namesRead_; }
    [[nodiscard]] bool DoChange() const { return doChange_; }

    void ReadCommand();
    void SaveCommand();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static constexpr int GroupCount = 4;

    void BuildWindow();
    void BuildTopStrip();
    void BuildEditPanel();
    void BuildBitGroups(QGroupBox* frame);
    void BuildHiddenStores();
    void AddEditorConventions();

    void Read(const std::optional<QString>& dropped);
    bool ReadRecord(const std::optional<QString>& dropped);
    bool LoadTypeList();
    bool ReadRecordFile(const QString& path, target_model::RecordRow& row);
    void SelectTypeFromFileNumber();
    void DisplayRecord();
    void ShowBitGroup(int group, const std::string& cell);
    void WriteBack();
    bool PatchFile(const QString& path, const target_model::FileHead& head);
    void ComposeGroup(int group);
    void ShowUnits(int index);
    void ShowTypeIndex(int index);
    void SetStatus(const QString& text);
    void ReportError(const QString& word, const QString& message);
    void UpdateModified();
    void MarkPendingFields();
    [[nodiscard]] QString UnsavedQuestion() const;
    bool MayDiscardEdits();
    bool Save();
    void ShowFileInTitle(const QString& path);

    QLineEdit* FieldBox(const target_model::RecordField& field) const;

    std::unique_ptr<window_controls::FileDialog> ownedDialog_;
    window_controls::FileDialog* dialog_;

    QString startFolder_;
    bool namesRead_ = false;
    bool doChange_ = false;
    bool recordRead_ = false;
    bool statusIsError_ = false;
    int pendingFields_ = 0;  // fields whose text Enter has not put into the record
    std::vector<std::string> names_;
    target_model::RecordRow row_;
    target_model::RecordRow savedRow_;
    QUndoStack undoStack_;

    QPushButton* command1_ = nullptr;
    QPushButton* command5_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label12_ = nullptr;
    QLabel* label14_ = nullptr;
    QLabel* label15_ = nullptr;
    QLabel* label18_ = nullptr;
    QLabel* feet_ = nullptr;
    QLabel* label3dz_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QListWidget* list1_ = nullptr;
    std::array<QLineEdit*, 25> text2_{};  // no Text2(20)
    std::array<window_controls::ClickableLabel*, 25> label4_{};
    std::array<QLineEdit*, GroupCount> groupText_{};  // Text3 to Text6
    std::array<std::vector<QCheckBox*>, GroupCount> checks_;
    std::array<QLabel*, 7> label11_{};
};
