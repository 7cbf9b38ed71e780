/*
 * Stateless string functions that turn a reply into a search address, and the service's answer
 * into photo addresses, ids and file names. The search words travel as one "+"-joined string: it
 * is built from the reply, cut from the right for another attempt, and split again at each "+"
 * when the address is made. A thumbnail address found in the answer then yields both the media id
 * and the file name.
 */
#include "web/stock_photo_rules.h"

#include "program/chat_text.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv::web {
namespace {

// A 101-entry word table keeps 99 words.
constexpr std::size_t kSearchWordBound = 100;
constexpr std::size_t kMaxThumbnails = 100;
constexpr std::string_view kSearchPath =
    "/api-fotolia/getSearchResults.php?language_id=2&thumbnail_size=400&limit=64&words=";
constexpr std::string_view kResultMarker = "getMediaData.php?id=";
constexpr std::string_view kImageSource = "img src=";
constexpr std::string_view kPictureExtension = ".jpg";

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string percentEncoded(std::string_view word) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 127 give valid table indexes: 0xE9 splits into 14 and 9 and
    // becomes "%E9".
    for (unsigned char c : word) {
        if (isUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace

std::string stockSearchWords(std::string_view reply, std::string_view trivialWords) {
    std::string words;
    for (const std::string& word : zv::chat::splitIntoTokens(lowerCase(reply), kSearchWordBound)) {
        // The first empty token ends the walk; the words collected so far are kept.
        if (word.empty()) break;
        // The CR LF pins the end of the listed word but not its start: a listed "the" also drops
        // "he", but not "th".
        if (findNoCase(trivialWords, word + "\r\n") != std::string_view::npos) continue;
        if (word.size() < 2) continue;
        words += word;
        words += '+';
    }
    return words;
}

// "red+car+" gives "red+car", then "red", then nothing, so repeated calls come to an end.
std::optional<std::string> fewerSearchWords(std::string_view words) {
    const std::size_t plus = words.rfind('+');
    if (plus == std::string_view::npos) return std::nullopt;
    return std::string(words.substr(0, plus));
}

std::string stockSearchAddress(std::string_view baseAddress, std::string_view words) {
    std::string base = trimSpaces(baseAddress);
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.find("://") == std::string::npos) base.insert(0, "http://");
    std::string encoded;
    std::size_t start = 0;
    // The "+" between the words stays as it is; each word is encoded on its own.
    for (std::size_t plus = words.find('+'); plus != std::string_view::npos; plus = words.find('+', start)) {
        encoded += percentEncoded(words.substr(start, plus - start));
        encoded += '+';
        start = plus + 1;
    }
    // After a trailing "+" start equals the length, which substr accepts, and the last piece is
    // empty.
    encoded += percentEncoded(words.substr(start));
    return base + std::string(kSearchPath) + encoded;
}

std::vector<std::string> thumbnailAddresses(std::string_view answer) {
    std::vector<std::string> addresses;
    for (std::size_t marker = findNoCase(answer, kResultMarker); marker != std::string_view::npos;
         marker = findNoCase(answer, kResultMarker, marker + 1)) {
        const std::size_t image = findNoCase(answer, kImageSource, marker);
        const std::size_t jpg = findNoCase(answer, kPictureExtension, marker);
        // The address starts after "img src=" and its quote, and must hold more than ".jpg".
        const std::size_t start = image == std::string_view::npos ? std::string_view::npos : image + kImageSource.size() + 1;
        // Ends the whole scan, not just this result. The test of jpg against start also keeps the
        // length below from wrapping round and start inside the answer.
        if (start == std::string_view::npos || jpg == std::string_view::npos || jpg < start) break;
        if (addresses.size() == kMaxThumbnails) break;
        // With "img src=" at 130 the address starts at 139; ".jpg" at 170 then makes it 170 + 4 -
        // 139 = 35 characters long.
        addresses.emplace_back(answer.substr(start, jpg + kPictureExtension.size() - start));
    }
    return addresses;
}

std::string stockMediaId(std::string_view address) {
    const std::size_t f = address.find("F_");
    if (f == std::string_view::npos) return {};
    const std::size_t start = f + 2;
    // Looking from start + 1 keeps an "_" right after "F_" as part of the id. "F_123_ab.jpg" gives
    // "123"; "F_123.jpg" has no later "_" and gives "123.jpg".
    const std::size_t end = address.find('_', start + 1);
    return std::string(address.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string thumbnailFileName(std::string_view address) {
    const std::size_t cut = address.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? address : address.substr(cut + 1));
    return isSafeFileName(name) ? name : std::string();
}

std::string stockCartAddress(std::string_view siteAddress, std::string_view mediaId) {
    std::string site = trimSpaces(siteAddress);
    if (site.empty()) return {};
    if (site.back() != '/') site += '/';
    // Encoding turns a "/" in the id into "%2F", so the id stays one path segment.
    return site + "AddToShoppingcart/" + percentEncoded(mediaId) + "/";
}

}  // namespace zv::web
