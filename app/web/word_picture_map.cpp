/*
 * Treats the map as one string and hands back new text or a list, keeping nothing between calls.
 * Picking pictures for a reply goes from its words to their places in the map, then back from each
 * place to the file name at the head of that line. Tidying, and saving over an existing entry,
 * split the map into lines, compare whole lines without regard to letter case and join them again.
 * An entry is looked up by the line break in front of it, so a map has to go through
 * withLeadingLineBreak before an entry on its very first line can be found.
 */
#include "web/word_picture_map.h"

#include "program/chat_text.h"
#include "zv/text.h"

namespace zv::web {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kMapPictureExtension = ".jpg";
// An 81-entry word table keeps 79 words.
constexpr std::size_t kReplyWordBound = 80;

// The last `what` (letter case ignored) that ends at or before `end`; npos when none.
std::size_t lastNoCaseEndingBy(std::string_view text, std::string_view what, std::size_t end) {
    // Keeps the unsigned subtraction below from wrapping. With `end` 12 and ".jpg", the first
    // place tried is 8 and the last is 0.
    if (end < what.size()) return std::string_view::npos;
    for (std::size_t at = end - what.size() + 1; at-- > 0;)
        if (equalsNoCase(text.substr(at, what.size()), what)) return at;
    return std::string_view::npos;
}

// The file name of the entry line an occurrence ending its words part at line end `lineEnd`
// belongs to: the text after the last CR LF before the line's last ".jpg", through ".jpg".
std::string entryNameBefore(std::string_view map, std::size_t lineEnd) {
    const std::size_t jpg = lastNoCaseEndingBy(map, kMapPictureExtension, lineEnd);
    if (jpg == std::string_view::npos) return {};
    // At 0, jpg - 1 would wrap round and make rfind search the whole map, so that case counts as
    // having no line break before it.
    const std::size_t lineBreak = jpg == 0 ? std::string_view::npos : map.rfind(kCrLf, jpg - 1);
    const std::size_t start = lineBreak == std::string_view::npos ? 0 : lineBreak + kCrLf.size();
    return std::string(map.substr(start, jpg + kMapPictureExtension.size() - start));
}

// An occurrence counts when its line ends before the next "=". In "cat.jpg= cat, kitten," followed
// by the end marker, the "cat" of the file name meets "=" first and is passed over, while "kitten"
// meets the line end first and gives cat.jpg.
void addCandidatesOfWord(std::string_view map, const std::string& word, std::vector<std::string>& out) {
    for (std::size_t p = findNoCase(map, word); p != std::string_view::npos; p = findNoCase(map, word, p + 1)) {
        const std::size_t equals = map.find('=', p);
        const std::size_t lineEnd = map.find(kCrLf, p);
        // With neither left after this place, no later occurrence can qualify, so the search ends.
        if (equals == std::string_view::npos && lineEnd == std::string_view::npos) return;
        // Only in a words part, with another "=" line (the next entry or the end marker) after it.
        if (equals == std::string_view::npos || lineEnd == std::string_view::npos || equals <= lineEnd) continue;
        std::string name = entryNameBefore(map, lineEnd);
        if (!name.empty()) out.push_back(std::move(name));
    }
}

// Gives one line more than there are line breaks, empty lines included, so joinLines restores the
// text exactly.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find(kCrLf); at != std::string_view::npos; at = text.find(kCrLf, start)) {
        lines.emplace_back(text.substr(start, at - start));
        start = at + kCrLf.size();
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += kCrLf;
        text += lines[i];
    }
    return text;
}

// Where a picture's entry line starts (at its CR LF), or npos.
std::size_t entryLineStart(std::string_view map, std::string_view pictureName) {
    // The line break in front makes the whole name match: "cat.jpg" does not hit the entry of
    // "bobcat.jpg".
    const std::string head = std::string(kCrLf) + std::string(pictureName) + "=";
    return findNoCase(map, head);
}

std::string singleLine(std::string_view words) {
    std::string line(words);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

}  // namespace

std::vector<std::string> wordPictureCandidates(std::string_view mapText, std::string_view reply) {
    std::vector<std::string> candidates;
    for (const std::string& word : zv::chat::splitIntoTokens(reply, kReplyWordBound)) {
        if (word.empty() || word == ".") continue;
        // The map must hold the word between a blank and a comma somewhere before its occurrences
        // are collected.
        if (findNoCase(mapText, " " + word + ",") == std::string_view::npos) continue;
        addCandidatesOfWord(mapText, word, candidates);
    }
    return candidates;
}

