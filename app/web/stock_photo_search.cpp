/*
 * Runs a blocking search: it asks the service, shortens the words and asks again while no
 * thumbnail turns up, then picks one and downloads it. A deadline set at the start of a run feeds
 * the loop test, the limit given to each attempt and the download's limit. An attempt turns the
 * socket client's signals into a plain return value by way of a local event loop. The stop token
 * is looked at between attempts, during the wait and around the download.
 */
#include "web/stock_photo_search.h"

#include <QDir>
#include <QEventLoop>
#include <QImageReader>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/qttext.h"
#include "platform/web_fetch.h"
#include "web/socket_client.h"
#include "web/stock_photo_rules.h"

namespace zv::web {
namespace {

std::string hostOf(const std::string& address) {
    std::optional<RequestRoute> route = requestRoute(address, {});
    return route ? route->host : std::string();
}

// Only a file that reads as a picture replaces the kept one.
QString pictureCheck(const QString& path) {
    QImageReader reader(path);
    return reader.canRead() ? QString() : QStringLiteral("not a picture");
}

}  // namespace

std::optional<StockPhotoFind> StockPhotoSearch::run(const std::string& words) {
    asked_.clear();
    if (serviceAddress.empty()) return std::nullopt;
    // Must be set before the first timeLeft(), which measures against it.
    deadline_ = std::chrono::steady_clock::now() + overallLimit;
    std::optional<std::string> next = words;
    while (next && timeLeft().count() > 0 && !stop.stop_requested()) {
        asked_.push_back(*next);
        const std::string address = stockSearchAddress(serviceAddress, *next);
        // With 10 s an attempt and 15 s overall, an attempt that starts after 8 s is given a limit
        // of 7 s.
        const QByteArray answer = askOnce(address, std::min(answerLimit, timeLeft()));
        const std::vector<std::string> thumbnails = thumbnailAddresses(std::string_view(answer.constData(), answer.size()));
        // The first answer with thumbnails settles the search, even when keepOne() then returns
        // nothing.
        if (!thumbnails.empty()) return keepOne(thumbnails, address);
        next = fewerSearchWords(*next);
    }
    return std::nullopt;
}

std::chrono::milliseconds StockPhotoSearch::timeLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

QByteArray StockPhotoSearch::askOnce(const std::string& address, std::chrono::milliseconds limit) {
    SocketClient client;
    client.connectLimit = limit;
    QByteArray answer;
    QEventLoop wait;
    // A quit() before exec() has no effect, so this flag keeps the wait from starting when the
    // answer has already ended.
    bool ended = false;
    QObject::connect(&client, &SocketClient::dataArrived, &wait, [&](const QByteArray& bytes) {
        // Takes no more than the room left: with 4,194,000 of 4,194,304 bytes held, 304 of the
        // next piece are added and the wait ends.
        answer += bytes.left(maxAnswerBytes - answer.size());
        if (answer.size() >= maxAnswerBytes) {
            ended = true;
            wait.quit();
        }
    });
    QObject::connect(&client, &SocketClient::closed, &wait, [&] {
        ended = true;
        wait.quit();
    });
    // A failed request gives an empty answer, which holds no thumbnails, so run() goes on with
    // fewer words.
    if (!client.request(address, "GET", systemProxyFor(hostOf(address)), {})) return {};
    QTimer timeUp;
    timeUp.setSingleShot(true);
    timeUp.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timeUp, &QTimer::timeout, &wait, &QEventLoop::quit);
    timeUp.start(limit);
    // A stop request is looked at often, so that a search given up on ends soon.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &wait, [&] {
        if (stop.stop_requested()) wait.quit();
    });
    stopCheck.start(50);
    // Whatever came by the time limit is read.
    if (!ended) wait.exec();
    client.close();
    return answer;
}

std::optional<StockPhotoFind> StockPhotoSearch::keepOne(const std::vector<std::string>& thumbnails,
                                                        const std::string& searchAddress) {
    const double r = random ? random() : 0.0;
    // With 8 thumbnails, 0.37 gives 2.96 and so index 2; a draw of 1.0 would give 8 and is pulled
    // back to 7. Without a random source the first is taken.
    std::size_t chosen = static_cast<std::size_t>(std::floor(r * static_cast<double>(thumbnails.size())));
    if (chosen >= thumbnails.size()) chosen = thumbnails.size() - 1;
    const std::string& thumbnail = thumbnails[chosen];
    StockPhotoFind find{thumbnailFileName(thumbnail), stockMediaId(thumbnail)};
    // A thumbnail whose name is no plain file name is never written anywhere.
    if (find.fileName.empty()) return std::nullopt;
    // A relative thumbnail address is completed from the search address; an absolute one stays as
    // it is.
    const QUrl url = QUrl(toQt(searchAddress)).resolved(QUrl(toQt(thumbnail)));
    // Here the find is returned with no download made, so its file name does not prove that a file
    // exists.
    if (!isWebAddress(url) || pictureFolder.empty()) return find;
    if (timeLeft().count() == 0 || stop.stop_requested()) return std::nullopt;
    QDir().mkpath(QString::fromStdString(pictureFolder));
    FetchRequest request;
    request.url = url;
    // With the default limits the overall one decides: 4 s into the search, the download gets 11
    // s, not 30.
    request.limits.timeLimit = std::min(downloadLimit, timeLeft());
    request.onProgress = [this](qint64, qint64) { return !stop.stop_requested(); };
    // The result is not looked at: the find, with its media id, is returned even when the download
    // fails.
    download(request, QDir(QString::fromStdString(pictureFolder)).filePath(toQt(find.fileName)), pictureCheck);
    return find;
}

}  // namespace zv::web
