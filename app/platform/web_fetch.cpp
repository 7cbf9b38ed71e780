/*
 * Both ways of fetching drive one Transfer, which sends a request, gathers the body and replaces
 * its reply with a new one for each redirect it follows. Limits, refused redirects and a progress
 * callback that says stop all go through cut(), whose first reason becomes the error text in
 * result(). fetch() waits for the end in a nested event loop, while startFetch() keeps the
 * Transfer on the heap and queues the answer. The download functions take the same reply and pass
 * its body through a check into a file.
 */
#include "platform/web_fetch.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/program_identity.h"
#include "zv/files.h"

namespace zv::web {
namespace {

// Why a transfer was cut short by us rather than by the network.
enum class Cut { None, TimedOut, TooLarge, BadRedirect, TooManyRedirects, RedirectLoop, Stopped };

// Feeds and pictures are asked for in the program's own name.
const QByteArray kUserAgent = QByteArray(zv::kProgramName) + "/" + zv::kProgramVersion;

QNetworkRequest networkRequest(const FetchRequest& request, const QUrl& url) {
    QNetworkRequest networkRequest(url);
    // Redirects are followed here, one request each (see Transfer::follow): each is looked at
    // first, and Qt's own following loses its way after two of them.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    // These are set after the user agent and before the content type: a "User-Agent" in the list
    // replaces the program's own, while a non-empty contentType wins over a "Content-Type" in the
    // list.
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);
    if (!request.contentType.isEmpty())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    return networkRequest;
}

QString cutText(Cut cut, const FetchLimits& limits) {
    switch (cut) {
        case Cut::TimedOut:
            // Dividing as a double keeps fractions: 30000 ms reads as 30 and 1500 ms as 1.5.
            return QStringLiteral("timed out after %1 seconds").arg(double(limits.timeLimit.count()) / 1000.0);
        case Cut::TooLarge: return QStringLiteral("the answer is larger than %1 bytes").arg(limits.maxBytes);
        case Cut::BadRedirect: return QStringLiteral("redirected to an address that is not http or https");
        case Cut::TooManyRedirects:
            return QStringLiteral("too many redirects (more than %1)").arg(limits.maxRedirects);
        case Cut::RedirectLoop: return QStringLiteral("too many redirects (the server sends the request round in a loop)");
        case Cut::Stopped: return QStringLiteral("stopped");
        case Cut::None: break;
    }
    return {};
}

bool isRedirectStatus(int status) {
    // Other 3xx answers, such as 304, are not followed and end in result() as an error naming the
    // status.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Runs one transfer to its end, redirects included, keeping the body within the cap.
class Transfer {
public:
    Transfer(QNetworkAccessManager& network, const FetchRequest& request)
        : network_(network), request_(request), method_(request.method), body_(request.body) {
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, &limit_, [this] { cut(Cut::TimedOut); });
    }
    ~Transfer() {
        // Dropped while under way: the reply goes without telling anyone.
        if (!reply_) return;
        // Disconnecting must come before abort(), which emits finished() and would otherwise call
        // back into an object being destroyed.
        QObject::disconnect(reply_.get(), nullptr, nullptr, nullptr);
        if (!reply_->isFinished()) reply_->abort();
    }

    FetchReply run() {
        QEventLoop loop;
        loop_ = &loop;
        start();
        // A transfer may already have ended inside start(). quit() on a loop not yet running has
        // no effect, so entering exec() then would wait forever.
        if (!ended_) loop.exec();
        loop_ = nullptr;
        return result();
    }

    // Starts without waiting; `ended` is called once the transfer has ended.
    void start(std::function<void()> ended = {}) {
        ended_callback_ = std::move(ended);
        send(request_.url);
        // Started once for the whole transfer and not again in send(), so redirects share the same
        // time limit.
        limit_.start(request_.limits.timeLimit);
    }

private:
    void send(const QUrl& url) {
        // Dot segments are removed before comparing, so "/a/../b" and "/b" count as the same stop
        // in the loop check.
        visited_.push_back(url.adjusted(QUrl::NormalizePathSegments));
        // Whatever body came with a redirect is thrown away, so the cap applies afresh to the next
        // answer.
        received_.clear();
        QNetworkRequest networkRequest = zv::web::networkRequest(request_, url);
        // Any method other than "POST" goes out as GET, without the body.
        reply_.reset(method_ == "POST" ? network_.post(networkRequest, body_) : network_.get(networkRequest));
        QNetworkReply* reply = reply_.get();
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { onHeaders(); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { onData(); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this](qint64 received, qint64 total) { onProgress(received, total); });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { onFinished(); });
    }

