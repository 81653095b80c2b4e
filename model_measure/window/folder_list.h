#pragma once
// A folder list: the current folder's ancestors, the folder itself and its
// subfolders, indented by depth. Activating an entry makes it the current folder.

#include <QListWidget>
#include <QString>

namespace model_measure {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(const QString& folder, QWidget* parent = nullptr);

    [[nodiscard]] QString Folder() const { return folder_; }
    void SetFolder(const QString& folder);

signals:
    void folderChanged(const QString& folder);

private:
    void Fill();

    QString folder_;
};

}  // namespace model_measure
