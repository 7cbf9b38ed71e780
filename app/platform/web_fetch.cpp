#include "platform/web_fetch.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "zv/files.h"

namespace zv::web {
namespace {

// Why a transfer was cut short by us rather than by the network.
enum class Cut { None, TimedOut, TooLarge, BadRedirect, TooManyRedirects, Stopped };

QNetworkRequest networkRequest(const FetchRequest& request) {
    QNetworkRequest networkRequest(request.url);
    // Each redirect is looked at before it is followed (see followOnlyWebRedirects).
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(request.limits.maxRedirects);
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);
    if (!request.contentType.isEmpty())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    return networkRequest;
}

QString cutText(Cut cut, const FetchLimits& limits) {
    switch (cut) {
        case Cut::TimedOut:
            return QStringLiteral("timed out after %1 seconds").arg(double(limits.timeLimit.count()) / 1000.0);
        case Cut::TooLarge: return QStringLiteral("the answer is larger than %1 bytes").arg(limits.maxBytes);
        case Cut::BadRedirect: return QStringLiteral("redirected to an address that is not http or https");
        case Cut::TooManyRedirects: return QStringLiteral("redirected more than %1 times").arg(limits.maxRedirects);
        case Cut::Stopped: return QStringLiteral("stopped");
        case Cut::None: break;
    }
    return {};
}

// Runs one transfer to its end, keeping the body within the cap.
class Transfer {
public:
    Transfer(const FetchRequest& request, QNetworkReply* reply) : request_(request), reply_(reply) {
        QObject::connect(reply, &QNetworkReply::redirected, reply, [this](const QUrl& to) { onRedirect(to); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { onHeaders(); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { onData(); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this](qint64 received, qint64 total) { onProgress(received, total); });
    }

    FetchReply run() {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [this] { cut(Cut::TimedOut); });
        QObject::connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        limit.start(request_.limits.timeLimit);
        if (!reply_->isFinished()) loop.exec();
        limit.stop();
        onData();
        return result();
    }

private:
    void cut(Cut why) {
        if (cut_ != Cut::None) return;
        cut_ = why;
        reply_->abort();
    }

    void onRedirect(const QUrl& to) {
        if (!isWebAddress(to)) return cut(Cut::BadRedirect);
        if (++redirects_ > request_.limits.maxRedirects) return cut(Cut::TooManyRedirects);
        body_.clear();  // a redirect's own body is not the answer
        emit reply_->redirectAllowed();
    }

    void onHeaders() {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > request_.limits.maxBytes) cut(Cut::TooLarge);
    }

    void onData() {
        if (cut_ != Cut::None) return;
        const qint64 room = request_.limits.maxBytes - body_.size();
        const QByteArray more = reply_->read(room + 1);
        if (more.size() > room) return cut(Cut::TooLarge);
        body_ += more;
    }

    void onProgress(qint64 received, qint64 total) {
        if (cut_ == Cut::None && request_.onProgress && !request_.onProgress(received, total)) cut(Cut::Stopped);
    }

    FetchReply result() const {
        FetchReply reply;
        reply.finalUrl = reply_->url();
        reply.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply.stopped = cut_ == Cut::Stopped;
        if (cut_ != Cut::None) {
            reply.error = cutText(cut_, request_.limits);
        } else if (reply.httpStatus >= 400) {
            reply.error = QStringLiteral("the server answered %1").arg(reply.httpStatus);
        } else if (reply_->error() != QNetworkReply::NoError) {
            reply.error = reply_->errorString();
        } else if (reply.httpStatus < 200 || reply.httpStatus >= 300) {
            reply.error = reply.httpStatus == 0 ? QStringLiteral("no answer came")
                                                : QStringLiteral("the server answered %1").arg(reply.httpStatus);
        } else {
            reply.ok = true;
            reply.body = body_;
        }
        return reply;
    }

    const FetchRequest& request_;
    QNetworkReply* reply_;
    QByteArray body_;
    int redirects_ = 0;
    Cut cut_ = Cut::None;
};

}  // namespace

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

FetchReply fetch(const FetchRequest& request) {
    if (!isWebAddress(request.url)) {
        FetchReply refused;
        refused.error = QStringLiteral("only web addresses (http and https) are fetched");
        return refused;
    }
    QNetworkAccessManager network;
    QNetworkReply* reply = request.method == "POST" ? network.post(networkRequest(request), request.body)
                                                    : network.get(networkRequest(request));
    FetchReply result = Transfer(request, reply).run();
    delete reply;
    return result;
}

FetchReply download(const FetchRequest& request, const QString& path,
                    const std::function<QString(const QString& temporaryPath)>& check) {
    FetchReply reply = fetch(request);
    if (!reply.ok) return reply;
    std::string refusal;
    const auto checkFile = [&check](const std::string& temporary) {
        return check ? check(QString::fromStdString(temporary)).toStdString() : std::string();
    };
    const std::string target = QFileInfo(path).absoluteFilePath().toStdString();
    if (!zv::writeFileAtomicChecked(target, std::string_view(reply.body.constData(), reply.body.size()), checkFile,
                                    refusal)) {
        reply.ok = false;
        reply.error = refusal.empty() ? QStringLiteral("%1 could not be written").arg(path)
                                      : QString::fromStdString(refusal);
    }
    return reply;
}

}  // namespace zv::web