    void onFinished() {
        // Takes in what is still buffered when the reply finishes; this can itself cut the
        // transfer for size, so cut_ is looked at only afterwards.
        onData();
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant location = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute);
        if (cut_ == Cut::None && reply_->error() == QNetworkReply::NoError && isRedirectStatus(status) &&
            location.isValid()) {
            // The target may be relative: "/new" answered for "/old" is resolved against the
            // address of the current reply.
            follow(reply_->url().resolved(location.toUrl()), status);
            // A new reply is now under way, so the transfer has not ended. If follow() cut it
            // instead, control falls through to end().
            if (cut_ == Cut::None) return;
        }
        end();
    }

    void end() {
        // One cut can arrive here twice, through the finished() that abort() emits and then from
        // cut() itself; the callback must run once.
        if (ended_) return;
        ended_ = true;
        limit_.stop();
        if (loop_) loop_->quit();
        if (ended_callback_) ended_callback_();
    }

    // The next request goes where the redirect points, unless that leaves the web, goes round in a
    // loop or makes one redirect too many.
    void follow(const QUrl& to, int status) {
        if (!isWebAddress(to)) return cut(Cut::BadRedirect);
        if (std::find(visited_.begin(), visited_.end(), to.adjusted(QUrl::NormalizePathSegments)) != visited_.end())
            return cut(Cut::RedirectLoop);
        // Counted before sending: with a limit of 5, the fifth redirect is followed and the sixth
        // is cut.
        if (++redirects_ > request_.limits.maxRedirects) return cut(Cut::TooManyRedirects);
        // A form sent on is asked for again only where the redirect says to keep the method.
        if (status != 307 && status != 308) {
            method_ = "GET";
            body_.clear();
        }
        // This runs inside the old reply's finished() signal. Released here and deleted later, it
        // outlives its own signal; left in reply_, it would be deleted at once by the reset() in
        // send().
        QNetworkReply* finished = reply_.release();
        finished->deleteLater();
        send(to);
    }

    void cut(Cut why) {
        if (cut_ != Cut::None) return;
        // Recorded before abort(), because the onFinished() that abort() sets off must see the
        // cut, or it would treat the reply as one that finished by itself.
        cut_ = why;
        if (reply_ && !reply_->isFinished()) reply_->abort();
        end();
    }

    void onHeaders() {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Drops an answer by its declared length before the body is read. The length may be
        // missing, so onData() still counts the bytes. A redirect's declared length is ignored
        // here, since its body is not the one wanted.
        if (!isRedirectStatus(status) && length.isValid() && length.toLongLong() > request_.limits.maxBytes)
            cut(Cut::TooLarge);
    }

    void onData() {
        if (cut_ != Cut::None || !reply_) return;
        const qint64 room = request_.limits.maxBytes - received_.size();
        // Asking for one byte beyond the room tells a full body from one too large: with a cap of
        // 10 and 7 bytes held, 3 more are kept, but a fourth cuts the transfer.
        const QByteArray more = reply_->read(room + 1);
        if (more.size() > room) return cut(Cut::TooLarge);
        received_ += more;
    }

    void onProgress(qint64 received, qint64 total) {
        if (cut_ == Cut::None && request_.onProgress && !request_.onProgress(received, total)) cut(Cut::Stopped);
    }

public:
    FetchReply result() const {
        FetchReply reply;
        // After a refused redirect this is the address that sent it, not the refused target,
        // because follow() cuts before replacing the reply.
        reply.finalUrl = reply_->url();
        reply.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply.stopped = cut_ == Cut::Stopped;
        // The order matters. A cut comes first because abort() leaves its own error on the reply,
        // and a status of 400 or more comes before Qt's error so that the message names the
        // status. The last test catches what Qt does not count as an error, such as a 302 without
        // a target.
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
            reply.body = received_;
        }
        return reply;
    }

private:
    QNetworkAccessManager& network_;
    // A copy, so a caller of startFetch() need not keep its request alive.
    const FetchRequest request_;
    // Kept apart from the request because a redirect can turn a POST into a GET with no body.
    QByteArray method_;
    QByteArray body_;
    std::unique_ptr<QNetworkReply> reply_;
    std::vector<QUrl> visited_;
    QByteArray received_;
    QEventLoop* loop_ = nullptr;
    QTimer limit_;
    std::function<void()> ended_callback_;
    bool ended_ = false;
    int redirects_ = 0;
    Cut cut_ = Cut::None;
};

}  // namespace

