// Cutting a news article out of its page: each network's reader finds the story by fixed text
// marks of that network's pages, turns it into the text the character says and finds the story's
// picture. Plain C++ over the page text (Windows-1252).
#pragma once

#include <string>
#include <string_view>

namespace zv::web {

inline constexpr std::string_view kSpecialArticleReply = "Special article. Use the BROWSER button.";
inline constexpr std::string_view kNewsTimedOutReply = "GET News has timed out.";

struct ArticleReading {
    bool fits = false;           // false: the page does not fit its reader (say the special reply)
    std::string text;            // what the character says
    std::string pictureAddress;  // the story's picture; empty: the default news picture
};

// The first network's pages: the story is the line holding "(CNN)" up to the "0", CR LF,
// "Comments »" after it; its picture follows "stryimg". The text has passed the sayable filter.
ArticleReading readFirstNetworkArticle(std::string_view page);

// The second network's pages: the story runs from its "story-body" mark to "(Required) Name" or
// "Bookmark with"; its picture is the first "img src=" inside it. The text is the item's title
// (the listed text without its first two words) and the story.
ArticleReading readSecondNetworkArticle(std::string_view page, std::string_view listedItem);

// The part of a listed item after its second blank; the whole item when it has fewer.
std::string itemTitleAfterTwoWords(std::string_view listedItem);

}  // namespace zv::web
