#pragma once

#include "Platform/FolderChooser.h"

#include <QTimer>
#include <QVariantMap>

// The desktop portal's file chooser (org.freedesktop.portal.FileChooser on the session
// bus), asked for one folder: OpenFile with `directory`, answered by the Request's Response.
class PortalFolderChooser : public FolderChooser
{
    Q_OBJECT

public:
    explicit PortalFolderChooser(QObject* parent = nullptr);

    // Whether a portal on the session bus has a file chooser that can choose folders
    // (version 3 and later).
    static bool isPresent();

    void choose(const QString& title, const QString& current) override;

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void finish();
    void listen(const QString& path);

    QString m_requestPath;
    QTimer m_timeout;
    bool m_pending = false;
};
