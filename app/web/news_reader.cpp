#include "web/news_reader.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

#include "platform/qttext.h"
#include "platform/timer.h"
#include "web/http_request.h"
#include "web/news_article.h"
#include "web/news_feed.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv::web {

namespace {

std::string pageText(const QByteArray& body) { return zv::utf8ToCp1252(std::string_view(body.constData(), body.size())); }

// The picture's file extension: the address's last three characters when they are letters or
// digits, so the name stays a plain name inside its folder.
QString pictureExtension(const QUrl& url) {
    const QString path = url.path();
    const QString last = path.right(3).toLower();
    if (last.size() != 3) return QStringLiteral("img");
    for (QChar c : last)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return QStringLiteral("img");
    return last;
}

// The host of one entry of the hosts setting: a host, "host:port" or a whole address.
QString hostOfEntry(const QString& entry) {
    const QString address = entry.contains(QStringLiteral("://")) ? entry : QStringLiteral("http://") + entry;
    return QUrl(address).host().toLower();
}

}  // namespace

long long NewsReader::now() const {
    return clock ? clock() : steadyMs();
}

bool NewsReader::hostAllowed(const QUrl& url) const {
    const NewsSetup setup = setup_();
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    const QString feedAddress = zv::toQt(newsFeedAddress(setup.feedHost, ""));
    if (!feedAddress.isEmpty() && QUrl(feedAddress).host().toLower() == host) return true;
    const QStringList hosts = zv::toQt(setup.articleHosts).split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    return std::any_of(hosts.begin(), hosts.end(), [&](const QString& h) { return hostOfEntry(h) == host; });
}

void NewsReader::chooseFeed(int index, FeedListed listed) {
    // The feed chosen before, if it has not answered yet, is dropped, and so is an article of its
    // list still on its way: that list is gone from the screen.
    feedFetch_.reset();
    dropPendingArticle();
    const auto& feeds = newsFeeds();
    if (index < 0 || index >= static_cast<int>(feeds.size())) return;
    const std::string address = newsFeedAddress(setup_().feedHost, feeds[index].path);
    network_ = feedNetwork(feeds[index].name, network_);
    if (address.empty()) return listed({}, std::string(kNewsNotSetUp));
    FetchRequest request;
    request.url = QUrl(zv::toQt(address), QUrl::StrictMode);
    request.limits = feedLimits;
    const std::string name(feeds[index].name);
    feedFetch_ = startFetch(request, [this, name, listed = std::move(listed)](const FetchReply& reply) {
        feedFetch_.reset();
        if (!reply.ok) return listed({}, "The news feed \"" + name + "\" could not be fetched: " + zv::fromQt(reply.error) + ".");
        // Titles are shown as the feed writes them; links go on as the program's own text.
        const std::string text = zv::utf8WithStrayBytes(std::string_view(reply.body.constData(), reply.body.size()));
        FeedItems items = scanFeed(text);
        const std::string problem = feedAnswerProblem(text, items);
        if (!problem.empty()) return listed({}, "The news feed \"" + name + "\" " + problem);
        links_.clear();
        for (const std::string& link : items.links) links_.push_back(zv::utf8ToCp1252(link));
        listed(items.listed, {});
    });
}

void NewsReader::readItem(int row, const std::string& listedText) {
    // The article of an earlier click, if it has yet to come, is never read now.
    articleFetch_.reset();
    screen_.cutSpeechOff();
    Reading reading;
    // Each reading has its own time-out, counted from its own click.
    reading.deadline = now() + readingTimeLimitMs;
    if (network_ != "CNN" && network_ != "BBC") return;
    reading.serial = ++readingSerial_;
    reading.readingCount = screen_.readingCount();
    reading.network = network_;
    reading.listedText = listedText;
    screen_.beginReading();
    const std::size_t index = static_cast<std::size_t>(row) + 2;
    if (row < 0 || index >= links_.size()) return finish(reading, std::string(kSpecialArticleReply));
    currentLink_ = zv::trimBlanks(links_[index]);

    reading.page = QUrl(zv::toQt(currentLink_), QUrl::StrictMode);
    if (!isWebAddress(reading.page) || !hostAllowed(reading.page)) return finish(reading, std::string(kSpecialArticleReply));
    FetchRequest request;
    request.url = reading.page;
    if (!timeLeft(reading, request)) return finish(reading, std::string(kNewsTimedOutReply));
    articleFetch_ = startFetch(request, [this, reading](const FetchReply& reply) { onPage(reading, reply); });
}

