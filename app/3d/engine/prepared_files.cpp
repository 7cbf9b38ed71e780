/*
 * Reads and decodes files on a worker thread and hands the results to later loads. prepare()
 * queues keys of use and path; work() takes them from the front, reads them without the lock and
 * stores them in entries_, which take() hands out once per counted use. A load that finds nothing
 * usable reads the file itself. mutex_ guards the entries, queue, flags and counts, and changed_
 * wakes those who wait for an entry or for the worker's end. A combination must be queued after
 * its two pictures and before they are taken.
 */
#include "3d/engine/prepared_files.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "3d/engine/pictures.h"

namespace zv::three_d {

namespace {

// The reading gives way to the interface and the speech, which share the processors with it.
void readGently() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10); }

}  // namespace

// A std::thread that is destroyed while joinable ends the program, so the worker is joined first.
PreparedFiles::~PreparedFiles() { stopAndForget(); }

// Both times are single nanosecond counts: 2 s and 5 ns become 2000000005. A file that cannot be
// examined has no stamp, and take() then refuses its entry.
std::optional<PreparedFiles::Stamp> PreparedFiles::stampOf(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return std::nullopt;
    return Stamp{static_cast<unsigned long long>(s.st_dev), static_cast<unsigned long long>(s.st_ino),
                 static_cast<unsigned long long>(s.st_size), s.st_mtim.tv_sec * 1000000000LL + s.st_mtim.tv_nsec,
                 s.st_ctim.tv_sec * 1000000000LL + s.st_ctim.tv_nsec};
}

void PreparedFiles::prepare(const std::vector<FileToPrepare>& files) {
    std::lock_guard lock(mutex_);
    for (const FileToPrepare& file : files) {
        if (file.path.empty()) continue;
        Key key = file.use == FileUse::Combination ? combinationKey(file.path, file.alpha) : Key{file.use, file.path};
        auto [it, added] = entries_.try_emplace(key);
        if (!added) {
            // The file is read once however often it is listed: three mentions make one queue
            // place and three uses.
            ++it->second.uses;
            continue;
        }
        queue_.push_back(std::move(key));
    }
    // A running worker sees the new keys by itself, since it checks the queue under this same
    // lock.
    if (queue_.empty() || working_) return;
    // The join can be made with the lock held: the old worker cleared working_ as its last step
    // under the lock and does not need it again.
    if (worker_.joinable()) worker_.join();  // a reading that ran out of work
    stop_ = false;
    working_ = true;
    worker_ = std::thread([this] { work(); });
}

void PreparedFiles::read(const Key& key, Entry& into) {
    // The stamp comes before the reading, so a file changed halfway no longer matches when it is
    // taken.
    into.stamp = stampOf(key.second);
    switch (key.first) {
        case FileUse::Model:
            if (std::optional<ImportedModel> model = importModel(key.second, into.error))
                into.model = std::make_shared<const ImportedModel>(std::move(*model));
            return;
        case FileUse::Positions: into.positions = importPositions(key.second, into.error); return;
        case FileUse::Picture: into.picture = readPicture(key.second); return;
        case FileUse::Combination: return;  // made from its pictures (combine)
    }
}

PreparedFiles::Key PreparedFiles::combinationKey(const std::string& colour, const std::string& alpha) {
    // No path holds a zero byte.
    return {FileUse::Combination, colour + '\0' + alpha};
}

bool PreparedFiles::combine(std::unique_lock<std::mutex>& lock, const Key& key) {
    const size_t split = key.second.find('\0');
    auto colour = entries_.find({FileUse::Picture, key.second.substr(0, split)});
    auto alpha = entries_.find({FileUse::Picture, key.second.substr(split + 1)});
    // Taken already by the loads, or not read: the combination is made where it is asked for.
    if (colour == entries_.end() || alpha == entries_.end() || !colour->second.picture || !alpha->second.picture ||
        colour->second.written || alpha->second.written)
        return false;
    // These copies share their pixels and keep them alive while the lock is released, even if a
    // load takes the entries meanwhile.
    const QImage colourPicture = *colour->second.picture, alphaPicture = *alpha->second.picture;
    // Noted before unlocking, so that combination() can recognise this work in progress and wait
    // for it.
    entries_.find(key)->second.combined = {colourPicture.cacheKey(), alphaPicture.cacheKey()};
    lock.unlock();
    QImage combined = combineColorAndAlpha(colourPicture, alphaPicture);
    lock.lock();
    if (auto it = entries_.find(key); it != entries_.end()) it->second.picture = std::move(combined);
    return true;
}

