// The stock-photo search's rules: the words asked for, the address, the answer's thumbnails and
// the names kept.
#include <gtest/gtest.h>

#include "web/stock_photo_rules.h"

namespace zv::web {
namespace {

// Follows the rules of a search from the reply to the shop: words are picked from the text,
// shortened step by step and put into an address; thumbnails are read from the answer, and a file
// name and id are taken from each. All of these are functions from text to text, tested without
// network or files. The plus after each word matters throughout, as it separates the words in the
// address and marks where shortening cuts.
TEST(StockSearchWords, KeepsContentWordsInOrder) {
    const std::string trivial = "the\r\nis\r\n";
    EXPECT_EQ(stockSearchWords("The red car is fast.", trivial), "red+car+fast+");
    EXPECT_EQ(stockSearchWords("I a the is", trivial), "");
    EXPECT_EQ(stockSearchWords("RED Car", trivial), "red+car+");
    // A substring test against the list: with "the" listed, "he" goes too.
    EXPECT_EQ(stockSearchWords("he said", trivial), "said+");
    // Only the first 99 words are looked at.
    std::string many;
    for (int i = 0; i < 99; ++i) many += "xx ";
    EXPECT_EQ(stockSearchWords(many + "yy", ""), [] {
        std::string w;
        for (int i = 0; i < 99; ++i) w += "xx+";
        return w;
    }());
}

TEST(StockSearchWords, FewerWordsDownToOne) {
    std::vector<std::string> asked;
    // The first step drops just the closing plus, the next the last word with the plus before it.
    // "red" has no plus left, so it gives nullopt and the loop ends.
    for (std::optional<std::string> w = std::string("red+car+"); w; w = fewerSearchWords(*w)) asked.push_back(*w);
    EXPECT_EQ(asked, (std::vector<std::string>{"red+car+", "red+car", "red"}));
    EXPECT_EQ(fewerSearchWords(""), std::nullopt);
}

TEST(StockSearchAddress, EncodesEveryWordAndKeepsThePluses) {
    const std::string path = "/api-fotolia/getSearchResults.php?language_id=2&thumbnail_size=400&limit=64&words=";
    EXPECT_EQ(stockSearchAddress("images.example", "red+car+"), "http://images.example" + path + "red+car+");
    // The scheme is kept when given and a closing slash is not doubled. A blank inside a word
    // becomes %20, so it cannot be taken for the plus between words.
    EXPECT_EQ(stockSearchAddress("https://images.example/", "a&b=c+d e+"), "https://images.example" + path + "a%26b%3Dc+d%20e+");
    EXPECT_EQ(stockSearchAddress("http://h:81", "caf\xe9#\r\n"), "http://h:81" + path + "caf%E9%23%0D%0A");
    EXPECT_EQ(stockSearchAddress("http://h", ""), "http://h" + path);
    // An address of blanks alone counts as none, and the empty result tells the caller not to ask.
    EXPECT_EQ(stockSearchAddress("  ", "red+"), "");
}

TEST(StockAnswer, ThumbnailsAfterTheirMarkers) {
    const std::string answer =
        "HTTP/1.0 200 OK\r\n\r\n"
        "<a href=\"getMediaData.php?id=1\"><img src=\"http://t.example/400_F_111_a.jpg\"></a>"
        "<a href=\"GETMEDIADATA.PHP?ID=2\"><IMG SRC='http://t.example/400_F_222_b.JPG'></a>"
        "<a href=\"getMediaData.php?id=3\"><img src=\"/thumbs/400_F_333_c.jpg\"></a>";
    // The marker and the image tag match in any case and with either kind of quote. A relative
    // address comes back as it stands, so whoever fetches it has to resolve it against the
    // service.
    EXPECT_EQ(thumbnailAddresses(answer), (std::vector<std::string>{"http://t.example/400_F_111_a.jpg",
                                                                     "http://t.example/400_F_222_b.JPG",
                                                                     "/thumbs/400_F_333_c.jpg"}));
    EXPECT_TRUE(thumbnailAddresses("no results here").empty());
    // A marker with no picture after it ends the list.
    EXPECT_EQ(thumbnailAddresses("getMediaData.php?id=1 <img src=\"a.jpg\"> getMediaData.php?id=2 none"),
              std::vector<std::string>{"a.jpg"});
    // The ".jpg" stands before the image source, and after the source there is only a ".png", so
    // no address can be taken.
    EXPECT_TRUE(thumbnailAddresses("getMediaData.php?id=1 x.jpg img src=\"late.png\"").empty());
    std::string many;
    for (int i = 0; i < 120; ++i) many += "getMediaData.php?id=1 <img src=\"p" + std::to_string(i) + ".jpg\">";
    const auto capped = thumbnailAddresses(many);
    ASSERT_EQ(capped.size(), 100u);
    // The list stops at 100 entries; numbering starts at p0, so the last one kept is p99.
    EXPECT_EQ(capped.back(), "p99.jpg");
}

TEST(StockAnswer, NamesAndIdsOfAThumbnail) {
    struct Case {
        const char* address;
        const char* fileName;
        const char* mediaId;
    } cases[] = {
        {"http://t.example/x/400_F_12345_abc.jpg", "400_F_12345_abc.jpg", "12345"},
        {"400_F_7.jpg", "400_F_7.jpg", "7.jpg"},
        {"http://t.example\\dir\\F_9_z.jpg", "F_9_z.jpg", "9"},
        {"http://t.example/plain.jpg", "plain.jpg", ""},
        {"http://t.example/..", "", ""},
        {"http://t.example/", "", ""},
    };
    for (const Case& c : cases) {
        // The name is what follows the last slash or backslash. ".." gives an empty name, since it
        // would point out of the folder where pictures are kept.
        EXPECT_EQ(thumbnailFileName(c.address), c.fileName) << c.address;
        // The id runs from "F_" to the next underscore or, without one, to the end: "400_F_7.jpg"
        // gives "7.jpg".
        EXPECT_EQ(stockMediaId(c.address), c.mediaId) << c.address;
    }
}

TEST(StockCart, AddressOfThePhotoOnShow) {
    EXPECT_EQ(stockCartAddress("https://shop.example", "12345"), "https://shop.example/AddToShoppingcart/12345/");
    // The slash in the id is encoded too, so the id stays a single part of the path.
    EXPECT_EQ(stockCartAddress("https://shop.example/", "1 2/3"), "https://shop.example/AddToShoppingcart/1%202%2F3/");
    EXPECT_EQ(stockCartAddress("", "12345"), "");
}

}  // namespace
}  // namespace zv::web
