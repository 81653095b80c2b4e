#pragma once
// One edit as a step of an undo history: the value before and after it, and how
// the document puts either in place. The first redo happens as the step is pushed,
// when the window already shows the new value, so it is told apart.

#include <QUndoCommand>

#include <functional>
#include <utility>

namespace document_base {

template <typename Value>
class EditCommand : public QUndoCommand {
public:
    // apply(value, alreadyShown) puts a value in place; alreadyShown on the first redo.
    using Apply = std::function<void(const Value& value, bool alreadyShown)>;

    // `text` names the step in the Undo and Redo menu items ("Armor 6 → 7").
    EditCommand(Value before, Value after, Apply apply, const QString& text = {})
        : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply)) {}

    void undo() override { apply_(before_, false); }
    void redo() override {
        apply_(after_, firstRedo_);
        firstRedo_ = false;
    }

private:
    Value before_;
    Value after_;
    Apply apply_;
    bool firstRedo_ = true;
};

}  // namespace document_base
