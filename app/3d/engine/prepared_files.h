// The 3D views' files read ahead: models, morph-target positions and pictures that a view's first
// opening will ask for are read and decoded on a thread of their own while the program idles, so
// the opening only takes them and the windows keep drawing. Every file the engine reads comes
// through here; one that was not prepared, or changed on disk since it was (its size, times or
// inode differ), is read at the moment it is asked for, as if nothing had been prepared. The
// engine's calls still come in the order and at the moments the views make them: only where the
// bytes are decoded changes.
#pragma once

#include <QImage>

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "3d/engine/model_import.h"

namespace zv::three_d {

// A combination is a colour picture with the alpha map that a texture cuts it out by, both
// queued as pictures before it.
enum class FileUse { Model, Positions, Picture, Combination };

struct FileToPrepare {
    FileUse use = FileUse::Model;
    std::string path;   // on disk; a combination's colour picture
    std::string alpha = {};  // a combination's alpha map
    bool operator==(const FileToPrepare&) const = default;
};

// The files a view's build reads, added in the order it reads them.
struct PreparationList {
    std::vector<FileToPrepare> files;
    void model(std::string path) { files.push_back({FileUse::Model, std::move(path)}); }
    void positions(std::string path) { files.push_back({FileUse::Positions, std::move(path)}); }
    void picture(std::string path) { files.push_back({FileUse::Picture, std::move(path)}); }
    // The two pictures read, then combined as the engine combines a colour and an alpha texture.
    void combination(std::string colour, std::string alpha) {
        picture(colour);
        picture(alpha);
        files.push_back({FileUse::Combination, std::move(colour), std::move(alpha)});
    }
    void add(const PreparationList& more) { files.insert(files.end(), more.files.begin(), more.files.end()); }
};

class PreparedFiles {
public:
    PreparedFiles() = default;
    PreparedFiles(const PreparedFiles&) = delete;
    PreparedFiles& operator=(const PreparedFiles&) = delete;
    // Stops the reading after the file it is at.
    ~PreparedFiles();

    // Queues the files, in this order, for the reading thread (started when there is work, ended
    // when there is none). A file queued twice serves two loads. Empty paths are passed over.
    void prepare(const std::vector<FileToPrepare>& files);
    void prepare(const PreparationList& list) { prepare(list.files); }

    // What importModel, importPositions and readPicture give for the file. A prepared result is
    // handed out once per time the file was queued; a file the thread is reading is waited for,
    // one still waiting in the queue is read here at once (and leaves the queue).
    std::shared_ptr<const ImportedModel> model(const std::string& path, std::string& error);
    std::optional<FilePositions> positions(const std::string& path, std::string& error);
    std::optional<QImage> picture(const std::string& path);
    // The colour picture with the alpha map's grey as its alpha: the combination made ahead from
    // these very pictures (as handed out here), or made here at once.
    QImage combination(const QImage& colour, const QImage& alpha);
    // A picture the program has just written to `path`, as reading the file would give it: the
    // next load of the file takes it instead of decoding the file again, while the file is as it
    // was written. It replaces one kept for the file before; a file queued or being read is left
    // to its reading.
    void keepWritten(const std::string& path, const QImage& picture);

    // Returns when every queued file has been read (or the reading stopped).
    void waitUntilPrepared();
    // Whether files are still queued or being read.
    bool reading() const;
    // The pictures read ahead and the combinations made ahead, not yet taken (shared copies: the
    // same pixels a load takes), for the renderer to make their textures while the program idles.
    std::vector<QImage> picturesReadAhead() const;
    // Whether that very picture (the same pixels, not an equal copy) is still to be handed out.
    bool holdsPicture(const QImage& picture) const;
    // Stops the reading after the file it is at and lets go of everything not yet taken.
    void stopAndForget();

    struct Counts {
        int prepared = 0;  // read by the thread
        int taken = 0;     // handed out as prepared
        // Read (or combined) at the moment they were asked for, by use (FileUse's order).
        std::array<int, 4> readHere{};
        int readHereOf(FileUse use) const { return readHere[static_cast<int>(use)]; }
        int readHereAll() const { return readHere[0] + readHere[1] + readHere[2] + readHere[3]; }
    };
    Counts counts() const;

private:
    struct Stamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const std::string& path);

    enum class State { Queued, Reading, Read };
    struct Entry {
        State state = State::Queued;
        int uses = 1;
        std::optional<Stamp> stamp;  // as the file was when its reading began
        std::shared_ptr<const ImportedModel> model;
        std::optional<FilePositions> positions;
        std::optional<QImage> picture;
        std::string error;
        bool written = false;  // kept by keepWritten, not read ahead
        // A combination's pictures, by their cache keys, as the loads that take them get them.
        std::pair<qint64, qint64> combined{0, 0};
    };
    using Key = std::pair<FileUse, std::string>;

    static void read(const Key& key, Entry& into);
    static Key combinationKey(const std::string& colour, const std::string& alpha);
    // Combines the pictures read for a combination; false (and nothing done) when they are no
    // longer held. Called and left with the lock held.
    bool combine(std::unique_lock<std::mutex>& lock, const Key& key);
    // One use less of each combination made of the picture (which changed on disk since).
    void forgetOneCombinationOf(const std::string& picture);
    void queueModelPictures(const std::string& modelFile, const ImportedModel& model, int uses);
    void work();
    // The prepared entry for the key when it may be used, waiting for one being read; nothing
    // when the caller must read the file itself.
    std::optional<Entry> take(const Key& key);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Key, Entry> entries_;
    std::deque<Key> queue_;
    std::thread worker_;
    bool working_ = false;
    bool stop_ = false;
    Counts counts_;
};

// The program's files (the engine's reads and the views' preparation share them).
PreparedFiles& preparedFiles();

}  // namespace zv::three_d
