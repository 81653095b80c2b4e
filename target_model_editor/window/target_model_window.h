#pragma once
// The editor's one window: shows the record document in its panel, turns Enter
// and check-box clicks into write-backs, and Read and Save into the document's
// file calls.

#include "record_document.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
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

namespace target_model {
class FolderTableWindow;
class RecordCompareWindow;
}  // namespace target_model

class TargetModelWindow : public QMainWindow {
    Q_OBJECT
public:
    // Without a dialog the window uses the real file dialog.
    explicit TargetModelWindow(window_controls::FileDialog* dialog = nullptr, QWidget* parent = nullptr);
    ~TargetModelWindow() override;

    // The record row, the only copy of the record between a read and a save.
    [[nodiscard]] const target_model::RecordRow& RecordRowCells() const { return document_.Row(); }
    [[nodiscard]] bool NamesRead() const { return document_.NamesRead(); }
    [[nodiscard]] bool DoChange() const { return doChange_; }
    [[nodiscard]] const target_model::RecordDocument& Document() const { return document_; }

    void ReadCommand();
    void SaveCommand();
    // Reads the file as a dropped one is read: after the unsaved-changes question.
    void ReadFile(const QString& path);
    // Opens a path given from outside (a drop, the command line): a folder is refused.
    void OpenPath(const QString& path);
    // The record table, on the folder of the record on screen (the start folder when none).
    void OpenFolderTable();
    // Asks for an original folder and a mod folder, and compares their files.
    void CompareFolders();
    // The comparison window of the folders, the original first; a failure says why in the status line.
    bool OpenComparison(const QStringList& folders);
    // --compare shows the comparison alone, and closing it ends the program.
    [[nodiscard]] bool ShownAtStart(const QMap<QString, QString>& options) const;
    // What the command line asks for once the window is open: --compare ORIGINAL MOD...
    void StartWith(const QMap<QString, QString>& options, const QStringList& paths);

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
    void BuildMenus();
    void ConnectDocument();
    void ConnectCommands();
    void ConnectFields();

    void Read(const std::optional<QString>& dropped);
    bool ReadRecord(const std::optional<QString>& dropped);
    void LoadTypeList();
    void LoadTypeListBeside(const QString& recordPath);
    void ReadTypeList(const QString& path);
    void CompareFoldersAskedBy(QWidget* asking);
    void SelectTypeFromFileNumber();
    void DisplayRecord();
    void ShowTakenIn(const target_model::RecordRow& before);
    void ShowBitGroup(int group, const std::string& cell);
    void WriteBack();
    void ComposeGroup(int group);
    void ShowUnits(int index);
    void ShowTypeIndex(int index);
    void SetStatus(const QString& text);
    void ReportError(const QString& word, const QString& message);
    void MarkPendingFields();
    [[nodiscard]] QString UnsavedQuestion() const;
    bool MayDiscardEdits();
    bool Save();

    QLineEdit* FieldBox(const target_model::RecordField& field) const;

    std::unique_ptr<window_controls::FileDialog> ownedDialog_;
    window_controls::FileDialog* dialog_;
    target_model::RecordDocument document_;

    QString startFolder_;
    bool doChange_ = false;
    bool statusIsError_ = false;

    QPushButton* readButton_ = nullptr;                            // Command1
    QPushButton* saveButton_ = nullptr;                            // Command5
    QLabel* typeName_ = nullptr;                                   // Label1
    QLabel* filePath_ = nullptr;                                   // Label2
    QLabel* statusWord_ = nullptr;                                 // Label3
    QLabel* rowLabel_ = nullptr;                                   // Label9
    QLabel* startLocation_ = nullptr;                              // Label12
    QLabel* typeIndex_ = nullptr;                                  // Label14
    QLabel* fileNumber_ = nullptr;                                 // Label15
    QLabel* unitsCaption_ = nullptr;                               // Label18
    QLabel* feet_ = nullptr;                                       // Feet
    QLabel* modelPoints_ = nullptr;                                // Label3dz
    QLabel* statusLine_ = nullptr;                                 // StatusLine
    QListWidget* typeList_ = nullptr;                              // List1
    std::array<QLineEdit*, 25> fields_{};                          // Text2(i); no Text2(20)
    std::array<window_controls::ClickableLabel*, 25> captions_{};  // Label4(i)
    std::array<QLineEdit*, GroupCount> bitBytes_{};                // Text3 to Text6
    std::array<std::vector<QCheckBox*>, GroupCount> bitBoxes_;     // Check1 to Check4
    target_model::FolderTableWindow* folderTable_ = nullptr;       // FolderTable, made on first use
    target_model::RecordCompareWindow* comparison_ = nullptr;      // RecordCompare, made on first use
    bool comparisonAlone_ = false;                                 // started with --compare, the record window hidden
    std::array<QLabel*, 7> positions_{};                           // Label11(i)
};
