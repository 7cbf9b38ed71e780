// The news reader's work apart from its window: fetching a feed and listing its items, and
// reading one item's article aloud with its picture. Every address it fetches is http or https on
// a host the settings allow (the feed host, or one of the article hosts), within one time-out per
// reading; what it says goes through the program's one speaking path.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_fetch.h"

namespace zv::web {

// What a reading does outside the reader: the speech, the pictures and the reading's marks.
class NewsScreen {
public:
    virtual ~NewsScreen() = default;
    // Cuts off what the character is saying and puts the default picture back.
    virtual void cutSpeechOff() = 0;
    // The reading has begun: the character's line waits no longer for the user, and idle talk
    // keeps quiet while the news is read.
    virtual void beginReading() = 0;
    // Shows and speaks the text; returns when the speech has ended or was cut off.
    virtual void speak(const std::string& text) = 0;
    virtual void showArticlePicture(const QString& file) = 0;
    virtual void showDefaultPicture() = 0;
    // The reading's mark is still set (speaking without a voice leaves it).
    virtual bool readingMarked() = 0;
    // Clears the mark and puts the default picture back.
    virtual void endReading() = 0;
};

// The settings a reading needs.
struct NewsSetup {
    std::string feedHost;      // "NewsFeedHost="
    std::string articleHosts;  // "NewsArticleHosts=": more hosts articles and pictures may come from
    std::string dataFolder;    // ends in "/"; the picture goes to Data/News under it
};

// The text shown when the feed host is not set.
inline constexpr std::string_view kNewsNotSetUp =
    "The news reader is not set up: no news feed host is set (NewsFeedHost= in Data\\Settings.dat).";

class NewsReader {
public:
    NewsReader(NewsScreen& screen, std::function<NewsSetup()> setup) : screen_(screen), setup_(std::move(setup)) {}

    // What a chosen feed answers: its listed items, or why there are none in plain words.
    using FeedListed = std::function<void(const std::vector<std::string>& listed, const std::string& error)>;
    // Fetches feed `index` of newsFeeds() without waiting; `listed` hears its items once it has
    // answered (at once when the reader is not set up). Only the feed chosen last is heard: one
    // chosen before it is dropped, and its answer or failure is never told.
    void chooseFeed(int index, FeedListed listed);
    // A chosen feed has yet to answer.
    bool feedPending() const { return feedFetch_ != nullptr; }

    // Reads the article of listed item `row` (its listed text is `listedText`) aloud.
    void readItem(int row, const std::string& listedText);

    const std::string& currentLink() const { return currentLink_; }
    const std::string& network() const { return network_; }
    const std::vector<std::string>& itemLinks() const { return links_; }

    // Whether the host of an address is one the settings allow.
    bool hostAllowed(const QUrl& url) const;

    // A reading ends with the time-out reply when its page and picture have not come within this.
    long long readingTimeLimitMs = 15000;
    FetchLimits feedLimits;
    std::function<long long()> clock;  // steady milliseconds; a default one when empty

private:
    long long now() const;
    void readArticle(int row, const std::string& listedText, long long deadline);
    // Fetches within what is left of the reading's time; `timedOut` tells a late answer.
    FetchReply fetchForReading(const QUrl& url, long long deadline, bool& timedOut);
    // The story's picture to Data/News/tempnewsimage.jpg; false when none could be had.
    bool fetchPicture(const QUrl& url, long long deadline, QString& file);

    NewsScreen& screen_;
    std::function<NewsSetup()> setup_;
    std::unique_ptr<FetchInFlight> feedFetch_;
    std::vector<std::string> links_;
    std::string network_;
    std::string currentLink_;
    unsigned readingSerial_ = 0;
};

}  // namespace zv::web
