/* Loaded into the real program by the save-time damage test (LD_PRELOAD): the moment a save begins
 * (the program's one writer makes the temporary file ".<name>.tmpXXXXXX" beside the file it saves),
 * the file it will replace is damaged as the user could damage it while the program runs. Each file
 * under ZVTEST_DAMAGE_UNDER is damaged once, the first time it is saved, in the kind ZVTEST_DAMAGE
 * names:
 *   read-only   the file's permissions become 0444 (a file of its own first: the test's homes
 *               share their files with a pristine one through hard links)
 *   unreadable  0000
 *   pipe        a named pipe in its place
 *   folder      a folder holding "inside.txt" in its place
 *   device      the null device in its place (made where the user may; else a link to /dev/null)
 * A file that is not there yet gets a pipe, a folder or a device in its place, and nothing for the
 * two kinds of permission. Each damage is written to ZVTEST_DAMAGE_LOG as a line: the kind, a tab,
 * the file, a tab and, for the permission kinds, a copy of the bytes the file held. Nothing here
 * knows which files the program saves: a save added later is met too. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

enum { kMostFiles = 512, kPathBytes = 4096 };

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char* damaged[kMostFiles];
static int damagedCount = 0;
static int copies = 0;

typedef int (*OpenFunction)(const char*, int, ...);
typedef int (*OpenAtFunction)(int, const char*, int, ...);

/* The file a temporary file of the program's writer is made for: "<folder>/.<name>.tmpXXXXXX" gives
 * "<folder>/<name>". False for any other name. */
static int savedFileOf(const char* temporary, char* target) {
    const char* slash = strrchr(temporary, '/');
    const char* name = slash ? slash + 1 : temporary;
    const size_t length = strlen(name);
    const size_t ending = strlen(".tmpXXXXXX");
    if (name[0] != '.' || length < ending + 2 || strncmp(name + length - ending, ".tmp", 4) != 0) return 0;
    const size_t folder = (size_t)(name - temporary);
    const size_t kept = length - 1 - ending;
    if (folder + kept + 1 >= kPathBytes) return 0;
    memcpy(target, temporary, folder);
    memcpy(target + folder, name + 1, kept);
    target[folder + kept] = '\0';
    return 1;
}

static int alreadyDamaged(const char* target) {
    for (int i = 0; i < damagedCount; ++i)
        if (strcmp(damaged[i], target) == 0) return 1;
    return 0;
}

static int readAll(const char* path, char** bytes, size_t* size) {
    OpenFunction realOpen = (OpenFunction)dlsym(RTLD_NEXT, "open");
    const int fd = realOpen(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    size_t capacity = 65536, used = 0;
    char* data = malloc(capacity);
    for (;;) {
        if (used == capacity) data = realloc(data, capacity *= 2);
        const ssize_t n = read(fd, data + used, capacity - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += (size_t)n;
    }
    close(fd);
    *bytes = data;
    *size = used;
    return 1;
}

static int writeAll(const char* path, const char* bytes, size_t size, mode_t mode) {
    OpenFunction realOpen = (OpenFunction)dlsym(RTLD_NEXT, "open");
    const int fd = realOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return 0;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    close(fd);
    return done == size;
}

/* Damages `target` as `kind` says; writes where the bytes it held were kept into `keptCopy` ("" for
 * none). False when there was nothing to damage. */
static int damage(const char* kind, const char* target, const char* logPath, char* keptCopy) {
    keptCopy[0] = '\0';
    struct stat info;
    const int there = lstat(target, &info) == 0;
    if (strcmp(kind, "read-only") == 0 || strcmp(kind, "unreadable") == 0) {
        if (!there || !S_ISREG(info.st_mode)) return 0;
        char* bytes = NULL;
        size_t size = 0;
        if (!readAll(target, &bytes, &size)) return 0;
        snprintf(keptCopy, kPathBytes, "%s.kept%d", logPath, ++copies);
        char own[kPathBytes];
        snprintf(own, sizeof own, "%s.own-copy", target);
        const int copied = writeAll(keptCopy, bytes, size, 0644) && writeAll(own, bytes, size, info.st_mode & 0777) &&
                           rename(own, target) == 0;
        free(bytes);
        if (!copied) return 0;
        return chmod(target, strcmp(kind, "read-only") == 0 ? 0444 : 0) == 0;
    }
    if (there && !S_ISDIR(info.st_mode)) unlink(target);
    if (strcmp(kind, "pipe") == 0) return mkfifo(target, 0644) == 0;
    if (strcmp(kind, "folder") == 0) {
        if (mkdir(target, 0755) != 0) return 0;
        char inside[kPathBytes];
        snprintf(inside, sizeof inside, "%s/inside.txt", target);
        return writeAll(inside, "kept", 4, 0644);
    }
    if (strcmp(kind, "device") == 0) {
        if (mknod(target, S_IFCHR | 0666, makedev(1, 3)) == 0) return 1;
        return symlink("/dev/null", target) == 0;
    }
    return 0;
}

static void damageBeforeSave(const char* path, int flags) {
    if ((flags & O_CREAT) == 0 || (flags & O_EXCL) == 0 || path == NULL) return;
    const char* kind = getenv("ZVTEST_DAMAGE");
    const char* under = getenv("ZVTEST_DAMAGE_UNDER");
    const char* logPath = getenv("ZVTEST_DAMAGE_LOG");
    if (!kind || !under || !logPath || strncmp(path, under, strlen(under)) != 0) return;
    char target[kPathBytes];
    if (!savedFileOf(path, target)) return;
    /* The writer's probe of whether a folder takes files is no save. */
    const char* name = strrchr(target, '/');
    if (name && strcmp(name, "/write-test") == 0) return;
    pthread_mutex_lock(&lock);
    if (!alreadyDamaged(target) && damagedCount < kMostFiles) {
        damaged[damagedCount++] = strdup(target);
        char keptCopy[kPathBytes];
        if (damage(kind, target, logPath, keptCopy)) {
            FILE* log = fopen(logPath, "a");
            if (log) {
                fprintf(log, "%s\t%s\t%s\n", kind, target, keptCopy);
                fclose(log);
            }
        }
    }
    pthread_mutex_unlock(&lock);
}

static mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0; }

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    damageBeforeSave(path, flags);
    return ((OpenFunction)dlsym(RTLD_NEXT, "open"))(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    damageBeforeSave(path, flags);
    return ((OpenFunction)dlsym(RTLD_NEXT, "open64"))(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (path[0] == '/') damageBeforeSave(path, flags);
    return ((OpenAtFunction)dlsym(RTLD_NEXT, "openat"))(folder, path, flags, mode);
}
