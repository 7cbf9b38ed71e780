// Helpers for the controls' tests: a message-box recorder with scripted answers, a program-end
// recorder, and pixel helpers.
#pragma once

#include <QColor>
#include <QImage>
#include <deque>
#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "platform/program.h"

namespace zv::testing {

// Records every box and answers from a script (Ignore once the script is used up).
class ScriptedPresenter : public MessagePresenter {
public:
    explicit ScriptedPresenter(std::deque<MsgResult> answers = {}) : answers_(std::move(answers)) {
        setMessagePresenter(this);
        setProgramEndHandler([this](int code) { endCodes.push_back(code); });
    }
    ~ScriptedPresenter() override {
        setMessagePresenter(nullptr);
        setProgramEndHandler({});
    }
    MsgResult present(const MessageRequest& request) override {
        shown.push_back(request);
        if (answers_.empty()) return MsgResult::Ignore;
        const MsgResult a = answers_.front();
        answers_.pop_front();
        return a;
    }

    std::vector<MessageRequest> shown;
    std::vector<int> endCodes;

private:
    std::deque<MsgResult> answers_;
};

inline QImage solidImage(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline QColor pixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

}  // namespace zv::testing
