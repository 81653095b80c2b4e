#pragma once
// The measuring tool's window: a folder and its 3DZ files on the left; the
// selected model's counts, node coordinates, bounds and element bytes.

#include "element_grid_model.h"
#include "folder_summary_model.h"
#include "model_document.h"

#include <QMainWindow>
#include <QSortFilterProxyModel>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTabWidget;
class QTableView;

namespace window_controls {
class ClickableLabel;
class FileDialog;
}  // namespace window_controls

namespace model_measure {

class FileList;
class FolderList;
class ModelPicture;

class ModelBrowserWindow : public QMainWindow {
    Q_OBJECT
public:
    // Without a dialog the window uses the real file dialog (for the summary's export).
    explicit ModelBrowserWindow(window_controls::FileDialog* dialog = nullptr, QWidget* parent = nullptr);
    ~ModelBrowserWindow() override;

    [[nodiscard]] const ElementGridModel& Grid() const { return elements_; }
    [[nodiscard]] const ModelDocument& Document() const { return document_; }

    // Reads the model of that name in the shown folder, as selecting it does.
    void ReadFile(const QString& name);
    void ShowFolder(const QString& folder);
    // Asks for a folder (the file dialog's folder chooser) and shows it.
    void OpenFolder();
    // Opens a path given from outside (a drop, the command line): a folder is
    // shown, a model's folder is shown with the model selected.
    void OpenPath(const QString& path);
    void ShowOnly();
    void ShowAll();
    void SelectNode();
    // Selects the node's row in the three coordinate columns; -1 clears them.
    void SelectNodeRow(int node);
    // The folder summary as CSV, its rows as sorted on screen.
    void ExportCsv();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void BuildFileSide();
    void BuildModelSide();
    void ConnectFileSide();
    void ConnectModelSide();
    void ConnectPicture();
    void ConnectSummary();
    void BuildMenus();
    void FillSummary();
    void ClearModel();
    void ShowModel(const ModelFile& file);
    void ReportError(const QString& text);

    std::unique_ptr<window_controls::FileDialog> ownedDialog_;
    window_controls::FileDialog* dialog_;
    ModelDocument document_;
    ElementGridModel elements_;
    FolderSummaryModel summary_;
    QSortFilterProxyModel sortedSummary_;
    FolderList* folders_ = nullptr;        // Dir1
    FileList* files_ = nullptr;            // File1
    std::array<QLabel*, 3> counts_{};      // Label2
    QLabel* nodeStart_ = nullptr;          // Label4
    QLabel* elementsStart_ = nullptr;      // Label9
    std::array<QListView*, 3> columns_{};  // List1 to List3: Y, Z, X
    std::array<QStringListModel*, 3> columnModels_{};
    std::array<QLabel*, 3> maxima_{};                          // Label6
    std::array<QLabel*, 3> minima_{};                          // Label5
    std::array<QLabel*, 3> lengths_{};                         // Label7
    window_controls::ClickableLabel* selectedNode_ = nullptr;  // Label11
    QPushButton* showOnly_ = nullptr;                          // Command2
    QLineEdit* filter_ = nullptr;                              // Text1
    QPushButton* showAll_ = nullptr;                           // Command3
    QTabWidget* pages_ = nullptr;
    QTableView* elementGrid_ = nullptr;  // G
    ModelPicture* picture_ = nullptr;
    QTableView* models_ = nullptr;  // Models, the folder summary
    QLabel* statusLine_ = nullptr;
    bool syncingColumns_ = false;
};

}  // namespace model_measure