void NewsReader::dropPendingArticle() {
    if (!articleFetch_) return;
    articleFetch_.reset();
    if (screen_.readingMarked()) screen_.endReading();
}

bool NewsReader::timeLeft(const Reading& reading, FetchRequest& request) const {
    const long long left = reading.deadline - now();
    if (left <= 0) return false;
    request.limits.timeLimit = std::chrono::milliseconds(left);
    return true;
}

// The fetch's own time limit is the reading's time left; its timer may fire a little early.
bool NewsReader::timedOut(const Reading& reading, const FetchReply& reply) const {
    return !reply.ok && (now() >= reading.deadline || reply.error.startsWith(QStringLiteral("timed out")));
}

void NewsReader::onPage(Reading reading, const FetchReply& reply) {
    articleFetch_.reset();
    // Nor is its picture fetched once the user has moved on.
    if (screen_.readingCount() != reading.readingCount) return finish(reading, {});
    if (timedOut(reading, reply)) return finish(reading, std::string(kNewsTimedOutReply));
    if (!reply.ok) return finish(reading, std::string(kSpecialArticleReply));

    const std::string text = pageText(reply.body);
    const ArticleReading article =
        reading.network == "CNN" ? readFirstNetworkArticle(text) : readSecondNetworkArticle(text, reading.listedText);
    if (!article.fits) return finish(reading, std::string(kSpecialArticleReply));
    reading.text = article.text;

    const QUrl picture = reading.page.resolved(QUrl(zv::toQt(article.pictureAddress)));
    if (article.pictureAddress.empty() || !isWebAddress(picture) || !hostAllowed(picture))
        return finish(reading, reading.text, Picture::Default);
    // The story's picture goes to Data/News/tempnewsimage.jpg.
    const std::string folder = zv::resolveDataPath(setup_().dataFolder, "Data\\News");
    FetchRequest request;
    request.url = picture;
    if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder)) || !timeLeft(reading, request))
        return pictureFailed(reading);
    const QString dir = QString::fromStdString(folder) + u'/';
    const QString ext = pictureExtension(picture);
    reading.downloaded = dir + QStringLiteral("tempnewsimage.") + ext;
    reading.shown = dir + QStringLiteral("tempnewsimage.jpg");
    articleFetch_ = startDownload(
        request, reading.downloaded,
        [](const QString& temp) { return QImageReader(temp).canRead() ? QString() : QStringLiteral("not a picture"); },
        [this, reading](const FetchReply& answer) { onPicture(reading, answer); });
}

void NewsReader::onPicture(const Reading& reading, const FetchReply& reply) {
    articleFetch_.reset();
    if (!reply.ok) return pictureFailed(reading);
    if (!reading.downloaded.endsWith(QStringLiteral(".jpg"))) {
        // Any other kind of picture is shown from a JPEG of it.
        const QImage picture(reading.downloaded);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (picture.isNull() || !picture.save(&buffer, "JPG") ||
            !zv::writeFileAtomic(reading.shown.toStdString(), std::string_view(jpeg.constData(), jpeg.size())))
            return pictureFailed(reading);
    }
    finish(reading, reading.text, Picture::Article);
}

void NewsReader::pictureFailed(const Reading& reading) {
    if (now() >= reading.deadline) return finish(reading, std::string(kNewsTimedOutReply));
    finish(reading, reading.text, Picture::Default);
}

void NewsReader::finish(const Reading& reading, const std::string& text, Picture picture) {
    // A reading begun elsewhere, or a Stop, since the click: nothing of this article shows.
    if (screen_.readingCount() != reading.readingCount) {
        if (reading.serial == readingSerial_ && screen_.readingMarked()) screen_.endReading();
        return;
    }
    if (picture == Picture::Article) screen_.showArticlePicture(reading.shown);
    if (picture == Picture::Default) screen_.showDefaultPicture();
    screen_.speak(text);
    // Speaking without a voice returns at once and leaves the mark; a later reading owns its own.
    if (reading.serial == readingSerial_ && screen_.readingMarked()) screen_.endReading();
}

}  // namespace zv::web
