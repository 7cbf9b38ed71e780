#include "web/news_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "3d/shared/three_d_state.h"
#include "3d/shared/view_hooks.h"
#include "platform/browser.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/window_placement.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "speech/program_face.h"
#include "speech/speech_state.h"
#include "web/news_feed.h"
#include "web/news_reader.h"
#include "web/news_state.h"
#include "web/read_aloud.h"

namespace {
constexpr const char* kNewsWindowName = "NewsWindow";
constexpr int kHeight = 6495 / 15;
constexpr QSize kMainPictureSize{243, 171};
// The avatar panel's place in the widened window: it keeps its left, top and height and its
// distance from the window's right edge.
const QRect kAvatarPanelPlace = zv::layoutRect(7740, 765, 5535, 5550);
constexpr int kAvatarPanelRightMargin = NewsWindow::kWideWidth - (7740 + 5535) / 15;
// Narrower than this the head would hardly show: the window is then cut as any window larger than
// the screen.
constexpr int kNarrowestAvatarPanel = 120;

constexpr int kRestMouthFrame = 1;
constexpr int kSmilingRestMouthFrame = 23;

void restCharacterMouth() {
    const bool smiling = zv::speech::speechState().face.smileOn;
    zv::quietly([&] {
        zv::speech::programFacePictures().showMouthFrame(zv::speech::Face::Character,
                                                         smiling ? kSmilingRestMouthFrame : kRestMouthFrame);
    });
}

void pressedLook(zv::PictureArea* area) {
    area->onPressed = [area](const zv::PointerEvent&) { area->setFrameShadow(QFrame::Sunken); };
    area->onReleased = [area](const zv::PointerEvent&) { area->setFrameShadow(QFrame::Raised); };
}

// The reading as the program runs it: the window's pictures, the speaking path and the marks the
// speech and the chat turn read.
class WindowNewsScreen final : public zv::web::NewsScreen {
public:
    explicit WindowNewsScreen(NewsWindow& window) : window_(window) {}
    void cutSpeechOff() override { window_.stopSpeaking(); }
    void beginReading() override {
        zv::programEvents().userInterruptedChanged(true);
        zv::web::newsState().readingNews = true;
    }
    void speak(const std::string& text) override {
        zv::programEvents().nextSpeakerChosen(zv::programState().talkativeOn);
        zv::web::readAloud(text);
    }
    void showArticlePicture(const QString& file) override { window_.showArticlePicture(file); }
    void showDefaultPicture() override { window_.showDefaultPicture(); }
    bool readingMarked() override { return zv::web::newsState().readingNews; }
    unsigned readingCount() override { return zv::web::readingCount(); }
    void endReading() override {
        zv::web::newsState().readingNews = false;
        window_.showDefaultPicture();
    }

private:
    NewsWindow& window_;
};

zv::web::NewsSetup programNewsSetup() {
    const auto& program = zv::programState();
    return {program.newsFeedHost, program.newsArticleHosts, program.dataFolder};
}

}  // namespace

NewsWindow& newsWindow() { return zv::form<NewsWindow>(); }

QImage defaultNewsPicture() {
    // A folded newspaper: a pale page with a headline bar, a picture block and column lines.
    QImage picture(148, 100, QImage::Format_RGB32);
    picture.fill(QColor(250, 248, 240));
    QPainter paint(&picture);
    paint.fillRect(8, 8, 132, 12, QColor(40, 40, 60));
    paint.fillRect(8, 28, 56, 40, QColor(120, 150, 190));
    paint.setPen(QPen(QColor(150, 150, 150), 2));
    for (int y = 30; y <= 90; y += 8) paint.drawLine(72, y, 140, y);
    for (int y = 76; y <= 90; y += 8) paint.drawLine(8, y, 64, y);
    return picture;
}

