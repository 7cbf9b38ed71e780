#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include "platform/qttext.h"

namespace zv {
namespace {

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return QMessageBox::Ok;
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgResult fromQt(int button, MsgButtons buttons) {
    switch (button) {
        case QMessageBox::Ok: return MsgResult::Ok;
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Abort: return MsgResult::Abort;
        case QMessageBox::Retry: return MsgResult::Retry;
        case QMessageBox::Ignore: return MsgResult::Ignore;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        default: break;
    }
    // Closed by the window's close box.
    switch (buttons) {
        case MsgButtons::Ok: return MsgResult::Ok;
        case MsgButtons::AbortRetryIgnore: return MsgResult::Ignore;
        case MsgButtons::YesNo: return MsgResult::No;
        default: return MsgResult::Cancel;
    }
}

class QtMessagePresenter final : public MessagePresenter {
public:
    MsgResult present(const MessageRequest& request) override {
        QMessageBox box(qtIcon(request.icon), toQt(request.caption), toQt(request.text),
                        qtButtons(request.buttons));
        box.setTextFormat(Qt::PlainText);  // stored and user texts are never markup
        return fromQt(box.exec(), request.buttons);
    }
};

MessagePresenter* replacement = nullptr;

}  // namespace

MessagePresenter& messagePresenter() {
    if (replacement) return *replacement;
    static QtMessagePresenter qtPresenter;
    return qtPresenter;
}

void setMessagePresenter(MessagePresenter* presenter) { replacement = presenter; }

MsgResult msgBox(const std::string& text, MsgButtons buttons, const std::string& caption,
                 MsgIcon icon) {
    MessageRequest request{text, caption, buttons, icon};
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return messagePresenter().present(request);
    MsgResult result = MsgResult::Ok;
    QMetaObject::invokeMethod(
        app, [&] { result = messagePresenter().present(request); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace zv
