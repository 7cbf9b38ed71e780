// The stock-photo search: a reply's content words go to the image-search service over the socket
// client; an answer without thumbnails is asked again with one word fewer, down to one word; one
// thumbnail of the answer, drawn at random, is downloaded into Data\Fotolia. The whole search has
// a time limit of its own, and a stop request ends it at the next look. It touches no window, so
// it may run on a thread of its own.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace zv::web {

struct StockPhotoFind {
    std::string fileName;  // plain name of the picture kept in the folder
    std::string mediaId;
};

class StockPhotoSearch {
public:
    // The service's base address (the setting); empty: not set up, nothing is asked.
    std::string serviceAddress;
    // Where thumbnails are kept (the disk path of Data\Fotolia, made when missing).
    std::string pictureFolder;
    // How long one attempt waits for the whole answer, and the most of it that is read.
    std::chrono::milliseconds answerLimit{std::chrono::seconds(10)};
    qint64 maxAnswerBytes = 4 * 1024 * 1024;
    // The whole thumbnail download's time limit.
    std::chrono::milliseconds downloadLimit{std::chrono::seconds(30)};
    // The whole search, every attempt and the download together.
    std::chrono::milliseconds overallLimit{std::chrono::seconds(15)};
    std::stop_token stop;
    // Uniform in [0, 1).
    std::function<double()> random;

    // Runs the attempts for the search words ("red+car+"). The find when a thumbnail was chosen
    // (its file is then kept, unless the download failed), nothing when no answer held one.
    std::optional<StockPhotoFind> run(const std::string& words);
    // The words each attempt asked for, in order (for tests and traces).
    const std::vector<std::string>& askedWords() const { return asked_; }

private:
    // What is left of the overall limit, never below 0.
    std::chrono::milliseconds timeLeft() const;
    QByteArray askOnce(const std::string& address, std::chrono::milliseconds limit);
    std::optional<StockPhotoFind> keepOne(const std::vector<std::string>& thumbnails, const std::string& searchAddress);

    std::chrono::steady_clock::time_point deadline_;
    std::vector<std::string> asked_;
};

}  // namespace zv::web
