#include "platform/library_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zv/files.h"

namespace zv {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// A file opened for reading, closed when dropped. Opened as every file is read, never waiting: a
// named pipe in the library's place would hold the program before its first word.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(openFileToRead(path)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    // Exactly `size` bytes at `offset`, or false.
    bool read(void* into, std::size_t size, std::uint64_t offset) const {
        auto* at = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t n = ::pread(fd_, at, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) errno = EIO;  // the file ends before the part
            if (n <= 0) return false;
            at += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

// The end of a part of `count` entries of `entrySize` bytes at `offset`, without overflow (a
// header that claims more than any file holds ends past every file).
std::uint64_t partEnd(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize) {
    constexpr std::uint64_t kBeyond = UINT64_MAX;
    if (entrySize != 0 && count > (kBeyond - offset) / entrySize) return kBeyond;
    return offset + count * entrySize;
}

// The identity of this program's own executable: class, byte order and machine, which a library
// it loads must share.
bool ownHeader(Header& own) {
    OpenFile self("/proc/self/exe");
    return self.fd() >= 0 && self.read(&own, sizeof own, 0);
}

template <typename Entry>
bool readTable(const OpenFile& file, std::uint64_t offset, std::uint16_t count, std::vector<Entry>& out) {
    out.resize(count);
    return count == 0 || file.read(out.data(), sizeof(Entry) * count, offset);
}

}  // namespace

std::string sharedLibraryFileProblem(const std::string& path) {
    OpenFile file(path);
    if (file.fd() < 0) {
        std::string why = fileReadProblem(path);
        // What is no plain file is not a file, in the same words a damaged installation uses.
        if (why.starts_with("Is ")) return path + " is not a file (" + why + ").";
        return path + " cannot be read: " + (why.empty() ? std::string(std::strerror(errno)) : why) + ".";
    }
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0) return path + " cannot be read: " + std::strerror(errno) + ".";
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size == 0) return path + " is empty.";
    const std::string notALibrary = path + " is not a shared library.";

    Header header{};
    const std::uint64_t headerBytes = std::min<std::uint64_t>(size, sizeof header);
    if (!file.read(&header, static_cast<std::size_t>(headerBytes), 0))
        return path + " cannot be read: " + std::strerror(errno) + ".";
    if (headerBytes < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return notALibrary;
    if (headerBytes < sizeof header)
        return path + " is cut short: it holds " + std::to_string(size) + " bytes, fewer than its own header.";
    Header own{};
    if (ownHeader(own) && (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
                           header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine))
        return path + " is a library for another kind of computer.";
    if (header.e_type != ET_DYN) return notALibrary;
    if ((header.e_phnum != 0 && header.e_phentsize != sizeof(ProgramHeader)) ||
        (header.e_shnum != 0 && header.e_shentsize != sizeof(SectionHeader)))
        return notALibrary;

    // Where the file's contents end by its own headers: the furthest byte any described part needs.
    std::uint64_t contentsEnd = std::max(partEnd(header.e_phoff, header.e_phnum, sizeof(ProgramHeader)),
                                         partEnd(header.e_shoff, header.e_shnum, sizeof(SectionHeader)));
    if (contentsEnd <= size) {
        std::vector<ProgramHeader> segments;
        std::vector<SectionHeader> sections;
        if (!readTable(file, header.e_phoff, header.e_phnum, segments) ||
            !readTable(file, header.e_shoff, header.e_shnum, sections))
            return path + " cannot be read: " + std::strerror(errno) + ".";
        bool loadable = false;
        for (const ProgramHeader& segment : segments) {
            loadable = loadable || segment.p_type == PT_LOAD;
            contentsEnd = std::max(contentsEnd, partEnd(segment.p_offset, 1, segment.p_filesz));
        }
        if (!loadable) return notALibrary;
        for (const SectionHeader& section : sections)
            if (section.sh_type != SHT_NOBITS && section.sh_type != SHT_NULL)
                contentsEnd = std::max(contentsEnd, partEnd(section.sh_offset, 1, section.sh_size));
    }
    if (contentsEnd > size) {
        if (contentsEnd == UINT64_MAX) return notALibrary;
        return path + " is cut short: it holds " + std::to_string(size) + " of its " + std::to_string(contentsEnd) +
               " bytes.";
    }
    return {};
}

}  // namespace zv
