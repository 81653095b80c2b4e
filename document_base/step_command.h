#pragma once
// One step of an undo history given by what redoes and what undoes it. The
// first redo happens as the step is pushed, after the window has done its own
// part of the change, so it is told apart.

#include <QUndoCommand>

#include <functional>
#include <utility>

namespace document_base {

class StepCommand : public QUndoCommand {
public:
    using Redo = std::function<void(bool firstRedo)>;
    using Undo = std::function<void()>;

    // `text` names the step in the Undo and Redo menu items ("Insert row 13").
    StepCommand(Redo redo, Undo undo, const QString& text = {})
        : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)) {}

    void undo() override { undo_(); }
    void redo() override {
        redo_(firstRedo_);
        firstRedo_ = false;
    }

private:
    Redo redo_;
    Undo undo_;
    bool firstRedo_ = true;
};

}  // namespace document_base
