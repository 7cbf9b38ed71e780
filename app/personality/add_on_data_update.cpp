#include "personality/add_on_data_update.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "program/settings_file.h"
#include "zv/text.h"

namespace zv::addon {
namespace {

std::string trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isWhiteSpace(text[b])) ++b;
    while (e > b && isWhiteSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace

std::string resourceAddress(std::string_view serviceAddress, std::string_view resource) {
    std::string base = trimmed(serviceAddress);
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(resource);
}

std::optional<std::string> localVersion(const std::optional<std::string>& recordText) {
    if (!recordText) return "0";
    std::optional<double> number = numberValue(trimmed(*recordText));
    if (!number) return std::nullopt;
    return std::to_string(static_cast<long long>(std::floor(*number)));
}

std::optional<int16_t> remoteVersion(std::string_view text) { return int16Value(trimmed(text)); }

std::optional<int32_t> remoteSize(std::string_view text) { return int32Value(trimmed(text)); }

bool updateOffered(std::string_view localVersion, int16_t remoteVersion, bool dataFilePresent) {
    const double local = numberValue(localVersion).value_or(0);
    return local < remoteVersion || !dataFilePresent;
}

std::string downloadProgressText(int64_t received, int32_t announcedSize) {
    if (announcedSize <= 0) return {};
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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return data;
    const std::streamoff size = in.tellg();
    if (size < 0) return data;
    in.seekg(0);
    data.words.reserve(static_cast<std::size_t>(size));
    std::vector<char> slice(1 << 20);
    while (in) {
        if (stop.stop_requested()) {
            data.outcome = DataRead::Stopped;
            data.words.clear();
            return data;
        }
        in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
        data.words.append(slice.data(), static_cast<std::size_t>(in.gcount()));
        percent = size == 0 ? 100 : static_cast<int>(static_cast<std::streamoff>(data.words.size()) * 100 / size);
    }
    if (in.bad()) {
        data.words.clear();
        return data;
    }
    data.words.resize(data.words.size() >= 2 ? data.words.size() - 2 : 0);
    data.outcome = DataRead::Done;
    return data;
}

}  // namespace zv::addon