namespace {
FetchReply refusedAddress() {
    FetchReply refused;
    refused.error = QStringLiteral("only web addresses (http and https) are fetched");
    return refused;
}
}  // namespace

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The host test refuses addresses such as "https:feed", which have the right scheme but name
    // no server.
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

FetchReply fetch(const FetchRequest& request) {
    if (!isWebAddress(request.url)) return refusedAddress();
    QNetworkAccessManager network;
    // The Transfer is a temporary and is destroyed at the end of this statement, before the
    // manager that owns its replies as children.
    return Transfer(network, request).run();
}

struct FetchInFlight::Parts {
    // Declared first so that it is destroyed last: the transfer must delete its reply while the
    // manager, the reply's parent, still exists.
    QNetworkAccessManager network;
    // Where the answer is handed over from: a queued call that dies with it when the fetch is dropped.
    QObject teller;
    std::unique_ptr<Transfer> transfer;
};

FetchInFlight::FetchInFlight() : parts_(std::make_unique<Parts>()) {}
// Defaulted here rather than in the header because destroying parts_ needs the complete Parts
// type.
FetchInFlight::~FetchInFlight() = default;

std::unique_ptr<FetchInFlight> startFetch(const FetchRequest& request, std::function<void(const FetchReply&)> done) {
    // The constructor is private and only this friend may call it, so std::make_unique cannot be
    // used.
    auto inFlight = std::unique_ptr<FetchInFlight>(new FetchInFlight);
    FetchInFlight::Parts& parts = *inFlight->parts_;
    // Holding a reference is sound because Parts lives on the heap and stays put when the returned
    // pointer is moved.
    auto tell = [&parts, done = std::move(done)](const FetchReply& reply) {
        // Told from the event loop, never from inside the transfer's own signals, so the receiver
        // may drop the fetch there.
        QMetaObject::invokeMethod(&parts.teller, [done, reply] { if (done) done(reply); }, Qt::QueuedConnection);
    };
    if (!isWebAddress(request.url)) {
        // Even a refusal is queued, so done does not run before the caller holds the returned
        // fetch.
        tell(refusedAddress());
        return inFlight;
    }
    parts.transfer = std::make_unique<Transfer>(parts.network, request);
    Transfer* transfer = parts.transfer.get();
    // The reply is built as the transfer ends and copied into the queued call, which then no
    // longer needs the transfer.
    transfer->start([transfer, tell] { tell(transfer->result()); });
    return inFlight;
}

namespace {
// The body of an answered fetch goes to a temporary file beside path; only a checked file is
// renamed over path.
FetchReply keepDownloaded(FetchReply reply, const QString& path,
                          const std::function<QString(const QString& temporaryPath)>& check) {
    // A failed fetch returns before any file is touched.
    if (!reply.ok) return reply;
    std::string refusal;
    const auto checkFile = [&check](const std::string& temporary) {
        return check ? check(QString::fromStdString(temporary)).toStdString() : std::string();
    };
    const std::string target = QFileInfo(path).absoluteFilePath().toStdString();
    if (!zv::writeFileAtomicChecked(target, std::string_view(reply.body.constData(), reply.body.size()), checkFile,
                                    refusal)) {
        reply.ok = false;
        // An empty refusal means no reason was given, so the message names the path instead.
        reply.error = refusal.empty() ? QStringLiteral("%1 could not be written").arg(path)
                                      : QString::fromStdString(refusal);
    }
    return reply;
}
}  // namespace

FetchReply download(const FetchRequest& request, const QString& path,
                    const std::function<QString(const QString& temporaryPath)>& check) {
    return keepDownloaded(fetch(request), path, check);
}

std::unique_ptr<FetchInFlight> startDownload(const FetchRequest& request, const QString& path,
                                             std::function<QString(const QString& temporaryPath)> check,
                                             std::function<void(const FetchReply&)> done) {
    // The check and the write run inside the queued answer, on the thread's event loop, so a slow
    // check holds up that thread.
    return startFetch(request, [path, check = std::move(check), done = std::move(done)](const FetchReply& reply) {
        if (done) done(keepDownloaded(reply, path, check));
    });
}

}  // namespace zv::web
