/*
 * Shows a picture that goes with a reply: a stock photo found by a search on a background thread,
 * or a picture from the WordImages folder chosen through the word map. showPictureForReply() picks
 * the way by the switches in wordPictureState(). A word picture is on show when it returns; a
 * stock photo comes later, when a timer on the user-interface thread sees that the search has
 * ended and calls showStockResult(). Both ways load and size the picture through
 * showPictureFile(). The banner belongs to stock photos, and its click opens the page of the media
 * id kept with the last photo found.
 */
#include "web/picture_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QImageReader>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/background_job.h"
#include "platform/browser.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "web/stock_photo_rules.h"
#include "web/stock_photo_search.h"
#include "web/word_picture_map.h"
#include "web/word_picture_state.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/random.h"

namespace {
constexpr const char* kPictureWindowName = "PictureWindow";
constexpr int kPictureHeightLayoutUnits = 5500;
constexpr int kWindowExtraLayoutUnits = 425;
constexpr int kStockWindowMinWidthLayoutUnits = 5655;
constexpr int kFooterHeightLayoutUnits = 300;
int browserPauseMs = 1000;
// Empty until a test hands one in; while it is empty, openBannerPage() goes to the browser.
std::function<void(const std::string&)> bannerPageOpener;

void openBannerPage(const std::string& address) {
    if (bannerPageOpener) bannerPageOpener(address);
    else zv::openInBrowser(address, zv::programState().dataFolder);
}

// Fifteen layout units make one pixel, rounded to the nearest: 5500 gives 366.67 and so 367.
int pixels(long long layoutUnits) { return static_cast<int>(std::lround(static_cast<double>(layoutUnits) / 15.0)); }

// A picture's natural size in hundredths of a millimetre, at the 96 dots an inch pictures are
// taken to have on screen.
long long naturalHimetric(int pixelsAcross) { return static_cast<long long>(pixelsAcross) * 2540 / 96; }

QLabel* bannerLabel(QWidget* parent, zv::PictureArea* label, const QString& text, const QRect& place) {
    label->setParent(parent);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    QFont font("Arial");
    font.setPointSizeF(11.25);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, Qt::black);
    label->setPalette(palette);
    // The black Window colour set above is painted only with this on.
    label->setAutoFillBackground(true);
    label->setGeometry(place);
    return label;
}

}  // namespace

PictureWindow& pictureWindow() { return zv::form<PictureWindow>(); }

PictureWindow::PictureWindow() : zv::Form(kPictureWindowName, nullptr, Qt::Window | Qt::WindowCloseButtonHint) {
    setWindowTitle("ImageShow");
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setGeometry(zv::layoutRect(12720, 5280, 5535, 5565));
    picture = new QLabel(this);
    picture->setScaledContents(true);
    picture->setGeometry(zv::layoutRect(0, 0, 3000, 2415));
    bannerStrip = new QWidget(this);
    bannerStrip->setPalette(black);
    bannerStrip->setAutoFillBackground(true);
    bannerStrip->setGeometry(zv::layoutRect(0, -60, 11325, 540));
    bannerCaption = new zv::PictureArea(this);
    bannerLabel(this, bannerCaption, "Like this image? CLICK HERE!   ", zv::layoutRect(60, 105, 4620, 375));
    goPicture = new zv::PictureArea(this);
    bannerLabel(this, goPicture, "GO \u25B6 Fotolia", zv::layoutRect(3240, -210, 2205, 675));
    goPicture->setAlignment(Qt::AlignCenter);
    auto* footer = new zv::PictureArea(this);
    bannerFooter = bannerLabel(this, footer, "FOTOLIA! The leader in hirez stock photography.", zv::layoutRect(0, 5280, 11400, 300));
    // Only these two react to a click; the footer is plain text.
    for (zv::PictureArea* link : {bannerCaption, goPicture}) {
        link->setCursor(Qt::PointingHandCursor);
        link->onClicked = zv::guardedSlot(kPictureWindowName, "onBannerClicked", [this] { onBannerClicked(); });
    }
}

void PictureWindow::showBanner(bool on) {
    // The order matters: each part is raised above those before it, so the strip has to come first
    // or it would cover the caption and the GO label that lie on it.
    for (QWidget* part : {bannerStrip, static_cast<QWidget*>(bannerCaption), static_cast<QWidget*>(goPicture),
                          static_cast<QWidget*>(bannerFooter)}) {
        part->setVisible(on);
        if (on) part->raise();
    }
}

