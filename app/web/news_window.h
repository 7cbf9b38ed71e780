// The news reader's window ("ZuvaNews"): the feeds, the chosen feed's items, the article's
// picture, and buttons that pause, resume and stop the reading, open the article in the browser
// and open or close the 3D avatar panel. The reading itself is NewsReader's.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <memory>

#include "platform/form.h"
#include "platform/handed_in.h"
#include "platform/picture_area.h"

namespace zv::web {
class NewsReader;
class NewsScreen;
}

class NewsWindow : public zv::Form {
    Q_OBJECT
public:
    NewsWindow();
    ~NewsWindow() override;

    QListWidget* feedList;
    QListWidget* itemList;
    QLabel* articlePicture;  // the current news picture, stretched
    zv::PictureArea* pauseButton;
    zv::PictureArea* stopButton;
    zv::PictureArea* browserButton;
    zv::PictureArea* avatarPanelButton;
    zv::PictureArea* avatarEditorButton;  // beyond the normal width: shows with the panel open
    QWidget* avatarPanel;                 // where the 3D avatar reads the news

    void onFeedChosen();
    void onItemChosen();
    void onPauseClicked();
    void onBrowserClicked();
    void onAvatarPanelClicked();
    void onAvatarEditorClicked();
    // Cuts the reading off and puts the default picture back.
    void stopSpeaking();

    bool paused() const;
    zv::web::NewsReader& reader() { return *reader_; }
    // The default picture in the window and in the main window's news picture (after Stop and at
    // the end of a reading).
    void showDefaultPicture();
    void showArticlePicture(const QString& file);

    // Widens the window so its avatar panel shows: as wide as it is made, or as the screen where
    // that is narrower (the panel's view then narrower), so that the window stands whole on it.
    void uncoverAvatarPanel();

    // Widths with the avatar panel closed and open.
    static constexpr int kNarrowWidth = 7455 / 15;
    static constexpr int kWideWidth = 13590 / 15;
    // The width with the avatar panel open on a screen whose free area is `screenWidth` wide, for a
    // frame round the window `frameWidth` wider than the window.
    static int wideWidthOn(int screenWidth, int frameWidth);

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    std::unique_ptr<zv::web::NewsScreen> screen_;
    std::unique_ptr<zv::web::NewsReader> reader_;
};
NewsWindow& newsWindow();

// What the news window asks of the main window and the other 3D views, made by the shell, which
// knows them (shell/news_wiring.cpp).
// The main window's news picture; null while the main window is not loaded (asking never loads it).
inline constinit zv::HandedIn<zv::PictureArea*()> mainWindowNewsPictureArea{"mainWindowNewsPictureArea"};
// The talking head window or the dream view shows, so the 3D frames go on without the panel.
inline constinit zv::HandedIn<bool()> headOrDreamViewShown{"headOrDreamViewShown"};
// The news viewport on the avatar panel goes, while the engine runs.
inline constinit zv::HandedIn<void()> releaseNewsAvatarViewport{"releaseNewsAvatarViewport"};
// Keeps the head's look for the next run (nothing without a head).
inline constinit zv::HandedIn<void()> keepHeadLookForNextRun{"keepHeadLookForNextRun"};

// The default news picture, drawn; and any picture at the size the main window shows it.
QImage defaultNewsPicture();
QImage mainWindowNewsPicture(const QImage& picture);
