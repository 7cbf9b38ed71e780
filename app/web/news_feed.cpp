#include "web/news_feed.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <optional>

#include "web/html_text.h"
#include "zv/text.h"

namespace zv::web {

namespace {

// The text between the first `open` at or after `from` and the first `close` at or after `from`;
// nothing when either is missing or the close comes first (the field keeps its last value).
std::optional<std::string> field(std::string_view text, std::size_t from, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open, from);
    const std::size_t end = text.find(close, from);
    if (start == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
    const std::size_t valueStart = start + open.size();
    if (end < valueStart) return std::nullopt;
    return std::string(text.substr(valueStart, end - valueStart));
}

// A title as the feed writes it carries "&", "<" and the like as entities; shown, they are the
// letters they stand for, and what looks like markup after that is text. A title in a CDATA
// section is its text as it stands.
std::string shownTitle(const std::string& title) {
    constexpr std::string_view open = "<![CDATA[", close = "]]>";
    if (title.starts_with(open) && title.ends_with(close) && title.size() >= open.size() + close.size())
        return title.substr(open.size(), title.size() - open.size() - close.size());
    if (title.find('&') == std::string::npos) return title;
    return zv::web::htmlPlainTextUtf8(title);
}

// Letters, not bytes: a UTF-8 letter's bytes after its first are 10xxxxxx.
std::size_t letterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

constexpr std::size_t kTitleShownAbove = 5;  // titles this long or shorter are passed over
constexpr std::size_t kUnlistedTitles = 2;   // the channel's own title and its image's

}  // namespace

const std::vector<NewsFeed>& newsFeeds() {
    static const std::vector<NewsFeed> feeds = {
        {"CNN - Latest News", "/rss/cnn_latest.rss"},
        {"CNN - Top Stories", "/rss/edition.rss"},
        {"CNN - World", "/rss/edition_world.rss"},
        {"CNN - Americas", "/rss/edition_americas.rss"},
        {"CNN - Middle East", "/rss/edition_meast.rss"},
        {"CNN - Asia", "/rss/edition_asia.rss"},
        {"CNN - Europe", "/rss/edition_europe.rss"},
        {"CNN - Africa", "/rss/edition_africa.rss"},
        {"CNN - US", "/rss/edition_us.rss"},
        {"CNN - Business", "/rss/edition_business.rss"},
        {"CNN - Technology", "/rss/edition_technology.rss"},
        {"CNN - Entertainment", "/rss/edition_entertainment.rss"},
        {"CNN - World Sport", "/rss/edition_sport.rss"},
        {"CNN - Football", "/rss/edition_football.rss"},
        {"CNN - Travel", "/rss/edition_travel.rss"},
    };
    return feeds;
}

std::string newsFeedAddress(std::string_view hostSetting, std::string_view path) {
    std::string base = zv::trimSpaces(hostSetting);
    if (base.empty()) return {};
    if (base.find("://") == std::string::npos) base = "http://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(path);
}

std::string shortNewsDate(std::string_view date) {
    const std::size_t comma = date.find(", ");
    return zv::piece(date, comma == std::string_view::npos ? 1 : static_cast<long long>(comma) + 2, 6);
}

FeedItems scanFeed(std::string_view feed) {
    FeedItems items;
    std::string title, link, date;
    std::size_t p = 0;
    while (true) {
        const std::size_t t = feed.find("<title>", p);
        if (t == std::string_view::npos) break;
        const std::size_t s = t + 7;
        if (const std::size_t e = feed.find("</title>", s); e != std::string_view::npos)
            title = std::string(feed.substr(s, e - s));
        if (auto v = field(feed, s, "<link>", "</link>")) link = *v;
        if (auto v = field(feed, s, "<pubDate>", "</pubDate>")) date = *v;
        if (letterCount(title) > kTitleShownAbove) {
            if (items.links.size() >= kUnlistedTitles) items.listed.push_back(shownTitle(title) + " " + shortNewsDate(date));
            items.links.push_back(link);
        }
        p = s + 3;
    }
    return items;
}

std::string feedNetwork(std::string_view feedName, std::string current) {
    if (feedName.find("CNN") != std::string_view::npos) current = "CNN";
    if (feedName.find("BBC") != std::string_view::npos) current = "BBC";
    return current;
}

}  // namespace zv::web

namespace zv::web {

namespace {

// A feed lists nothing either because it has no news or because it is broken off or malformed
// (and so may hide its items): only the second is told, with the line where the XML goes wrong.
// Nothing is fetched and no entity is expanded while it is read.
std::string damagedFeedProblem(std::string_view feedText) {
    constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
    xmlResetLastError();
    xmlDocPtr document = xmlReadMemory(feedText.data(), static_cast<int>(feedText.size()), nullptr, "UTF-8", kOptions);
    if (document) {
        xmlFreeDoc(document);
        return {};
    }
    const xmlError* error = xmlGetLastError();
    const std::string where = error && error->line > 0 ? " at line " + std::to_string(error->line) : std::string();
    return "answered with a damaged news feed that cannot be read (its XML is broken" + where + ").";
}

}  // namespace

std::string feedAnswerProblem(std::string_view feedText, const FeedItems& items) {
    if (!items.listed.empty()) return {};
    if (zv::trimSpaces(feedText).empty()) return "answered with nothing.";
    // Only the start is looked at: a feed names itself there.
    const std::string head = zv::lowerCase(feedText.substr(0, 4096));
    for (const char* feedMark : {"<rss", "<rdf", "<feed", "<channel"})
        if (zv::contains(head, feedMark)) return damagedFeedProblem(feedText);
    for (const char* pageMark : {"<html", "<!doctype html", "<body"})
        if (zv::contains(head, pageMark)) return "answered with a web page, not a news feed.";
    return "answered with something that is not a news feed.";
}

}  // namespace zv::web
