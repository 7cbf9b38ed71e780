#include "web/stock_photo_search.h"

#include <QDir>
#include <QEventLoop>
#include <QImageReader>
#include <QTimer>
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
    std::optional<std::string> next = words;
    while (next) {
        asked_.push_back(*next);
        const std::string address = stockSearchAddress(serviceAddress, *next);
        const QByteArray answer = askOnce(address);
        const std::vector<std::string> thumbnails = thumbnailAddresses(std::string_view(answer.constData(), answer.size()));
        if (!thumbnails.empty()) return keepOne(thumbnails, address);
        next = fewerSearchWords(*next);
    }
    return std::nullopt;
}

QByteArray StockPhotoSearch::askOnce(const std::string& address) {
    SocketClient client;
    client.connectLimit = answerLimit;
    QByteArray answer;
    QEventLoop wait;
    bool ended = false;
    QObject::connect(&client, &SocketClient::dataArrived, &wait, [&](const QByteArray& bytes) {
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
    if (!client.request(address, "GET", systemProxyFor(hostOf(address)), {})) return {};
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    limit.start(answerLimit);
    // Windows stay alive while the answer comes; whatever came by the time limit is read.
    if (!ended) wait.exec();
    client.close();
    return answer;
}

std::optional<StockPhotoFind> StockPhotoSearch::keepOne(const std::vector<std::string>& thumbnails,
                                                        const std::string& searchAddress) {
    const double r = random ? random() : 0.0;
    std::size_t chosen = static_cast<std::size_t>(std::floor(r * static_cast<double>(thumbnails.size())));
    if (chosen >= thumbnails.size()) chosen = thumbnails.size() - 1;
    const std::string& thumbnail = thumbnails[chosen];
    StockPhotoFind find{thumbnailFileName(thumbnail), stockMediaId(thumbnail)};
    // A thumbnail whose name is no plain file name is never written anywhere.
    if (find.fileName.empty()) return std::nullopt;
    const QUrl url = QUrl(toQt(searchAddress)).resolved(QUrl(toQt(thumbnail)));
    if (!isWebAddress(url) || pictureFolder.empty()) return find;
    QDir().mkpath(QString::fromStdString(pictureFolder));
    FetchRequest request;
    request.url = url;
    request.limits.timeLimit = downloadLimit;
    download(request, QDir(QString::fromStdString(pictureFolder)).filePath(toQt(find.fileName)), pictureCheck);
    return find;
}

}  // namespace zv::web
