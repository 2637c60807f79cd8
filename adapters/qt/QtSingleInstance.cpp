#include "adapters/qt/QtSingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace varnel {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr int kMessageTimeoutMs = 2000;

// True when the peer of a connected local socket runs as this user.
bool PeerIsThisUser(const QLocalSocket* socket) {
    ucred cred{};
    socklen_t len = sizeof cred;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

}  // namespace

QtSingleInstance::QtSingleInstance(QString folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {}

QtSingleInstance::~QtSingleInstance() = default;

QString QtSingleInstance::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/varnelcd");
}

QString QtSingleInstance::SocketPath() const { return folder_ + QStringLiteral("/instance.sock"); }

bool QtSingleInstance::IsRunningInstance() const { return lock_ && lock_->isLocked(); }

// The folder must be ours alone: a real folder (no link), owned by this user,
// entered by no one else.
bool QtSingleInstance::PrepareFolder() {
    const QByteArray path = QFile::encodeName(folder_);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) return false;
    return true;
}

bool QtSingleInstance::OtherInstanceRunning() {
    if (IsRunningInstance()) return false;
    if (!PrepareFolder()) {
        qWarning("Cannot use %s to find a running copy of the program", qPrintable(folder_));
        return false;
    }
    lock_ = std::make_unique<QLockFile>(folder_ + QStringLiteral("/instance.lock"));
    // Never stale by age: only a lock whose process has gone is taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return true;
    }
    // This process is the running instance: listen for later starts. A socket
    // left by a crashed run is removed first (we hold the lock).
    QLocalServer::removeServer(SocketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &QtSingleInstance::OnConnection);
    if (!server_->listen(SocketPath())) {
        qWarning("Cannot listen on %s: %s", qPrintable(SocketPath()), qPrintable(server_->errorString()));
    }
    return false;
}

void QtSingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnMessage(socket); });
        // A peer that says nothing is dropped.
        QTimer::singleShot(kMessageTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) OnMessage(socket);
    }
}

void QtSingleInstance::OnMessage(QLocalSocket* socket) {
    const qsizetype expected = sizeof kActivate - 1;
    if (socket->bytesAvailable() < expected) {
        if (socket->bytesAvailable() > 0 && !QByteArray(kActivate).startsWith(socket->peek(expected))) socket->abort();
        return;
    }
    const QByteArray message = socket->read(expected);
    socket->disconnectFromServer();
    if (message == kActivate) emit activationRequested();
}

void QtSingleInstance::ActivateOtherInstance() {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kMessageTimeoutMs)) return;
    socket.write(kActivate);
    socket.waitForBytesWritten(kMessageTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kMessageTimeoutMs);
}

}  // namespace varnel
