// The HTTP request class against a server on 127.0.0.1: trimmed addresses, the last address,
// error pages, and the two ways of sending a form with its fields percent-encoded.
#include <gtest/gtest.h>

#include "../support/local_http_server.h"
#include "web/http_request.h"

namespace {

using zv::test::served;

using zv::test::LocalHttpServer;
using zv::web::HttpRequest;
using Method = HttpRequest::SubmitMethod;

// Drives HttpRequest through real requests and checks both ends: the reply the caller gets, and
// the request line and body the server recorded. The tests cover a plain fetch, the two ways to
// submit a form, and input that must be refused before anything is sent.
class NewsHttpRequestTest : public ::testing::Test {
protected:
    // Declared ahead of the server, so it is constructed first and destroyed last.
    zv::test::ClearProxyVariables noProxies;
    LocalHttpServer server;
};

TEST_F(NewsHttpRequestTest, GetTrimsTheAddressAndKeepsItAsTheLastOne) {
    server.route("/feed", served("feed text"));
    HttpRequest request;
    EXPECT_TRUE(request.url().isEmpty());
    const QString address = server.url("/feed").toString();
    const auto reply = request.getText("  " + address + "  ");
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, "feed text");
    EXPECT_EQ(request.url(), address);
    EXPECT_EQ(server.requests().back(), "GET /feed HTTP/1.1");

    const auto missing = request.getText(server.url("/nothing").toString());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.httpStatus, 404);
}

TEST_F(NewsHttpRequestTest, FormsGoAsAnEncodedBodyOrAnEncodedQuery) {
    server.route("/form", served("posted"));
    // The route key is the whole request target, query included. In the field named "k=" the
    // equals sign becomes %3D, so it cannot pass for the separator between name and value.
    server.route("/form?a=1?q=fish%20%26%20chips&k%3D=x%3Dy", served("queried"));
    HttpRequest request;
    const QString form = server.url("/form").toString();

    const auto posted = request.submit(form, Method::FormBody, {"q", "k="}, {"fish & chips", "x=y"});
    EXPECT_TRUE(posted.ok);
    EXPECT_EQ(posted.body, "posted");
    EXPECT_EQ(server.requests().back(), "POST /form HTTP/1.1");
    EXPECT_EQ(server.lastRequestBody(), "q=fish%20%26%20chips&k%3D=x%3Dy");
    // A posted form leaves url() at the bare address, while a query form leaves its encoded fields
    // in it.
    EXPECT_EQ(request.url(), form);

    // The query is appended with "?" even after a query of the address's own.
    const auto queried = request.submit(form + "?a=1", Method::Query, {"q", "k="}, {"fish & chips", "x=y"});
    EXPECT_EQ(server.requests().back(), "GET /form?a=1?q=fish%20%26%20chips&k%3D=x%3Dy HTTP/1.1");
    EXPECT_EQ(request.url(), form + "?a=1?q=fish%20%26%20chips&k%3D=x%3Dy");
    EXPECT_EQ(queried.body, "queried");
}

TEST_F(NewsHttpRequestTest, RefusedRequestsSendNothing) {
    server.route("/x", served("x"));
    HttpRequest request;
    const QString x = server.url("/x").toString();
    const std::size_t before = server.requests().size();
    // The line break would otherwise start a header line of its own inside the request.
    for (const QString& bad : {x + "\r\nHost: evil", x + QChar(0), QString("ftp://127.0.0.1/x"), QString("not an address")})
        EXPECT_FALSE(request.getText(bad).ok) << bad.toStdString();
    // Two names with one value: the lists must pair up.
    EXPECT_FALSE(request.submit(x, Method::FormBody, {"a", "b"}, {"1"}).ok);
    EXPECT_FALSE(request.submit(x, Method::FormBody, {}, {}).ok);
    EXPECT_FALSE(request.submit(x, static_cast<Method>(3), {"a"}, {"1"}).ok);
    // The count was taken after setup, so equality shows that none of the seven refused calls
    // reached the server.
    EXPECT_EQ(server.requests().size(), before);
}

}  // namespace
