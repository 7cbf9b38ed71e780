#include "web/news_reader.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

#include "platform/qttext.h"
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
    if (clock) return clock();
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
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
    // The feed chosen before, if it has not answered yet, is dropped.
    feedFetch_.reset();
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
        const std::string text = pageText(reply.body);
        FeedItems items = scanFeed(text);
        const std::string problem = feedAnswerProblem(text, items);
        if (!problem.empty()) return listed({}, "The news feed \"" + name + "\" " + problem);
        links_ = std::move(items.links);
        listed(items.listed, {});
    });
}

void NewsReader::readItem(int row, const std::string& listedText) {
    screen_.cutSpeechOff();
    // Each reading has its own time-out, counted from its own click.
    const long long deadline = now() + readingTimeLimitMs;
    if (network_ != "CNN" && network_ != "BBC") return;
    const unsigned serial = ++readingSerial_;
    readArticle(row, listedText, deadline);
    // Speaking without a voice returns at once and leaves the mark; a later reading owns its own.
    if (serial == readingSerial_ && screen_.readingMarked()) screen_.endReading();
}

FetchReply NewsReader::fetchForReading(const QUrl& url, long long deadline, bool& timedOut) {
    timedOut = false;
    const long long left = deadline - now();
    if (left <= 0) {
        timedOut = true;
        return {};
    }
    FetchRequest request;
    request.url = url;
    request.limits.timeLimit = std::chrono::milliseconds(left);
    FetchReply reply = fetch(request);
    // The fetch's own time limit is the reading's time left; its timer may fire a little early.
    if (!reply.ok && (now() >= deadline || reply.error.startsWith(QStringLiteral("timed out")))) timedOut = true;
    return reply;
}

bool NewsReader::fetchPicture(const QUrl& url, long long deadline, QString& file) {
    const std::string folder = zv::resolveDataPath(setup_().dataFolder, "Data\\News");
    if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) return false;
    const QString dir = QString::fromStdString(folder) + u'/';
    const QString ext = pictureExtension(url);
    const QString downloaded = dir + QStringLiteral("tempnewsimage.") + ext;
    const long long left = deadline - now();
    if (left <= 0) return false;
    FetchRequest request;
    request.url = url;
    request.limits.timeLimit = std::chrono::milliseconds(left);
    const FetchReply reply = download(request, downloaded, [](const QString& temp) {
        return QImageReader(temp).canRead() ? QString() : QStringLiteral("not a picture");
    });
    if (!reply.ok) return false;
    file = dir + QStringLiteral("tempnewsimage.jpg");
    if (ext.contains(QStringLiteral("jpg"))) return true;
    // Any other kind of picture is shown from a JPEG of it.
    const QImage picture(downloaded);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "JPG")) return false;
    return zv::writeFileAtomic(file.toStdString(), std::string_view(jpeg.constData(), jpeg.size()));
}

void NewsReader::readArticle(int row, const std::string& listedText, long long deadline) {
    screen_.beginReading();
    const std::size_t index = static_cast<std::size_t>(row) + 2;
    if (row < 0 || index >= links_.size()) return screen_.speak(std::string(kSpecialArticleReply));
    currentLink_ = zv::trimBlanks(links_[index]);

    const QUrl page(zv::toQt(currentLink_), QUrl::StrictMode);
    if (!isWebAddress(page) || !hostAllowed(page)) return screen_.speak(std::string(kSpecialArticleReply));
    bool timedOut = false;
    const FetchReply reply = fetchForReading(page, deadline, timedOut);
    if (timedOut) return screen_.speak(std::string(kNewsTimedOutReply));
    if (!reply.ok) return screen_.speak(std::string(kSpecialArticleReply));

    const std::string text = pageText(reply.body);
    const ArticleReading reading =
        network_ == "CNN" ? readFirstNetworkArticle(text) : readSecondNetworkArticle(text, listedText);
    if (!reading.fits) return screen_.speak(std::string(kSpecialArticleReply));

    QString pictureFile;
    const QUrl picture = page.resolved(QUrl(zv::toQt(reading.pictureAddress)));
    const bool pictureWanted = !reading.pictureAddress.empty() && isWebAddress(picture) && hostAllowed(picture);
    if (pictureWanted && fetchPicture(picture, deadline, pictureFile)) {
        screen_.showArticlePicture(pictureFile);
    } else {
        if (pictureWanted && now() >= deadline) return screen_.speak(std::string(kNewsTimedOutReply));
        screen_.showDefaultPicture();
    }
    screen_.speak(reading.text);
}

}  // namespace zv::web
