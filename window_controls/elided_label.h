#pragma once
// A label for a path that may be wider than its place: cut in the middle,
// where a path says least, with the whole text in its tooltip.

#include <QLabel>
#include <QString>

namespace window_controls {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void SetWholeText(const QString& text);
    [[nodiscard]] const QString& WholeText() const { return whole_; }
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();
    QString whole_;
};

}  // namespace window_controls
