#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zv {

namespace {

// Hidden, so that no list of the folder's files offers it; it stays when the program ends, as
// removing a lock file another start may just have opened would let two programs in.
constexpr const char* kLockFileName = ".zuva4.lock";

// The lock is held on a file in the data folder itself, so every path that leads to the folder
// (a linked home, another temporary folder) meets the same lock. A folder that cannot be written
// still has the file an earlier run made; without it the folder itself is locked.
int openFolderLock(const std::string& dataFolder) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    const std::string path = (std::filesystem::path(dataFolder) / kLockFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) fd = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// A name for the folder that fits a local socket's name. It comes from the folder's identity on
// disk, so every path to the folder gives the same name, and lives outside the file system, so the
// temporary folder in use does not matter and nothing is left behind.
QString claimName(const std::string& dataFolder) {
    struct stat folder {};
    QByteArray identity = QByteArray::fromStdString(dataFolder);
    if (::stat(dataFolder.c_str(), &folder) == 0)
        identity = QByteArray::number(static_cast<qulonglong>(folder.st_dev)) + ":" +
                   QByteArray::number(static_cast<qulonglong>(folder.st_ino));
    identity += ":" + QByteArray::number(static_cast<qulonglong>(::getuid()));
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha1);
    return "Zuva4-" + QString::fromLatin1(digest.toHex().left(24));
}

// Asks the program that holds the folder to come forward; it may not be listening (yet).
void askRunningProgram(const QString& name) {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000)) return;
    socket.write("forward\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

}  // namespace

DataFolderClaim::DataFolderClaim(const std::string& dataFolder, std::function<void()> comeForward)
    : comeForward_(std::move(comeForward)) {
    lockFd_ = openFolderLock(dataFolder);
    const QString name = claimName(dataFolder);
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        if (heldElsewhere) {
            askRunningProgram(name);
            return;
        }
    }
    // Where no lock can be had at all, the program still runs, as it would alone.
    held_ = true;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    // Without the name the program still runs; it only cannot be brought forward by a later start.
    if (!server->listen(name)) return;
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
        while (QLocalSocket* caller = server_->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            if (comeForward_) comeForward_();
        }
    });
    server_ = std::move(server);
}

DataFolderClaim::~DataFolderClaim() {
    server_.reset();
    if (lockFd_ >= 0) ::close(lockFd_);
}

}  // namespace zv