QImage mainWindowNewsPicture(const QImage& picture) {
    return picture.scaled(kMainPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

NewsWindow::NewsWindow()
    : zv::Form(kNewsWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      screen_(std::make_unique<WindowNewsScreen>(*this)),
      reader_(std::make_unique<zv::web::NewsReader>(*screen_, programNewsSetup)) {
    setWindowTitle("ZuvaNews");
    setFixedSize(kNarrowWidth, kHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    feedList = new QListWidget(this);
    feedList->setGeometry(zv::layoutRect(195, 2235, 2580, 3960));
    itemList = new QListWidget(this);
    itemList->setGeometry(zv::layoutRect(2865, 2280, 4125, 3765));
    QFont bold(QStringLiteral("Arial"), 12);
    bold.setBold(true);
    itemList->setFont(bold);
    articlePicture = new QLabel(this);
    articlePicture->setGeometry(zv::layoutRect(4725, 90, 2220, 1500));
    articlePicture->setScaledContents(true);
    articlePicture->setTextFormat(Qt::PlainText);

    // The painted button reached into the feed list's top edge; the click area stops above it.
    pauseButton = zv::raisedButton(this, "Pause/Resume", zv::layoutRect(2070, 1755, 1455, 2235 - 1755));
    pauseButton->setToolTip("Pause/Resume Zuva from reading the News.");
    stopButton = zv::raisedButton(this, "Stop", zv::layoutRect(3540, 1785, 1065, 405));
    stopButton->setToolTip("Stop Zuva from reading the News");
    browserButton = zv::raisedButton(this, "Browser", zv::layoutRect(4665, 1785, 1455, 405));
    browserButton->setToolTip("Launch the article with your internet browser. ie: Internet Explorer");
    avatarPanelButton = zv::raisedButton(this, "3D", zv::layoutRect(6180, 1785, 1065, 405));
    avatarPanelButton->setToolTip("Open/Close the 3D Avatar News");
    avatarEditorButton = zv::raisedButton(this, "Avatar Room", zv::layoutRect(8220, 180, 2025, 405));
    avatarPanel = new QWidget(this);
    avatarPanel->setGeometry(kAvatarPanelPlace);
    avatarPanel->setAutoFillBackground(true);
    for (zv::PictureArea* area : {stopButton, browserButton, avatarPanelButton, avatarEditorButton}) pressedLook(area);
    // The window is white; the buttons keep the system's button face so that their edges show.
    for (zv::PictureArea* area : {pauseButton, stopButton, browserButton, avatarPanelButton, avatarEditorButton}) {
        QPalette face = area->palette();
        face.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        area->setPalette(face);
        area->setAutoFillBackground(true);
    }

    pauseButton->onClicked = zv::guardedSlot(kNewsWindowName, "onPauseClicked", [this] { onPauseClicked(); });
    stopButton->onClicked = zv::guardedSlot(kNewsWindowName, "onStopClicked", [this] { stopSpeaking(); });
    browserButton->onClicked = zv::guardedSlot(kNewsWindowName, "onBrowserClicked", [this] { onBrowserClicked(); });
    avatarPanelButton->onClicked = zv::guardedSlot(kNewsWindowName, "onAvatarPanelClicked", [this] { onAvatarPanelClicked(); });
    avatarEditorButton->onClicked = zv::guardedSlot(kNewsWindowName, "onAvatarEditorClicked", [this] { onAvatarEditorClicked(); });
    zv::connectChoiceChanged(feedList, this, zv::guardedSlot(kNewsWindowName, "onFeedChosen", [this] { onFeedChosen(); }));
    zv::connectChoiceChanged(itemList, this, zv::guardedSlot(kNewsWindowName, "onItemChosen", [this] { onItemChosen(); }));
    // The item already chosen, clicked again (after Stop, or once its reading has ended), is read again.
    zv::connectChosenAgain(itemList, this, zv::guardedSlot(kNewsWindowName, "onItemChosen", [this] { onItemChosen(); }));
}

NewsWindow::~NewsWindow() = default;

bool NewsWindow::paused() const { return zv::web::readingPaused(); }

void NewsWindow::onLoad() {
    for (const auto& feed : zv::web::newsFeeds()) feedList->addItem(zv::toQt(feed.name));
    pauseButton->setFrameShadow(paused() ? QFrame::Sunken : QFrame::Raised);
    articlePicture->setPixmap(QPixmap::fromImage(defaultNewsPicture()));
    zv::quietly([] {
        if (auto* main = mainWindowNewsPictureArea()) main->setPixmap(QPixmap::fromImage(mainWindowNewsPicture(defaultNewsPicture())));
    });
}

void NewsWindow::onUnload(bool&) {
    // An article still on its way is never shown or read once its window has gone.
    reader_->dropPendingArticle();
    // Nor is a reading held by Pause: with the window gone no Resume could free it, and every
    // reading after it would wait unheard.
    zv::quietly([] { zv::web::endPause(); });
    pauseButton->setFrameShadow(QFrame::Raised);
    if (auto* main = mainWindowNewsPictureArea()) main->hide();
    zv::three_d::stopRenderLoopUnlessAnotherViewShows(threeDState(), ViewRole::News);
    releaseNewsAvatarViewport();
}

int NewsWindow::wideWidthOn(int screenWidth, int frameWidth) {
    const int narrowest = kAvatarPanelPlace.left() + kNarrowestAvatarPanel + kAvatarPanelRightMargin;
    return std::clamp(screenWidth - frameWidth, narrowest, kWideWidth);
}

void NewsWindow::uncoverAvatarPanel() {
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = shownOn ? shownOn->availableGeometry().width() : kWideWidth;
    const int width = wideWidthOn(screenWidth, zv::frameOnScreen(*this).width() - this->width());
    QRect panel = kAvatarPanelPlace;
    panel.setWidth(width - kAvatarPanelPlace.left() - kAvatarPanelRightMargin);
    avatarPanel->setGeometry(panel);
    // The view the 3D engine draws the avatar into fills the panel.
    for (QWidget* view : avatarPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) view->setGeometry(avatarPanel->rect());
    setFixedSize(width, kHeight);
}

void NewsWindow::showDefaultPicture() {
    articlePicture->setPixmap(QPixmap::fromImage(defaultNewsPicture()));
    // The main window shows news only while an article's picture is on it.
    if (auto* main = mainWindowNewsPictureArea()) {
        main->setPixmap(QPixmap::fromImage(mainWindowNewsPicture(defaultNewsPicture())));
        main->hide();
    }
}

void NewsWindow::showArticlePicture(const QString& file) {
    const QImage picture(file);
    if (picture.isNull()) return showDefaultPicture();
    articlePicture->setPixmap(QPixmap::fromImage(picture));
    if (auto* main = mainWindowNewsPictureArea()) {
        main->setPixmap(QPixmap::fromImage(mainWindowNewsPicture(picture)));
        // Whole, where the scene puts it: never a strip of it.
        main->resize(kMainPictureSize);
        main->show();
    }
}

void NewsWindow::onFeedChosen() {
    const QListWidgetItem* chosen = zv::chosenItem(feedList);
    if (!chosen) return;
    itemList->clear();
    // The answer comes later; only that of the feed chosen last is listed.
    reader_->chooseFeed(feedList->row(chosen), [this](const std::vector<std::string>& listed, const std::string& error) {
        if (!error.empty()) zv::showMessage(error);
        for (const std::string& item : listed) itemList->addItem(QString::fromStdString(item));
    });
}

void NewsWindow::onItemChosen() {
    const QListWidgetItem* chosen = zv::chosenItem(itemList);
    if (!chosen) return;
    reader_->readItem(itemList->row(chosen), zv::fromQt(chosen->text()));
}

void NewsWindow::onPauseClicked() {
    // Pause holds whatever the character is saying, not only the news.
    if (paused()) {
        pauseButton->setFrameShadow(QFrame::Raised);
        zv::quietly([] { zv::web::resumeReading(); });
        return;
    }
    pauseButton->setFrameShadow(QFrame::Sunken);
    zv::quietly([] { zv::web::pauseReading(); });
    restCharacterMouth();
}

void NewsWindow::stopSpeaking() {
    reader_->dropPendingArticle();
    zv::quietly([] { zv::web::cutReadingOff(); });
    restCharacterMouth();
    zv::quietly([] {
        auto& views = zv::speech::programThreeDViews();
        views.setMorphWeight(zv::speech::MorphTarget::FaceOpen, 0);
        views.setMorphWeight(zv::speech::MorphTarget::FacePucker, 0);
    });
    zv::quietly([this] { showDefaultPicture(); });
}

void NewsWindow::onBrowserClicked() {
    const std::string& link = reader_->currentLink();
    if (link.empty()) return;
    // Links come from the feed: only a web address goes to the browser.
    if (!zv::web::isWebAddress(QUrl(zv::toQt(link), QUrl::StrictMode))) {
        zv::showMessage("The article's address is not a web address.");
        return;
    }
    zv::openInBrowser(link, zv::programState().dataFolder);
}

void NewsWindow::onAvatarPanelClicked() {
    if (!zv::programState().startupDone) return;
    auto& news = zv::web::newsState();
    auto& threeD = threeDState();
    if (!news.avatarPanelOpen) {
        news.avatarPanelOpen = true;
        if (threeD.viewStarted) uncoverAvatarPanel();
        threeD.viewToStart = StartingView::HeadBesideNews;
        threeD.renderLoopOn = true;
        zv::programEvents().threeDSceneWanted();
        // Without a 3D view in this version nothing started: no flag claims the panel runs.
        if (!threeD.viewStarted) {
            threeD.renderLoopOn = false;
            news.avatarPanelOpen = false;
        }
        return;
    }
    news.avatarPanelOpen = false;
    zv::three_d::stopRenderLoopUnlessAnotherViewShows(threeD, ViewRole::News);
    if (!headOrDreamViewShown()) keepHeadLookForNextRun();
    setFixedSize(kNarrowWidth, kHeight);
}

void NewsWindow::onAvatarEditorClicked() { zv::programEvents().windowWanted(MenuWindow::TalkingHeadOptions); }
