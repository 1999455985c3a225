#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;

// One Glimmet window per user and data folder. The first start listens on a local socket in
// the runtime folder (readable by the user alone); a later start hands its request (show the
// window, or scan an image) to the first one and ends. A socket left behind by a first start
// that crashed is removed, and the later start becomes the first.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's name for this user and data folder (a full path in the runtime folder).
    static QString serverName();

    // Hands `imagePath` (empty: only show the window) to a running first start. True when
    // that start took it: this process has nothing more to do.
    static bool forward(const QString& imagePath, int timeoutMs = 3000);

    // Becomes the first start: forwards to a running one if there is one (returns false),
    // otherwise listens (returns true). Serialised with a lock file, so two starts at the
    // same moment cannot both listen.
    bool claim(const QString& imagePath);
    bool isListening() const;

signals:
    // A later start asked for the window (imagePath empty) or for an image to be scanned.
    void requested(const QString& imagePath);

private:
    void onNewConnection();

    QPointer<QLocalServer> m_server;
};
