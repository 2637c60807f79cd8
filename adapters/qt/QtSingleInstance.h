#pragma once
// The one running instance per user, over a lock file and a local socket in a
// folder only the user can enter ($XDG_RUNTIME_DIR/varnelcd, mode 0700).
//
// The first instance holds the lock and listens on the socket. A later start
// finds the lock held, connects and sends the one message "activate"; the
// first instance then emits activationRequested(). Anything else on the
// socket, or a peer that is not the same user, is ignored.
#include <QObject>
#include <QString>
#include <memory>

#include "ports/Instance.h"

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace varnel {

class QtSingleInstance : public QObject, public SingleInstance {
    Q_OBJECT
public:
    // `folder`: where the lock and the socket live; empty for the user's
    // runtime folder.
    explicit QtSingleInstance(QString folder = {}, QObject* parent = nullptr);
    ~QtSingleInstance() override;

    bool OtherInstanceRunning() override;
    void ActivateOtherInstance() override;

    // True while this process is the running instance.
    bool IsRunningInstance() const;
    QString SocketPath() const;
    static QString DefaultFolder();

signals:
    void activationRequested();

private:
    bool PrepareFolder();
    void OnConnection();
    void OnMessage(QLocalSocket* socket);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace varnel