std::string withLeadingLineBreak(std::string mapText) {
    if (mapText.compare(0, kCrLf.size(), kCrLf) != 0) mapText.insert(0, kCrLf);
    return mapText;
}

std::string withoutMissingPictures(std::string map, const std::function<bool(const std::string&)>& pictureExists) {
    const std::string hitText = std::string(kMapPictureExtension) + "=";
    std::size_t from = 0;
    for (std::size_t hit = findNoCase(map, hitText, from); hit != std::string::npos; hit = findNoCase(map, hitText, from)) {
        const std::size_t lineBreak = hit == 0 ? std::string::npos : map.rfind(kCrLf, hit - 1);
        const std::size_t lineStart = lineBreak == std::string::npos ? 0 : lineBreak;
        const std::size_t nameStart = lineBreak == std::string::npos ? 0 : lineBreak + kCrLf.size();
        const std::string name = map.substr(nameStart, hit + kMapPictureExtension.size() - nameStart);
        if (pictureExists(name)) {
            from = hit + hitText.size();
            continue;
        }
        // On the last line find gives npos, which the min turns into the end of the map.
        const std::size_t lineEnd = std::min(map.find(kCrLf, hit), map.size());
        const std::string line = map.substr(nameStart, lineEnd - nameStart);
        // Every copy of the line goes with the CR LF in front of it (the first line, which has
        // none, with the one after it).
        std::vector<std::string> kept;
        for (std::string& each : splitLines(map))
            if (!equalsNoCase(each, line)) kept.push_back(std::move(each));
        map = joinLines(kept);
        // The following lines have moved up to this place; going on from the old hit could step
        // over an entry.
        from = lineStart;
    }
    return map;
}

std::string entryWords(std::string_view mapText, std::string_view pictureName) {
    const std::size_t start = entryLineStart(mapText, pictureName);
    if (start == std::string_view::npos) return {};
    // Skips the line break, the name and "=": for "cat.jpg" found at 0 the words start at 2 + 7 +
    // 1 = 10.
    const std::size_t wordsStart = start + kCrLf.size() + pictureName.size() + 1;
    const std::size_t lineEnd = std::min(mapText.find(kCrLf, wordsStart), mapText.size());
    return std::string(mapText.substr(wordsStart, lineEnd - wordsStart));
}

std::string withSavedEntry(std::string map, std::string_view pictureName, std::string_view words) {
    const std::string newLine = std::string(pictureName) + "= " + singleLine(words);
    if (entryLineStart(map, pictureName) != std::string::npos) {
        const std::string oldLine = std::string(pictureName) + "=" + entryWords(map, pictureName);
        std::vector<std::string> lines = splitLines(map);
        for (std::string& line : lines)
            if (equalsNoCase(line, oldLine)) line = newLine;
        return joinLines(lines);
    }
    // The marker is taken out and put back after the new line, so that it stays last.
    map = replaceAll(map, kMapEndMarker, "");
    // The size test comes first because compare throws when its start, wrapped below zero, lies
    // past the end.
    if (map.size() < kCrLf.size() || map.compare(map.size() - kCrLf.size(), kCrLf.size(), kCrLf) != 0) map += kCrLf;
    map += newLine;
    map += kCrLf;
    map += kMapEndMarker;
    return map;
}

LayoutSize pictureSizeAtHeight(long long naturalWidth, long long naturalHeight, long long height) {
    const long long halfWidth = naturalWidth / 2;
    const long long halfHeight = naturalHeight / 2;
    // A natural height of 0 or 1 halves to 0, which must not become the divisor. Otherwise 8000 x
    // 6000 at height 150 gives 4000 * 150 / 3000 = 200 wide.
    if (halfHeight <= 0) return {0, 0};
    return {halfWidth * height / halfHeight, height};
}

LayoutSize previewSize(long long naturalWidth, long long naturalHeight, long long maxHeight) {
    LayoutSize size{naturalWidth / 2, naturalHeight / 2};
    if (size.height > maxHeight) {
        // The width needs the old height, so it is scaled first: 4000 x 3000 with a limit of 500
        // goes from 2000 x 1500 to 666 x 500.
        size.width = size.width * maxHeight / size.height;
        size.height = maxHeight;
    }
    return size;
}

}  // namespace zv::web
