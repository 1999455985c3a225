#pragma once

#include <QObject>
#include <QString>
#include <memory>

// The desktop's own way of choosing a folder, where it has one. Answers each choose() with
// exactly one of chosen, cancelled or failed.
class FolderChooser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~FolderChooser() override = default;

    // `title` names what the folder is for; `current` is where to start (may be empty).
    virtual void choose(const QString& title, const QString& current) = 0;

    // The desktop's chooser, or null where the session offers none (the caller then shows
    // its own).
    static std::unique_ptr<FolderChooser> system(QObject* parent = nullptr);

signals:
    void chosen(const QString& folder);
    void cancelled();
    void failed(const QString& why);
};
