// The word-picture map (WordImages\WordImages.Cfg): picture file names with the words that bring
// them up, and the rules both its editor and the reply side follow. Plain C++ over Windows-1252
// text with CR LF line ends.
//
// Layout: the text starts with CR LF; each entry line is "name.jpg= word, word," (every word
// standing between a blank and a comma); empty lines may stand anywhere; the last line is the end
// marker "=&@" without a line break after it. The file is the text followed by one CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::web {

inline constexpr std::string_view kMapEndMarker = "=&@";

// The picture files a reply brings up, in the order found and with repetitions (a file found m
// times is m times as likely to be drawn). Only the reply's first 79 words are looked at.
std::vector<std::string> wordPictureCandidates(std::string_view mapText, std::string_view reply);

// The map with a CR LF in front when it does not start with one.
std::string withLeadingLineBreak(std::string mapText);
// The map without the lines of pictures that `pictureExists` does not find (every copy of such a
// line goes). The end marker and empty lines stay.
std::string withoutMissingPictures(std::string mapText, const std::function<bool(const std::string&)>& pictureExists);
// The words of a picture's entry line (the text after its "=", the editor's blank included), or
// "" when it has none.
std::string entryWords(std::string_view mapText, std::string_view pictureName);
// The map after saving `words` for a picture: its entry line (and every line equal to it) becomes
// "name= words"; a picture without a line gets one just before the end marker, which is made
// when missing. Line breaks typed into the words are taken as blanks, so a save adds one line.
std::string withSavedEntry(std::string mapText, std::string_view pictureName, std::string_view words);
// The bytes the map file holds.
inline std::string mapFileBytes(std::string_view mapText) { return std::string(mapText) + "\r\n"; }

// The picture's shown size in layout units for a natural size in hundredths of a millimetre:
// `height` layout units high in its own proportions (both halves taken as whole layout units
// first, as the window sizes its picture).
struct LayoutSize {
    long long width = 0;
    long long height = 0;
};
LayoutSize pictureSizeAtHeight(long long naturalWidth, long long naturalHeight, long long height);
// The editor's preview: half the natural size in whole layout units, brought down to `maxHeight`
// layout units high (in proportion) when taller.
LayoutSize previewSize(long long naturalWidth, long long naturalHeight, long long maxHeight);

}  // namespace zv::web
