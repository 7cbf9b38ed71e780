#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <vector>

#include "platform/form.h"
#include "platform/qttext.h"
#include "platform/window_placement.h"
#include "platform/window_stacking.h"

namespace zv {
namespace {

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case MessageButtons::TryAgainGoOn:
        case MessageButtons::TryAgainGoOnCancel: return QMessageBox::NoButton;  // buttons of their own
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None: return QMessageBox::NoIcon;
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MessageResult resultOfButton(int button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Ok: return MessageResult::Ok;
        case QMessageBox::Cancel: return MessageResult::Cancel;
        case QMessageBox::Abort: return MessageResult::Abort;
        case QMessageBox::Retry: return MessageResult::Retry;
        case QMessageBox::Ignore: return MessageResult::Ignore;
        case QMessageBox::Yes: return MessageResult::Yes;
        case QMessageBox::No: return MessageResult::No;
        default: break;
    }
    // Closed by the window's close box.
    switch (buttons) {
        case MessageButtons::Ok: return MessageResult::Ok;
        case MessageButtons::AbortRetryIgnore: return MessageResult::Ignore;
        case MessageButtons::YesNo: return MessageResult::No;
        default: return MessageResult::Cancel;
    }
}

// The buttons of a failed save say what they do, in the user's words.
MessageResult tryAgainAnswer(QMessageBox& box, MessageButtons buttons) {
    QPushButton* tryAgain = box.addButton("Try Again", QMessageBox::AcceptRole);
    QPushButton* goOn = box.addButton("Go On Without It", buttons == MessageButtons::TryAgainGoOn
                                                               ? QMessageBox::RejectRole
                                                               : QMessageBox::DestructiveRole);
    if (buttons == MessageButtons::TryAgainGoOnCancel) box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(tryAgain);
    box.exec();
    const QAbstractButton* chosen = box.clickedButton();
    if (chosen == tryAgain) return MessageResult::Retry;
    if (chosen == goOn && buttons == MessageButtons::TryAgainGoOnCancel) return MessageResult::Ignore;
    return MessageResult::Cancel;
}

// The text boxes of `window` that show, on the screen: what the user types there and what is
// answered her.
std::vector<QRect> textBoxesOnScreen(const QWidget& window) {
    std::vector<QRect> boxes;
    for (QWidget* box : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QPlainTextEdit*>(box) && !qobject_cast<QTextEdit*>(box)) continue;
        if (box->isVisibleTo(&window) && !box->visibleRegion().isEmpty()) boxes.emplace_back(box->mapToGlobal(QPoint(0, 0)), box->size());
    }
    return boxes;
}

// A notice in front of a window the user may be typing in. It never takes the keyboard, so no key
// she types presses its OK (it goes with a click), and however the window manager hands the
// keyboard on (to the window a closing one leaves it to, or to the window mapped last) it never
// hands it to the notice. It stands beside that window, off it where the screen has room, and
// where there is none, off its text boxes first, so what she types and what is answered there
// stay in sight.
class NoticeBeside final : public QMessageBox {
public:
    explicit NoticeBeside(const MessageRequest& request)
        : QMessageBox(qtIcon(request.icon), toQt(request.caption), toQt(request.text), QMessageBox::Ok, request.over) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::NonModal);
        setAttribute(Qt::WA_DeleteOnClose);
        neverTakeKeyboard(*this);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box to its words
        QPointer<QWidget> over = parentWidget();
        setPlacing(*this, [over] {
            if (!over || !over->isVisible()) return Placing{.kind = Placing::Kind::Stays};
            return Placing{
                .kind = Placing::Kind::Beside, .beside = frameOnScreen(*over), .besideWindow = over, .keepClear = textBoxesOnScreen(*over)};
        });
        placeOnScreen(*this);
    }
};

class QtMessagePresenter final : public MessagePresenter {
public:
    MessageResult present(const MessageRequest& request) override {
        if (!request.waits && request.over) {
            for (QMessageBox* shown : request.over->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
                if (shown->isVisible() && shown->text() == toQt(request.text)) {
                    shown->raise();
                    return MessageResult::Ok;
                }
            }
        }
        if (!request.waits && request.over) {
            auto* notice = new NoticeBeside(request);
            notice->show();
            notice->raise();
            return MessageResult::Ok;
        }
        if (!request.waits) {
            auto* notice = new QMessageBox(qtIcon(request.icon), toQt(request.caption), toQt(request.text), QMessageBox::Ok);
            notice->setTextFormat(Qt::PlainText);
            notice->setWindowModality(Qt::NonModal);
            notice->setAttribute(Qt::WA_DeleteOnClose);
            notice->show();
            notice->raise();
            return MessageResult::Ok;
        }
        QMessageBox box(qtIcon(request.icon), toQt(request.caption), toQt(request.text),
                        qtButtons(request.buttons));
        box.setTextFormat(Qt::PlainText);  // stored and user texts are never markup
        if (request.buttons == MessageButtons::TryAgainGoOn || request.buttons == MessageButtons::TryAgainGoOnCancel)
            return tryAgainAnswer(box, request.buttons);
        return resultOfButton(box.exec(), request.buttons);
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

MessageResult showMessage(const std::string& text, MessageButtons buttons, const std::string& caption,
                          MessageIcon icon) {
    MessageRequest request{text, caption, buttons, icon};
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return messagePresenter().present(request);
    MessageResult result = MessageResult::Ok;
    QMetaObject::invokeMethod(
        app, [&] { result = messagePresenter().present(request); }, Qt::BlockingQueuedConnection);
    return result;
}

void showNotice(const std::string& text, const std::string& caption) {
    MessageRequest request{text, caption, MessageButtons::Ok, MessageIcon::None};
    request.waits = false;
    messagePresenter().present(request);
}

namespace {

// The window the keyboard is in, or comes back to, as `closing` goes: the one it was in before it
// came to the closing window (whose close button was clicked), else another on the screen.
QWidget* windowBeside(const QWidget* closing) {
    const QWidget* shut = closing ? closing->window() : nullptr;
    if (QWidget* active = QApplication::activeWindow(); active && active != shut) return active;
    if (shut)
        if (Form* before = windowKeyboardWasInBefore(*shut)) return before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == shut || !window->isVisible() || window->isMinimized() || qobject_cast<QMessageBox*>(window)) continue;
        if (type == Qt::Window || type == Qt::Dialog) return window;
    }
    return nullptr;
}

}  // namespace

void showNoticeAsWindowCloses(const std::string& text, const QWidget* closing) {
    QWidget* back = windowBeside(closing);
    // The closing window has the keyboard (the user clicked its close button): as it goes the window
    // manager hands the keyboard on to a window of its choosing. It goes back where the user had it,
    // asked now, before the window goes, so the keys she types on reach that window.
    if (back && closing && QApplication::activeWindow() == closing->window()) handKeyboardTo(*back);
    showNoticeOver(text, back);
}

void showNoticeOver(const std::string& text, QWidget* window) {
    MessageRequest request{text, kProgramTitle, MessageButtons::Ok, MessageIcon::None};
    request.waits = false;
    request.over = window;
    messagePresenter().present(request);
}

}  // namespace zv
