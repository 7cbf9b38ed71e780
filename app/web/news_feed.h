// The news feeds: the fixed list of one network's feeds, their addresses under the feed host the
// settings name, and the scan that turns a feed text into the listed items and their links.
// Plain C++; the news window shows the results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::web {

struct NewsFeed {
    std::string_view name;  // as listed
    std::string_view path;  // below the feed host
};
// The feeds in list order.
const std::vector<NewsFeed>& newsFeeds();

// A feed's address: the host setting ("news.example.net", "host:8080" or a whole
// "https://host/base" address) followed by the path. Empty when the host is not set.
std::string newsFeedAddress(std::string_view hostSetting, std::string_view path);

// The items of a feed text. Every <title> longer than five characters counts, with the link and
// publication date that follow it; the first two (the channel's and its image's titles) give
// links only. links[n + 2] is the link of listed item n. The feed text is UTF-8 (see
// zv::utf8WithStrayBytes) and so is everything found in it: the titles are only shown, so every
// letter of them is kept.
struct FeedItems {
    std::vector<std::string> listed;  // title, a blank, the six-character date
    std::vector<std::string> links;
};
FeedItems scanFeed(std::string_view feedText);

// Why a feed's answer lists nothing, in words that follow the feed's name ("answered with nothing.",
// "answered with a web page, not a news feed.", a feed whose XML is damaged); empty when it lists
// items, or is a whole feed without any.
std::string feedAnswerProblem(std::string_view feedText, const FeedItems& items);

// "13 Jan" of "Tue, 13 Jan 2009 10:05:00 GMT": six characters from two after the first ", ", or
// from the second character when there is none.
std::string shortNewsDate(std::string_view publicationDate);

// Which article reader a feed's name calls for: "BBC" when it names that network, else "CNN" when
// it names that one, else `current` unchanged.
std::string feedNetwork(std::string_view feedName, std::string current);

}  // namespace zv::web