// The height is given and the width follows from the picture's proportions. The window is made 425
// units higher than the asked height: 5500 + 425 = 5925 units, or 395 pixels. minWidthLayoutUnits
// widens only the window, never the picture: with 5655 a narrow photo still gets a window 377
// pixels wide, and with 0 the window is as wide as the picture.
bool PictureWindow::showPictureFile(const QString& path, int heightLayoutUnits, int minWidthLayoutUnits) {
    // Through the one reader: a named pipe in the picture's place would hold the window for good.
    const QImage image = path.isEmpty() ? QImage() : zv::photoFile(path.toStdString());
    // Nothing on the window has changed yet, so a failure leaves the earlier picture and size in
    // place. An empty path ends here too.
    if (image.isNull() || image.height() == 0) return false;
    const zv::web::LayoutSize size =
        zv::web::pictureSizeAtHeight(naturalHimetric(image.width()), naturalHimetric(image.height()), heightLayoutUnits);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(0, 0, pixels(size.width), pixels(size.height));
    resize(pixels(std::max<long long>(size.width, minWidthLayoutUnits)), pixels(heightLayoutUnits + kWindowExtraLayoutUnits));
    return true;
}

// The first click opens the partner's page, where one is set, and then the photo's own page; later
// clicks go straight to the photo's page for as long as stockPhotosFirst stays set.
void PictureWindow::onBannerClicked() {
    auto& state = zv::web::wordPictureState();
    auto& settings = zv::programState();
    if (!state.stockPhotosOn) return;
    // Held in a local string, so a new photo that arrives during the pause below does not change
    // the page this click opens.
    const std::string cart = zv::web::stockCartAddress(settings.stockPhotoSiteAddress, state.stockMediaId);
    if (cart.empty()) {
        zv::showMessage(zv::web::notSetUpMessage(zv::web::PictureAddress::StockPhotoSite));
        return;
    }
    if (!settings.stockPhotosFirst) {
        if (!settings.stockPhotoPartnerAddress.empty())
            openBannerPage(settings.stockPhotoPartnerAddress);
        // Set before the pause, because the nested event loop can deliver another click: that one
        // then skips this block and does not open the partner's page a second time.
        settings.stockPhotosFirst = true;
        // The browser takes the first page before the second comes; windows stay alive meanwhile.
        QEventLoop pause;
        QTimer::singleShot(browserPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    openBannerPage(cart);
}

namespace zv::web {
namespace {

std::string trivialWordsText() {
    std::string joined;
    for (const char* file : {"Data\\TrivialWords.dat", "Data\\TrivialWords2.dat", "Data\\TrivialWords3.dat"}) {
        std::string text;
        // A file that cannot be read adds nothing, and the others still count.
        if (readWholeFile(dataPath(file), text)) joined += text;
    }
    return joined;
}

std::string wordPicturePath(const std::string& name) {
    // An empty path stands for a refused name. The check for the file and the showing of it both
    // build the path here, so neither can get round the name test.
    return isSafeFileName(name) ? dataPath("WordImages\\" + name) : std::string();
}

// Shows the stock photo the search kept (or, when it found none, the one kept before) and gives
// the chat's input box the focus back.
void showStockResult(const std::optional<StockPhotoFind>& find) {
    auto& state = wordPictureState();
    if (find) {
        // File and media id change together, so that the banner's click leads to the photo on
        // show.
        state.stockPictureFile = find->fileName;
        state.stockMediaId = find->mediaId;
    }
    PictureWindow& window = pictureWindow();
    window.show();
    window.picture->hide();
    const std::string path = state.stockPictureFile.empty() ? std::string() : dataPath("Data\\Fotolia\\" + state.stockPictureFile);
    if (!window.showPictureFile(QString::fromStdString(path), kPictureHeightLayoutUnits, kStockWindowMinWidthLayoutUnits)) {
        // No empty picture window stays behind, and an offline run is told once, without holding
        // the windows up, rather than after every reply.
        window.hide();
        if (state.stockFailureTold) return;
        state.stockFailureTold = true;
        showNotice("Error Displaying Fotolia Image. Are you connected to the internet? Please turn off Fotolia!");
        return;
    }
    // Sets the footer just above the picture's lower edge: 5500 - 300 - 45 = 5155 units, or 344
    // pixels from the top.
    window.bannerFooter->move(0, pixels(kPictureHeightLayoutUnits - kFooterHeightLayoutUnits - 45));
    window.picture->show();
    programEvents().chatInputFocusWanted();
}

// The one stock-photo search of the program, on a thread of its own so that the reply is shown and
// spoken without waiting for it; the user-interface thread looks for its end.
class StockSearchRunner {
public:
    bool running() const { return job_.busy(); }

    // One search runs at a time, and only the latest question waits. If B and then C are asked
    // while A runs, A is told to stop, C replaces B in next_, and B is never searched.
    void ask(const std::string& words) {
        if (job_.busy()) {
            next_ = words;
            job_.requestStop();
            return;
        }
        start(words);
    }

private:
    void start(const std::string& words) {
        StockPhotoSearch search;
        search.serviceAddress = programState().stockPhotoSearchAddress;
        search.pictureFolder = dataPath("Data\\Fotolia");
        search.answerLimit = stockSearchTiming().answerLimit;
        search.downloadLimit = stockSearchTiming().downloadLimit;
        search.overallLimit = stockSearchTiming().overallLimit;
        // The program's random numbers belong to this thread: the draw is made here.
        const double r = randomInt() / 32768.0;
        // Each call gives the same number, the one drawn above: a draw of 16384 makes it 0.5.
        search.random = [r] { return r; };
        // Emptied before the thread starts, since from then on the thread writes it. A search that
        // ends without a result then cannot pass off the last one's photo as its own.
        found_.reset();
        // The search and the words are copied into the job, as start() returns long before the
        // thread is done with them. It is mutable because the stop token is written into that
        // copy.
        job_.start([this, search, words](std::stop_token stop) mutable {
            search.stop = stop;
            found_ = search.run(words);
        });
        // The timer belongs to the application object, while the runner is a static that can
        // outlive it. QPointer turns null if the timer is deleted, and a new one is then made.
        if (!poll_) {
            poll_ = new QTimer(QCoreApplication::instance());
            poll_->setInterval(50);
            QObject::connect(poll_, &QTimer::timeout, [this] { lookForTheEnd(); });
        }
        poll_->start();
    }

    // Runs every 50 ms on the user-interface thread while a search is under way, so the window is
    // touched only from that thread.
    void lookForTheEnd() {
        if (!job_.finished()) return;
        poll_->stop();
        const bool givenUp = job_.stopRequested();
        quietly([this] { job_.collect(); });
        // A waiting question goes first: the result just collected is dropped, even if the search
        // had finished before it noticed the stop, and start() sets the timer going again.
        if (next_) {
            // The exchange empties next_; left filled, it would start the same search again after
            // each end.
            const std::string words = std::exchange(next_, std::nullopt).value();
            start(words);
            return;
        }
        if (!givenUp) guarded(kPictureWindowName, "showStockPhoto", [this] { showStockResult(found_); });
    }

    BackgroundJob job_;
    QPointer<QTimer> poll_;
    std::optional<StockPhotoFind> found_;  // written by the search, read once it has been collected
    std::optional<std::string> next_;
};

StockSearchRunner& stockSearchRunner() {
    static StockSearchRunner runner;
    return runner;
}

// False either way, since no photo is on show yet when this returns; showStockResult() brings it
// later.
bool startStockPhoto(PictureWindow& window, const std::string& reply) {
    window.setWindowTitle("FotoliaShow");
    if (programState().stockPhotoSearchAddress.empty()) {
        showMessage(notSetUpMessage(PictureAddress::StockPhotoSearch));
        return false;
    }
    stockSearchRunner().ask(stockSearchWords(reply, trivialWordsText()));
    return false;
}

}  // namespace

// start() copies these limits into each search, so a change counts from the next search on, not
// for the one running.
StockSearchTiming& stockSearchTiming() {
    static StockSearchTiming timing;
    return timing;
}

bool stockPhotoSearchRunning() { return stockSearchRunner().running(); }

void setBrowserPauseForTests(int milliseconds) { browserPauseMs = milliseconds; }

void setBannerPageOpenerForTests(std::function<void(const std::string&)> opener) { bannerPageOpener = std::move(opener); }

// True only when a word picture has been put on show. The banner is switched before any early
// return, so it matches the stock-photo switch even when no picture follows.
bool showPictureForReply(const std::string& reply) {
    auto& state = wordPictureState();
    PictureWindow& window = pictureWindow();
    if (state.stockPhotosOn) {
        window.showBanner(true);
        return startStockPhoto(window, reply);
    }
    window.showBanner(false);
    if (!state.wordPicturesOn) return false;
    window.setWindowTitle("ImageShow");
    if (reply.empty()) return false;
    // A picture whose file is gone (or whose name would leave the folder) is passed over quietly.
    std::vector<std::string> shown;
    for (std::string& name : wordPictureCandidates(state.mapText, reply))
        if (const std::string path = wordPicturePath(name); !path.empty() && fileExists(path)) shown.push_back(std::move(name));
    if (shown.empty()) return false;
    // A single candidate is taken as it is, without reseeding the program's random numbers.
    std::size_t chosen = 0;
    if (shown.size() > 1) {
        reseedRandom(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
        chosen = static_cast<std::size_t>(randomPosition(static_cast<int>(shown.size())));
    }
    window.show();
    window.picture->hide();
    // A file can exist and still not be a picture. The label then comes back with what it held
    // before, so that it does not stay hidden.
    if (!window.showPictureFile(QString::fromStdString(wordPicturePath(shown[chosen])), kPictureHeightLayoutUnits, 0)) {
        window.picture->show();
        return false;
    }
    // "ImageShow" stays in the title only when there was a single candidate.
    if (shown.size() > 1) window.setWindowTitle("");
    window.picture->show();
    return true;
}

}  // namespace zv::web