void PreparedFiles::work() {
    readGently();
    std::unique_lock lock(mutex_);
    while (!stop_ && !queue_.empty()) {
        Key key = std::move(queue_.front());
        queue_.pop_front();
        auto it = entries_.find(key);
        // Taken from the queue by a load that could not wait.
        if (it == entries_.end() || it->second.state != State::Queued) continue;
        it->second.state = State::Reading;
        if (key.first == FileUse::Combination) {
            const bool made = combine(lock, key);
            if (it = entries_.find(key); it != entries_.end()) {
                if (made) {
                    it->second.state = State::Read;
                    ++counts_.prepared;
                } else {
                    // Erasing the entry lets a waiting combination() go on and combine the
                    // pictures itself.
                    entries_.erase(it);
                }
            }
            changed_.notify_all();
            continue;
        }
        // Decoding runs unlocked, so that other loads and prepare() need not wait for it.
        lock.unlock();
        Entry read;
        PreparedFiles::read(key, read);
        lock.lock();
        it = entries_.find(key);
        if (it != entries_.end()) {
            // prepare() may have added uses during the reading; the fresh entry would set them
            // back to 1.
            read.uses = it->second.uses;
            read.state = State::Read;
            if (read.model) queueModelPictures(key.second, *read.model, read.uses);
            it->second = std::move(read);
            ++counts_.prepared;
        }
        changed_.notify_all();
    }
    // Cleared under the lock that saw the queue empty, so prepare() cannot add a key between the
    // two and leave it without a worker.
    working_ = false;
    changed_.notify_all();
}

// The renderer loads the pictures a model's groups wear right after the model: they are read next.
void PreparedFiles::queueModelPictures(const std::string& modelFile, const ImportedModel& model, int uses) {
    std::vector<std::string> pictures;
    for (const ImportedGroup& group : model.groups) {
        // Groups without a valid material wear no picture.
        if (group.material < 0 || group.material >= static_cast<int>(model.materials.size())) continue;
        const std::string path = modelPictureFile(modelFile, model.materials[group.material].texture);
        if (!path.empty() && std::find(pictures.begin(), pictures.end(), path) == pictures.end()) pictures.push_back(path);
    }
    // Pushing to the front turns the order round, so the list is walked backwards: for A and B, B
    // goes first, then A before it.
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
        Key key{FileUse::Picture, *picture};
        auto [it, added] = entries_.try_emplace(key);
        if (!added) {
            // The model's loads need the picture once each, on top of the uses it had; its place
            // in the queue stays as it was.
            it->second.uses += uses;
            continue;
        }
        it->second.uses = uses;
        queue_.push_front(std::move(key));
    }
}

std::optional<PreparedFiles::Entry> PreparedFiles::take(const Key& key) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.state == State::Queued) {
        // Read here rather than after the files queued before it; the thread passes it over.
        if (--it->second.uses == 0) entries_.erase(it);
        return std::nullopt;
    }
    // The wait releases the lock, so the entry is looked up anew at each waking: it may have been
    // erased by another load or by stopAndForget().
    changed_.wait(lock, [&] {
        it = entries_.find(key);
        return it == entries_.end() || it->second.state == State::Read;
    });
    if (it == entries_.end()) return std::nullopt;
    // The last use moves the contents out, earlier ones copy them. The lowered count comes along
    // in both cases, which the next line relies on.
    Entry entry = --it->second.uses == 0 ? std::move(it->second) : it->second;
    if (entry.uses == 0) entries_.erase(it);
    // forgetOneCombinationOf() and the count below lock the mutex again, which one thread may not
    // do while holding it.
    lock.unlock();
    // Changed on disk since: what is there now counts, and a combination made of it is no more.
    if (!entry.stamp || entry.stamp != stampOf(key.second)) {
        if (key.first == FileUse::Picture) forgetOneCombinationOf(key.second);
        return std::nullopt;
    }
    std::lock_guard count(mutex_);
    ++counts_.taken;
    return entry;
}

// The order of the tests matters: a use is taken off only after the entry has proved to be a
// finished combination with this picture as colour or alpha. One with 2 uses stays with 1; one
// with 1 is erased.
void PreparedFiles::forgetOneCombinationOf(const std::string& picture) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::string& paths = it->first.second;
        const size_t split = paths.find('\0');
        if (it->first.first != FileUse::Combination || it->second.state != State::Read ||
            (paths.compare(0, split, picture) != 0 && paths.compare(split + 1, std::string::npos, picture) != 0) ||
            --it->second.uses > 0)
            ++it;
        else
            it = entries_.erase(it);
    }
}

