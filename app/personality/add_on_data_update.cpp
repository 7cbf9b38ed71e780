/*
 * Turns the texts and sizes of an update check into decisions and user messages, touching neither
 * window nor network. A check goes through it in order: the addresses are built, the local record
 * is reduced to a number text, the service's two texts are checked together, and only an answer
 * with an empty problem is compared and offered. The announced size then drives the progress text,
 * the byte limit and the final size check, with 0 meaning none was announced. Apart from that,
 * readDataFile loads the installed file for the engine while another thread watches its percentage
 * and may stop it.
 */
#include "personality/add_on_data_update.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "program/settings_file.h"
#include "zv/files.h"
#include "zv/text.h"

namespace zv::addon {
namespace {

// Text of blanks only gives "": the first loop runs b up to e, and the second then ends at once.
std::string trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isWhiteSpace(text[b])) ++b;
    while (e > b && isWhiteSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace

std::string resourceAddress(std::string_view serviceAddress, std::string_view resource) {
    std::string base = trimmed(serviceAddress);
    // A blank setting must give "" and not a bare resource path, because the update check takes
    // the empty result as "not set up".
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The resource constants bring their own leading slash, so the slashes at the end of the base
    // were dropped: "host/" and "/ecvnew.txt" join with a single one.
    return base + std::string(resource);
}

std::optional<std::string> localVersion(const std::optional<std::string>& recordText) {
    if (!recordText) return "0";
    std::optional<double> number = numberValue(trimmed(*recordText));
    if (!number) return std::nullopt;
    return std::to_string(static_cast<long long>(std::floor(*number)));
}

// A missing record and one that is no number both end as "0", so a service version from 1 up
// counts as newer.
std::string localVersionForCheck(const std::optional<std::string>& recordText) {
    return localVersion(recordText).value_or("0");
}

std::optional<int16_t> remoteVersion(std::string_view text) {
    // A version is a count of releases: a fraction or an exponent is a service's mistake, not a
    // version to round and compare.
    const std::string digits = trimmed(text);
    // Five digits are enough for 32767, and the limit keeps value at 99999 at most, so the sum
    // below cannot overflow. Leading zeros count too: "000007" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // "40000" passes the length test but not the int16_t range; without this line the cast would
    // turn it into a negative version.
    if (value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

std::optional<int32_t> remoteSize(std::string_view text) { return int32Value(trimmed(text)); }

// The version is judged first, so when both texts are bad only the version is reported. Version
// and size are filled in only when both pass; with a problem they stay 0.
ServiceAnswer checkedServiceAnswer(std::string_view versionText, std::string_view sizeText) {
    constexpr std::string_view kNothingFetched = " Nothing was downloaded; please try again later.";
    ServiceAnswer answer;
    const std::optional<int16_t> version = remoteVersion(versionText);
    const std::optional<double> size = numberValue(trimmed(sizeText));
    if (!version) {
        // A short answer of plain letters is quoted, so the user sees what the service said; a page
        // or anything long or unprintable is only described.
        const std::string said = trimmed(versionText);
        const bool quotable = !said.empty() && said.size() <= 20 && std::all_of(said.begin(), said.end(), [](char c) {
            return c >= ' ' && c <= '~';
        });
        answer.problem = quotable ? "The add-on data service did not say which version it has (its answer \"" + said +
                                        "\" is not a whole version number)."
                                  : "The add-on data service did not say which version it has (its answer is no version number).";
    } else if (!size) {
        answer.problem = "The add-on data service did not say how big its data is (its answer is no number).";
    } else if (*size < 0 || *size > static_cast<double>(kMaxDataBytes)) {
        answer.problem = "The add-on data service announced a size that cannot be right (" + trimmed(sizeText) +
                         " bytes; the add-on data may be up to " + std::to_string(kMaxDataBytes / (1024 * 1024)) +
                         " Megabytes).";
    } else {
        answer.version = *version;
        // The dereference relies on the checks above: the text is a number from 0 to
        // kMaxDataBytes, which fits an int32_t.
        answer.size = *remoteSize(sizeText);
        return answer;
    }
    answer.problem += kNothingFetched;
    return answer;
}

std::string offerText(int32_t announcedSize) {
    std::string text = "There is a new update. Would you like to download now?";
    if (announcedSize <= 0) return text;
    auto counted = [](int64_t n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    constexpr int64_t kKilo = 1024, kMega = 1024 * 1024;
    std::string size;
    // Adding half a unit rounds to the nearest: 1572864 bytes plus 524288 make exactly 2
    // Megabytes. The unit is picked before rounding, so 1048575 bytes read "1024 Kilobytes". The
    // 64-bit constants keep the sum from overflowing near the int32_t limit.
    if (announcedSize >= kMega) size = counted((announcedSize + kMega / 2) / kMega, "Megabyte");
    else if (announcedSize >= kKilo) size = counted((announcedSize + kKilo / 2) / kKilo, "Kilobyte");
    else size = counted(announcedSize, "byte");
    return text + " The current chip is " + size + " big.";
}

bool updateOffered(std::string_view localVersion, int16_t remoteVersion, bool dataFilePresent) {
    // A local text that is no number counts as 0. Equal versions still give an offer when the data
    // file is gone.
    const double local = numberValue(localVersion).value_or(0);
    return local < remoteVersion || !dataFilePresent;
}

std::string downloadProgressText(int64_t received, int32_t announcedSize) {
    if (announcedSize <= 0) return {};
    // Multiplied before dividing, so the whole-number division keeps the percentage: 3000 of 8000
    // bytes give 37. The 64-bit product matters, as 300 million bytes times 100 no longer fit in
    // 32 bits.
    const int64_t percent = received * 100 / announcedSize;
    return "Downloading " + std::to_string(percent) + "%";
}

std::string downloadedDataProblem(int64_t size, int32_t announcedSize) {
    if (size <= 0) return "The add-on data that arrived is empty.";
    if (announcedSize > 0 && size != announcedSize)
        return "The add-on data that arrived has " + std::to_string(size) + " bytes instead of the " +
               std::to_string(announcedSize) + " announced.";
    return {};
}

int64_t dataByteLimit(int32_t announcedSize) {
    return announcedSize > 0 ? std::min<int64_t>(announcedSize, kMaxDataBytes) : kMaxDataBytes;
}

DataText readDataFile(const std::string& path, std::atomic<int>& percent, const std::stop_token& stop) {
    DataText data;
    ReadSteps steps;
    steps.onProgress = [&](std::uintmax_t read, std::uintmax_t size) {
        // An empty file has no size to divide by, so it counts as fully read.
        percent = size == 0 ? 100 : static_cast<int>(read * 100 / size);
        return !stop.stop_requested();
    };
    const FileRead read = readWholeFileChecked(path, data.words, steps);
    // Tested before the read's own result, so a read cut short is reported as Stopped and its
    // partial text is dropped.
    if (stop.stop_requested()) {
        data.outcome = DataRead::Stopped;
        data.words.clear();
        return data;
    }
    switch (read) {
        case FileRead::Done: break;
        case FileRead::Missing: data.outcome = DataRead::Missing; return data;
        case FileRead::Unreadable: data.outcome = DataRead::Unreadable; return data;
    }
    percent = 100;
    // The size is unsigned, so subtracting 2 from 0 or 1 would wrap to a huge length; such short
    // files give an empty text instead. "abcde" becomes "abc".
    data.words.resize(data.words.size() >= 2 ? data.words.size() - 2 : 0);
    data.outcome = DataRead::Done;
    return data;
}

}  // namespace zv::addon
