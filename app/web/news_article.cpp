/*
 * Two readers work by plain substring searches, with no parse tree and no state kept between
 * calls. The words to speak are taken from the page after htmlPlainText, while picture addresses
 * are looked up in the raw page. Where a mark that a reader depends on is missing, it returns a
 * fresh ArticleReading, whose fits is false, so a half-filled result never leaves here.
 */
#include "web/news_article.h"

#include "web/html_text.h"
#include "web/speech_text.h"
#include "zv/text.h"

namespace zv::web {

namespace {

constexpr auto npos = std::string_view::npos;

void removeAll(std::string& text, std::string_view part) { zv::replaceExact(text, part, ""); }

// The first network's story: from the start of the line that holds the dateline up to the
// comment count's line.
ArticleReading firstNetworkStory(const std::string& story) {
    const std::size_t dateline = story.find("(CNN)");
    if (dateline == npos) return {};
    const std::size_t lineBreak = story.rfind("\r\n", dateline);
    // A dateline on the very first line has no break before it, so the story then starts at 0;
    // otherwise the 2 skips the CR LF itself.
    const std::size_t start = lineBreak == npos ? 0 : lineBreak + 2;
    const std::size_t end = story.find("0\r\nComments \xBB", dateline);
    if (end == npos) return {};
    ArticleReading reading;
    reading.fits = true;
    reading.text = story.substr(start, end - start);
    return reading;
}

}  // namespace

ArticleReading readFirstNetworkArticle(std::string_view page) {
    ArticleReading reading = firstNetworkStory(htmlPlainText(page));
    if (!reading.fits) return reading;
    std::string& text = reading.text;
    zv::replaceExact(text, "\r\n", " ");
    zv::replaceExact(text, "(CNN)", ",");
    // Must follow the comma replacement: "(CNN) -- Rain fell" becomes ", -- Rain fell" and then ",
    // Rain fell", the comma and two blanks tested for below. Hyphens inside words go too.
    removeAll(text, "-");

    // Without the mark the story still fits, with no picture; with it, an address that cannot be
    // completed rejects the page.
    if (const std::size_t mark = page.find("stryimg"); mark != npos) {
        const std::size_t from = page.find("http://", mark);
        const std::size_t end = from == npos ? npos : page.find(".jpg\"", from);
        if (end == npos) return {};
        reading.pictureAddress = std::string(page.substr(from, end + 4 - from));
    }
    // A story without a place name before its dateline starts with the dateline's comma.
    if (text.rfind(",  ", 0) == 0) text = text.substr(3, text.size() - 4);
    text = sayableText(text);
    return reading;
}

ArticleReading readSecondNetworkArticle(std::string_view page, std::string_view listedItem) {
    std::size_t start = page.find("\"story-body\"");
    if (start == npos) start = page.find("\"storybody\"");
    const std::size_t required = page.find("(Required) Name");
    const std::size_t bookmark = page.find("Bookmark with");
    const std::size_t end = required != npos ? required : bookmark;

    ArticleReading reading;
    std::string text;
    if (end != npos) {
        // An end mark without a story start before it: the page is not one of this reader's.
        if (start == npos || end < start) return {};
        text = htmlPlainText(page.substr(start, end - start));
    }
    // The cut begins at the mark itself, inside a tag, so the mark and that tag's ">" are left
    // over in the text.
    removeAll(text, "\"story-body\"");
    removeAll(text, "\"storybody\"");
    removeAll(text, ">");

    if (start != npos) {
        const std::size_t src = page.find("img src=", start);
        // 8 characters of "img src=" and the opening quote.
        const std::size_t from = src == npos ? npos : src + 9;
        // Lying before either end mark is enough.
        const bool insideStory = from != npos && ((bookmark != npos && from <= bookmark) || (required != npos && from <= required));
        if (insideStory) {
            const std::size_t jpg = page.find(".jpg", from);
            if (jpg == npos) return {};
            reading.pictureAddress = std::string(page.substr(from, jpg + 4 - from));
        }
    }
    removeAll(text, "\xA3");
    reading.fits = true;
    reading.text = itemTitleAfterTwoWords(listedItem) + "\r\n\r\n" + text;
    return reading;
}

std::string itemTitleAfterTwoWords(std::string_view item) {
    const std::size_t first = item.find(' ');
    // Each blank counts singly: "One Two Three four" has them at 3 and 7, giving "Three four".
    const std::size_t second = first == npos ? npos : item.find(' ', first + 1);
    return std::string(second == npos ? item : item.substr(second + 1));
}

}  // namespace zv::web
