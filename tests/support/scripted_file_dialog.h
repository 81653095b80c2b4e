#pragma once
// A file dialog for tests: answers each show from a script and records what it
// was asked with.

#include "file_dialog.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

class ScriptedFileDialog final : public window_controls::FileDialog {
public:
    // Next show returns this path; a cancel is queued with Cancel().
    void Answer(const QString& path) { answers_.emplace_back(path); }
    void Cancel() { answers_.emplace_back(std::nullopt); }
    void AnswerDiscard(bool discard) { discardAnswers_.push_back(discard); }
    // The next unsaved-changes question gets this answer, not ConfirmDiscard's.
    void AnswerUnsaved(window_controls::UnsavedAnswer answer) { unsavedAnswers_.push_back(answer); }

    const std::vector<Request>& Requests() const { return requests_; }
    const std::vector<QString>& Questions() const { return questions_; }
    bool ScriptUsedUp() const { return answers_.empty() && discardAnswers_.empty() && unsavedAnswers_.empty(); }

    window_controls::UnsavedAnswer AskUnsaved(const QString& question) override {
        if (unsavedAnswers_.empty()) return FileDialog::AskUnsaved(question);
        questions_.push_back(question);
        const window_controls::UnsavedAnswer answer = unsavedAnswers_.front();
        unsavedAnswers_.pop_front();
        return answer;
    }

    bool ConfirmDiscard(const QString& question) override {
        questions_.push_back(question);
        if (discardAnswers_.empty()) return false;  // an unscripted question keeps the data
        const bool answer = discardAnswers_.front();
        discardAnswers_.pop_front();
        return answer;
    }

protected:
    std::optional<QString> Run(const Request& request) override {
        requests_.push_back(request);
        if (answers_.empty()) return std::nullopt;  // an unscripted show is a cancel
        const bool cancelled = !answers_.front().has_value();
        const QString path = answers_.front().value_or(QString());
        answers_.pop_front();
        if (cancelled) return std::nullopt;
        return path;
    }

private:
    std::deque<std::optional<QString>> answers_;
    std::deque<bool> discardAnswers_;
    std::deque<window_controls::UnsavedAnswer> unsavedAnswers_;
    std::vector<Request> requests_;
    std::vector<QString> questions_;
};
