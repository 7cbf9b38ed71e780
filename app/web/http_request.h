// A page fetched as text with one synchronous call: the news reader makes one for each feed it
// loads. A thin layer over the shared fetch (platform/web_fetch.h), which holds the time limit,
// the size cap and the http/https rule on every redirect.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/web_fetch.h"

namespace zv::web {

class HttpRequest {
public:
    explicit HttpRequest(FetchLimits limits = {}) : limits_(limits) {}

    // The address of the last request; empty before the first.
    const QString& url() const { return lastUrl_; }

    // GET of the address with blanks at either end removed.
    FetchReply getText(const QString& address);

    enum class SubmitMethod { FormBody = 1, Query = 2 };
    // The fields as name=value joined by "&", each name and value percent-encoded: POSTed as a form
    // body, or appended to the address after "?" and fetched with GET. A name list and value list
    // of different lengths, or no field, sends nothing.
    FetchReply submit(const QString& address, SubmitMethod method, const QStringList& names, const QStringList& values);

private:
    FetchReply send(FetchRequest request);

    FetchLimits limits_;
    QString lastUrl_;
};

// The form text of the fields, each name and value percent-encoded.
QByteArray formText(const QStringList& names, const QStringList& values);

// An address as text becomes a request address only when it holds no CR, LF or NUL and is an
// http or https address with a host.
bool isRequestableAddress(const QString& address);

}  // namespace zv::web
