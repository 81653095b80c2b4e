/*
 * Lists the path from the filesystem root down to the current folder, then that folder's
 * subfolders. Each entry is indented by its depth and keeps its full path under PathRole.
 * Activating an entry goes through SetFolder, which refills the list and emits folderChanged.
 */
#include "folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace model_measure {
namespace {

constexpr int PathRole = Qt::UserRole;

}  // namespace

FolderList::FolderList(const QString& folder, QWidget* parent) : QListWidget(parent), folder_(QDir(folder).absolutePath()) {
    Fill();
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetFolder(item->data(PathRole).toString()); });
}

void FolderList::SetFolder(const QString& folder) {
    const QString absolute = QDir(folder).absolutePath();
    // The current folder again, or a path that is no folder, does nothing and emits nothing, which
    // ends the round trip through the window's ShowFolder.
    if (absolute == folder_ || !QFileInfo(absolute).isDir()) return;
    folder_ = absolute;
    Fill();
    emit folderChanged(folder_);
}

void FolderList::Fill() {
    clear();
    QStringList chain;  // from the root down to the folder
    QDir dir(folder_);
    do {
        chain.prepend(dir.absolutePath());
    } while (dir.cdUp());
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = depth == 0 ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(2 * static_cast<qsizetype>(depth), QLatin1Char(' ')) + name, this);
        item->setData(PathRole, path);
        item->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        ++depth;
    }
    setCurrentRow(count() - 1);
    const QStringList subfolders = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(QString(2 * static_cast<qsizetype>(depth), QLatin1Char(' ')) + name, this);
        item->setData(PathRole, QDir(folder_).filePath(name));
        item->setIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    }
}

}  // namespace model_measure
