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
    // Moves on with every reading begun and every Stop in the program (readingCount()).
    virtual unsigned readingCount() = 0;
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

    // What a chosen feed answers: its listed items (UTF-8, as the feed writes them), or why there
    // are none in plain words (the program's own text).
    using FeedListed = std::function<void(const std::vector<std::string>& listed, const std::string& error)>;
    // Fetches feed `index` of newsFeeds() without waiting; `listed` hears its items once it has
    // answered (at once when the reader is not set up). Only the feed chosen last is heard: one
    // chosen before it is dropped, and its answer or failure is never told; an article of the
    // list before is dropped too if it has yet to come.
    void chooseFeed(int index, FeedListed listed);
    // A chosen feed has yet to answer.
    bool feedPending() const { return feedFetch_ != nullptr; }

    // Reads the article of listed item `row` (its listed text is `listedText`) aloud: its page
    // and picture are fetched without waiting, and it is read once they have come. Only the item
    // chosen last is ever read: choosing another item or feed, Stop (dropPendingArticle), a
    // reading begun elsewhere or the reader's end drops an article still on its way, unheard and
    // unshown.
    void readItem(int row, const std::string& listedText);
    // An article's page or picture has yet to come.
    bool articlePending() const { return articleFetch_ != nullptr; }
    // Drops the article on its way, if any; its reading's mark goes with it.
    void dropPendingArticle();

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
    // The item being read while its page and picture are on their way.
    struct Reading {
        unsigned serial = 0;
        unsigned readingCount = 0;  // the screen's count at the click
        std::string network;
        std::string listedText;
        long long deadline = 0;
        QUrl page;
        std::string text;    // what is read once the picture is settled
        QString downloaded;  // the picture as it comes, and as it is shown
        QString shown;
    };
    enum class Picture { Unchanged, Default, Article };

    long long now() const;
    // The fetch limit for what is left of the reading's time; false when none is left.
    bool timeLeft(const Reading& reading, FetchRequest& request) const;
    bool timedOut(const Reading& reading, const FetchReply& reply) const;
    void onPage(Reading reading, const FetchReply& reply);
    void onPicture(const Reading& reading, const FetchReply& reply);
    // No picture could be had: the story is read with the default picture, unless the time is up.
    void pictureFailed(const Reading& reading);
    // Shows the picture and reads the text, unless the user has moved on since the click.
    void finish(const Reading& reading, const std::string& text, Picture picture = Picture::Unchanged);

    NewsScreen& screen_;
    std::function<NewsSetup()> setup_;
    std::unique_ptr<FetchInFlight> feedFetch_;
    std::unique_ptr<FetchInFlight> articleFetch_;
    std::vector<std::string> links_;
    std::string network_;
    std::string currentLink_;
    unsigned readingSerial_ = 0;
};

}  // namespace zv::web