std::shared_ptr<const ImportedModel> PreparedFiles::model(const std::string& path, std::string& error) {
    if (std::optional<Entry> entry = take({FileUse::Model, path})) {
        // A failed reading is handed out too, as its error and a null model, without a second try
        // while the file is unchanged.
        error = entry->error;
        return entry->model;
    }
    Entry here;
    read({FileUse::Model, path}, here);
    std::lock_guard lock(mutex_);
    ++counts_.readHere[static_cast<int>(FileUse::Model)];
    error = here.error;
    return here.model;
}

std::optional<FilePositions> PreparedFiles::positions(const std::string& path, std::string& error) {
    if (std::optional<Entry> entry = take({FileUse::Positions, path})) {
        error = entry->error;
        return std::move(entry->positions);
    }
    {
        std::lock_guard lock(mutex_);
        ++counts_.readHere[static_cast<int>(FileUse::Positions)];
    }
    // The file is read after the lock is released, so the worker can go on meanwhile.
    return importPositions(path, error);
}

std::optional<QImage> PreparedFiles::picture(const std::string& path) {
    if (std::optional<Entry> entry = take({FileUse::Picture, path})) return std::move(entry->picture);
    {
        std::lock_guard lock(mutex_);
        ++counts_.readHere[static_cast<int>(FileUse::Picture)];
    }
    return readPicture(path);
}

QImage PreparedFiles::combination(const QImage& colour, const QImage& alpha) {
    // A cache key names the shared pixels, not their content. Changing or converting a picture
    // after taking it gives it another key, and the combination is then made here.
    const std::pair<qint64, qint64> sources{colour.cacheKey(), alpha.cacheKey()};
    {
        std::unique_lock lock(mutex_);
        auto made = [&] {
            return std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
                return entry.first.first == FileUse::Combination && entry.second.state != State::Queued &&
                       entry.second.combined == sources;
            });
        };
        // One being combined is waited for.
        changed_.wait(lock, [&] { return made() == entries_.end() || made()->second.state == State::Read; });
        if (auto it = made(); it != entries_.end() && it->second.picture) {
            QImage picture = --it->second.uses == 0 ? std::move(*it->second.picture) : *it->second.picture;
            if (it->second.uses == 0) entries_.erase(it);
            ++counts_.taken;
            return picture;
        }
        ++counts_.readHere[static_cast<int>(FileUse::Combination)];
    }
    return combineColorAndAlpha(colour, alpha);
}

void PreparedFiles::keepWritten(const std::string& path, const QImage& picture) {
    if (path.empty() || picture.isNull()) return;
    Entry kept;
    kept.state = State::Read;
    kept.stamp = stampOf(path);
    // The same format readPicture() gives, so a load cannot tell the two apart.
    kept.picture = picture.convertToFormat(QImage::Format_ARGB32);
    kept.written = true;
    std::lock_guard lock(mutex_);
    auto [it, added] = entries_.try_emplace(Key{FileUse::Picture, path});
    // Only an earlier written picture is replaced, with its uses back at 1: two writes with no
    // load between them serve one load.
    if (!added && !it->second.written) return;
    it->second = std::move(kept);
}

void PreparedFiles::waitUntilPrepared() {
    std::unique_lock lock(mutex_);
    // Returns at once when no worker was started.
    changed_.wait(lock, [&] { return !working_; });
}

bool PreparedFiles::reading() const {
    std::lock_guard lock(mutex_);
    return working_;
}

std::vector<QImage> PreparedFiles::picturesReadAhead() const {
    std::lock_guard lock(mutex_);
    std::vector<QImage> pictures;
    for (const auto& [key, entry] : entries_)
        if ((key.first == FileUse::Picture || key.first == FileUse::Combination) && entry.state == State::Read &&
            entry.picture && !entry.written)
            pictures.push_back(*entry.picture);
    return pictures;
}

bool PreparedFiles::holdsPicture(const QImage& picture) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return (entry.first.first == FileUse::Picture || entry.first.first == FileUse::Combination) &&
               entry.second.state == State::Read && entry.second.picture &&
               entry.second.picture->cacheKey() == picture.cacheKey();
    });
}

void PreparedFiles::stopAndForget() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Joined without the lock, which the worker needs to finish its file and leave the loop.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    entries_.clear();
    queue_.clear();
    // The object can be used again: the next prepare() clears stop_ and starts a new worker.
    working_ = false;
    changed_.notify_all();
}

PreparedFiles::Counts PreparedFiles::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

PreparedFiles& preparedFiles() {
    // Made at the first call and destroyed at the program's end, where the destructor joins the
    // worker.
    static PreparedFiles files;
    return files;
}

}  // namespace zv::three_d
