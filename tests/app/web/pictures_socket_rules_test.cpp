// The raw HTTP client's routes and request bytes, apart from the network.
#include <gtest/gtest.h>

#include "web/socket_client.h"

namespace zv::web {
namespace {

// Checks how an address, a proxy text and a method become a route and then the bytes of a request,
// without opening a connection. proxyFromVariable cuts an environment value down to the
// "host:port" that requestRoute takes as its second argument; requestText builds the request from
// the finished route. A refusal is an empty optional, or an empty text from proxyFromVariable,
// which requestRoute reads as no proxy.
TEST(SocketRoute, AddressesWithoutProxy) {
    struct Case {
        const char* address;
        const char* host;
        int port;
        const char* target;
        bool secure;
    } cases[] = {
        {"http://example.com", "example.com", 80, "/", false},
        {"HTTP://Example.com/a/b?c=d", "Example.com", 80, "/a/b?c=d", false},
        {"example.com:8080/path", "example.com", 8080, "/path", false},
        {"10.0.0.1:65535", "10.0.0.1", 65535, "/", false},
        {"http://h?x=1", "h", 80, "/?x=1", false},
        {"https://secure.example/x", "secure.example", 443, "/x", true},
        {"https://secure.example:8443", "secure.example", 8443, "/", true},
    };
    for (const Case& c : cases) {
        std::optional<RequestRoute> route = requestRoute(c.address, "");
        // ASSERT, because the lines below read through the optional.
        ASSERT_TRUE(route) << c.address;
        EXPECT_EQ(route->host, c.host) << c.address;
        EXPECT_EQ(route->port, c.port) << c.address;
        EXPECT_EQ(route->target, c.target) << c.address;
        // The Host line carries the bare host, even for port 8080 or 8443.
        EXPECT_EQ(route->hostLine, c.host) << c.address;
        EXPECT_EQ(route->secure, c.secure) << c.address;
    }
}

TEST(SocketRoute, RefusedAddresses) {
    // Ports 0 and 65536 lie just outside the accepted 1 to 65535. Blanks, line breaks and control
    // characters are refused because the target is written straight into the request line.
    for (const char* address : {"ftp://example.com/x", "file:///etc/passwd", "http://", "http://:80/", "h:0/", "h:65536/",
                                "h:8x/", "http://user@h/", "http://h/a b", "http://h/a\rb", "http://h/a\nb",
                                "http://h/\x7f"})
        EXPECT_FALSE(requestRoute(address, "")) << address;
    EXPECT_FALSE(requestRoute(std::string("http://h/a\0b", 12), "")) << "NUL";
}

TEST(SocketRoute, ThroughAProxy) {
    std::optional<RequestRoute> route = requestRoute("example.com", "proxy.lan:3128");
    ASSERT_TRUE(route);
    EXPECT_EQ(route->host, "proxy.lan");
    EXPECT_EQ(route->port, 3128);
    // A proxy needs the full address as the target, so the missing scheme and path are filled in.
    EXPECT_EQ(route->target, "http://example.com/");
    // The Host line names the proxy, not the site asked for.
    EXPECT_EQ(route->hostLine, "proxy.lan");
    route = requestRoute("http://example.com:81/p?q", "p:1");
    ASSERT_TRUE(route);
    EXPECT_EQ(route->target, "http://example.com:81/p?q");
    // A proxy text without a port, with a bad one, and a secure address in the clear are refused.
    EXPECT_FALSE(requestRoute("example.com", "proxy.lan"));
    EXPECT_FALSE(requestRoute("example.com", "proxy.lan:x"));
    EXPECT_FALSE(requestRoute("https://example.com", "proxy.lan:3128"));
}

TEST(SocketRequest, RequestBytes) {
    // The fields are host, port, target, Host line and secure.
    const RequestRoute route{"h", 80, "/p", "h", false};
    EXPECT_EQ(requestText("GET", route, "ignored"),
              "GET /p HTTP/1.0\r\nAccept: */*\r\nUser-Agent: QUELLISA\r\nHost: h\r\n\r\n");
    // The length counts the bytes of the body: "a=1&b=2" has 7. An empty body still sends a length
    // of 0.
    EXPECT_EQ(requestText("POST", route, "a=1&b=2"),
              "POST /p HTTP/1.0\r\nAccept: */*\r\nUser-Agent: QUELLISA\r\nHost: h\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\na=1&b=2");
    EXPECT_EQ(requestText("POST", route, ""),
              "POST /p HTTP/1.0\r\nAccept: */*\r\nUser-Agent: QUELLISA\r\nHost: h\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n\r\n");
    // Only "POST" in capitals sends a body.
    EXPECT_EQ(requestText("post", route, "a=1"), "post /p HTTP/1.0\r\nAccept: */*\r\nUser-Agent: QUELLISA\r\nHost: h\r\n\r\n");
    // The method opens the request line, so a blank or line break in it would change the line's
    // parts or add header lines.
    for (const char* method : {"", "GET /x HTTP/1.0\r\nX:", "G\nT", "G T"})
        EXPECT_FALSE(requestText(method, route, "")) << method;
    // requestRoute refuses such a target already, but a route can also be filled in by hand, so
    // requestText checks its fields again.
    EXPECT_FALSE(requestText("GET", RequestRoute{"h", 80, "/a\r\nX: y", "h", false}, ""));
    EXPECT_FALSE(requestText("GET", RequestRoute{"h", 80, "/", "h\r\nX: y", false}, ""));
}

TEST(SocketProxy, FromTheSystemVariable) {
    struct Case {
        const char* value;
        const char* proxy;
    } cases[] = {
        {"http://p1:8080/", "p1:8080"}, {"p1:3128", "p1:3128"}, {"HTTP://p1:80", "p1:80"},
        {"", ""},                       {"p1", ""},            {"socks5://p1:1080", ""},
        {"http://u:pw@p1:8080/", ""},   {"http://p1:x/", ""},
    };
    // A value that does not fit is dropped whole, not repaired: one with a user name, without a
    // valid port or with another scheme gives no proxy at all.
    for (const Case& c : cases) EXPECT_EQ(proxyFromVariable(c.value), c.proxy) << c.value;
}

}  // namespace
}  // namespace zv::web
