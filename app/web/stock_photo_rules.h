// The stock-photo search's rules apart from the network: the words it asks for, the address it
// asks, how the answer's thumbnails are found, and the names it keeps. Plain C++ over
// Windows-1252 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::web {

// The content words of a reply, lower-cased, each followed by "+" ("red+car+fast+"): words of
// fewer than two characters and words that the trivial-word text holds followed by CR LF (a
// substring test, letter case ignored) are left out. Only the first 99 words are looked at.
std::string stockSearchWords(std::string_view reply, std::string_view trivialWords);

// The words of the next attempt after an answer without thumbnails: the text before the last
// "+", or nothing when there is no "+" (the search ends).
std::optional<std::string> fewerSearchWords(std::string_view words);

// The search address: the service's base address (with or without "http://"; a trailing "/" is
// dropped), the fixed query path, and the words with every byte but letters, digits, "-", ".",
// "_", "~" and the "+" between them percent-encoded. Empty when the base address is empty.
std::string stockSearchAddress(std::string_view baseAddress, std::string_view words);

// The thumbnail addresses of an answer, at most 100, in the order found: after each result
// marker, the address between the image element's opening quote and the first ".jpg" after the
// marker.
std::vector<std::string> thumbnailAddresses(std::string_view answer);

// The media id of a thumbnail address: the text after its first "F_" up to the next "_" (or the
// end); "" when the address holds no "F_".
std::string stockMediaId(std::string_view address);

// The plain file name a thumbnail is kept under: the text after the address's last "/" or "\";
// "" when that is no plain file name.
std::string thumbnailFileName(std::string_view address);

// The service's page that puts a photo into the shopping cart: the site address, the cart path,
// the media id (percent-encoded) and "/". Empty when the site address is empty.
std::string stockCartAddress(std::string_view siteAddress, std::string_view mediaId);

}  // namespace zv::web
