/*
 * Checks and builds GET and form requests, then passes them to the shared fetch with this object's
 * limits. Input that fails a check comes back as a reply holding only an error, before any fetch
 * is made.
 */
#include "web/http_request.h"

#include <QUrl>

namespace zv::web {

namespace {

FetchReply refused(const QString& why) {
    FetchReply reply;
    reply.error = why;
    return reply;
}

}  // namespace

bool isRequestableAddress(const QString& address) {
    for (QChar c : address)
        if (c == u'\r' || c == u'\n' || c == QChar(0)) return false;
    return isWebAddress(QUrl(address, QUrl::StrictMode));
}

// Encoding turns "&" and "=" inside a field into %26 and %3D, so they cannot be taken for
// separators: q with "a b" and n with "1&2" give q=a%20b&n=1%262. Surplus entries in the longer
// list are ignored.
QByteArray formText(const QStringList& names, const QStringList& values) {
    QByteArray form;
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
        if (i > 0) form += '&';
        form += QUrl::toPercentEncoding(names[i]) + '=' + QUrl::toPercentEncoding(values[i]);
    }
    return form;
}

FetchReply HttpRequest::send(FetchRequest request) {
    request.limits = limits_;
    return fetch(request);
}

FetchReply HttpRequest::getText(const QString& address) {
    // Stored before the check, so url() also reports an address that was refused.
    lastUrl_ = address.trimmed();
    if (!isRequestableAddress(lastUrl_)) return refused(QStringLiteral("not a web address"));
    FetchRequest request;
    request.url = QUrl(lastUrl_, QUrl::StrictMode);
    return send(std::move(request));
}

FetchReply HttpRequest::submit(const QString& address, SubmitMethod method, const QStringList& names,
                               const QStringList& values) {
    // Refused here, as for an unknown method below, lastUrl_ keeps its earlier value.
    if (names.isEmpty() || names.size() != values.size()) return refused(QStringLiteral("no form to send"));
    const QByteArray form = formText(names, values);
    FetchRequest request;
    switch (method) {
        case SubmitMethod::FormBody:
            lastUrl_ = address;
            request.method = "POST";
            request.body = form;
            request.contentType = "application/x-www-form-urlencoded";
            break;
        case SubmitMethod::Query:
            // The address carries the whole form; the request has no body.
            lastUrl_ = address + u'?' + QString::fromLatin1(form);
            break;
        default:
            return refused(QStringLiteral("unknown form method"));
    }
    // Checked after the switch so that the query form is judged with its fields attached.
    if (!isRequestableAddress(lastUrl_)) return refused(QStringLiteral("not a web address"));
    request.url = QUrl(lastUrl_, QUrl::StrictMode);
    return send(std::move(request));
}

}  // namespace zv::web
