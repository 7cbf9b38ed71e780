#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace zv {

namespace {

// A name for the folder that fits a local socket's name: the same folder gives the same name.
QString claimName(const std::string& dataFolder) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(dataFolder), QCryptographicHash::Sha1);
    return "Zuva4-" + QString::fromLatin1(digest.toHex().left(24));
}

// True when a running program answers on the name (and has been asked to come forward).
bool askRunningProgram(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000)) return false;
    socket.write("forward\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

DataFolderClaim::DataFolderClaim(const std::string& dataFolder, std::function<void()> comeForward)
    : comeForward_(std::move(comeForward)) {
    const QString name = claimName(dataFolder);
    if (askRunningProgram(name)) return;
    // Nobody answers: a name left by a program that did not end cleanly is taken over.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // Without the name the program still runs; it only cannot be found by a later start.
        server_ = std::move(server);
        return;
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
        while (QLocalSocket* caller = server_->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            if (comeForward_) comeForward_();
        }
    });
    server_ = std::move(server);
}

DataFolderClaim::~DataFolderClaim() = default;

}  // namespace zv
