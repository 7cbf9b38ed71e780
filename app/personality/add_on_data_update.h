// The add-on data's update rules, apart from the window and the network: where the service's
// three resources are, what the version and size texts say, when an update is offered, what the
// status line shows while the data comes in, and the check a downloaded data file must pass
// before it replaces the one in use. Plain C++.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace zv::addon {

inline constexpr std::string_view kVersionResource = "/ecvnew.txt";
inline constexpr std::string_view kSizeResource = "/ecsize.txt";
inline constexpr std::string_view kDataResource = "/EC1/tdat1.dt4";

// The service address (a setting) with a resource's path after it; "" for an empty address.
std::string resourceAddress(std::string_view serviceAddress, std::string_view resource);

// The most the data download may bring: the announced size, never more than this.
inline constexpr int64_t kMaxDataBytes = 512LL * 1024 * 1024;
int64_t dataByteLimit(int32_t announcedSize);

// The local version record's number, its whole part as text ("3" for "3.7"); "0" when there is
// no record. Nothing for a record that is no number.
std::optional<std::string> localVersion(const std::optional<std::string>& recordText);
// The same for the check: a record that is no number counts as no record, so the update is offered
// and its download writes a good one.
std::string localVersionForCheck(const std::optional<std::string>& recordText);
// The service's version: digits only, 0 to 32767 ("7.5", "1e3", "+4" and "-2" are no version);
// nothing otherwise. Blanks and line ends around it are allowed.
std::optional<int16_t> remoteVersion(std::string_view text);
// The service's size as a whole number (rounded); nothing when not a number. Blanks and line ends
// around the number are allowed.
std::optional<int32_t> remoteSize(std::string_view text);

// What the service said, checked before anything is offered: the version as remoteVersion reads it
// (a short answer is quoted when it is no version), the size
// a whole number of bytes from 0 (none announced) to kMaxDataBytes. Otherwise `problem` tells the
// user in plain words what was wrong, and nothing is offered.
struct ServiceAnswer {
    int16_t version = 0;
    int32_t size = 0;
    std::string problem;
};
ServiceAnswer checkedServiceAnswer(std::string_view versionText, std::string_view sizeText);

// The offer, with the size the service announced ("60 Megabytes", "512 Kilobytes", "100 bytes");
// an unannounced size (0) is not spoken of.
std::string offerText(int32_t announcedSize);

// An update is offered when the service has a newer version or the data file is missing.
bool updateOffered(std::string_view localVersion, int16_t remoteVersion, bool dataFilePresent);

// The status line while the data comes in: "Downloading " + whole percent of the announced size +
// "%"; "" when no size was announced.
std::string downloadProgressText(int64_t received, int32_t announcedSize);

// Why a downloaded data file must not replace the one in use ("" when it may): it must not be
// empty, and when a size was announced it must have exactly that size.
std::string downloadedDataProblem(int64_t size, int32_t announcedSize);


// The data file as the engine takes it: read whole through the one file reader (the percent read
// so far for the window), less its last two characters. Unreadable: there, but no plain file or
// not readable (zv::fileReadProblem says why).
enum class DataRead { Done, Missing, Unreadable, Stopped };
struct DataText {
    DataRead outcome = DataRead::Missing;
    std::string words;
};
DataText readDataFile(const std::string& path, std::atomic<int>& percent, const std::stop_token& stop);

}  // namespace zv::addon
