// Fetching a web address over Qt Network. Every transfer is bounded: only http and https are
// spoken, on the first request and on every redirect; the whole transfer has a time limit and
// the body a size cap. fetch() and download() are synchronous for their caller but run a local
// event loop, so the windows stay responsive (and a caller must expect other handlers to run
// meanwhile); startFetch() and startDownload() return at once and tell the answer later.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace zv::web {

struct FetchLimits {
    std::chrono::milliseconds timeLimit{30000};  // the whole transfer, redirects included
    qint64 maxBytes = 16 * 1024 * 1024;          // the body
    int maxRedirects = 5;
};

struct FetchRequest {
    QUrl url;
    QByteArray method = "GET";  // "GET" or "POST"
    QByteArray body;            // for POST
    QByteArray contentType;     // for POST, e.g. "application/x-www-form-urlencoded"
    QList<QPair<QByteArray, QByteArray>> headers;
    FetchLimits limits;
    // Called as data arrives (total -1 while unknown); returning false stops the transfer.
    std::function<bool(qint64 received, qint64 total)> onProgress;
};

struct FetchReply {
    bool ok = false;     // a whole body arrived with a status of 200 to 299
    int httpStatus = 0;  // of the last response, 0 when none came
    QByteArray body;     // empty unless ok
    QString error;       // why not, in plain words for a message ("timed out", ...)
    QUrl finalUrl;       // after redirects
    bool stopped = false;  // onProgress asked to stop
};

// http or https, with a host.
bool isWebAddress(const QUrl& url);

FetchReply fetch(const FetchRequest& request);

// A fetch that runs without its caller waiting. Dropping it abandons the transfer: its answer is
// never told.
class FetchInFlight {
public:
    ~FetchInFlight();
    FetchInFlight(const FetchInFlight&) = delete;
    FetchInFlight& operator=(const FetchInFlight&) = delete;

private:
    FetchInFlight();
    struct Parts;
    std::unique_ptr<Parts> parts_;
    friend std::unique_ptr<FetchInFlight> startFetch(const FetchRequest&, std::function<void(const FetchReply&)>);
};

// Starts the fetch and returns at once; `done` hears the reply from the thread's event loop, as
// fetch() would have returned it, unless the fetch has been dropped by then.
std::unique_ptr<FetchInFlight> startFetch(const FetchRequest& request, std::function<void(const FetchReply&)> done);

// fetch(), then the body goes to a temporary file beside path; check (may be empty) looks at that
// file and answers why it is refused ("" when fine). Only a checked file is renamed over path, so
// a failed or refused download leaves the old file as it was.
FetchReply download(const FetchRequest& request, const QString& path,
                    const std::function<QString(const QString& temporaryPath)>& check = {});

// download() without waiting: `done` hears the reply once the file has been kept or refused,
// unless the download has been dropped by then (a dropped one writes nothing).
std::unique_ptr<FetchInFlight> startDownload(const FetchRequest& request, const QString& path,
                                             std::function<QString(const QString& temporaryPath)> check,
                                             std::function<void(const FetchReply&)> done);

}  // namespace zv::web
