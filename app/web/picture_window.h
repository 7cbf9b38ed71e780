// The picture window: a word picture or a stock photo for the character's reply, with the stock
// photo service's banner over it while stock photos are on.
#pragma once

#include <QLabel>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class PictureWindow : public zv::Form {
    Q_OBJECT
public:
    PictureWindow();

    QLabel* picture;                 // the picture on show, stretched to its place
    QWidget* bannerStrip;            // the black strip across the top
    zv::PictureArea* bannerCaption;  // "Like this image? CLICK HERE!   "
    zv::PictureArea* goPicture;      // GO beside the service's name
    QLabel* bannerFooter;            // the service's line at the bottom

    void showBanner(bool on);
    // Shows the picture file `height` layout units high in its own proportions, the window as wide
    // as the picture but never narrower than minWidth layout units. False (nothing changed) when the
    // file is no picture.
    bool showPictureFile(const QString& path, int heightLayoutUnits, int minWidthLayoutUnits);
    void onBannerClicked();
};
PictureWindow& pictureWindow();

namespace zv::web {

// The reply's picture step: with stock photos on, the banner shows and the stock-photo search
// starts; otherwise, with word pictures on, a picture of the map whose words the reply holds is
// shown. True when a picture was shown (the chat's input box then takes the focus back). The
// reply never waits for the search: its picture comes when the search ends, and then the chat's
// input box takes the focus back. A reply that comes while a search runs gives that search up and
// has its own words asked next.
bool showPictureForReply(const std::string& reply);

// Whether a stock-photo search is under way (tests wait for its end).
bool stockPhotoSearchRunning();

// The stock-photo search's time limits (tests shorten them).
struct StockSearchTiming {
    std::chrono::milliseconds answerLimit{std::chrono::seconds(10)};
    std::chrono::milliseconds downloadLimit{std::chrono::seconds(30)};
    std::chrono::milliseconds overallLimit{std::chrono::seconds(15)};
};
StockSearchTiming& stockSearchTiming();

// How long the banner's first click waits between the two pages it opens, and what opens them
// (the browser helper; tests shorten the wait and record the pages).
void setBrowserPauseForTests(int milliseconds);
void setBannerPageOpenerForTests(std::function<void(const std::string&)> opener);

}  // namespace zv::web
