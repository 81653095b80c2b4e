#pragma once
// The file list: a list of names that also reports a click on the name that is
// already selected, so that a model changed on disk can be read again.

#include <QListWidget>
#include <QMouseEvent>

namespace model_measure {

class FileList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void selectedNameClicked(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QListWidgetItem* before = currentItem();
        QListWidget::mousePressEvent(event);
        QListWidgetItem* pressed = itemAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && pressed && pressed == before) emit selectedNameClicked(pressed->text());
    }
};

}  // namespace model_measure
