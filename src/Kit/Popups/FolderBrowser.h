#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Label;
class QFileSystemModel;
class QListView;
class QPushButton;

// Chooses a folder inside the window where the desktop offers no file chooser of its own:
// the folder shown, the folders in it (Return or a double click opens one), a way up and a
// button that takes the folder shown.
class FolderBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit FolderBrowser(const QString& start, QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    void openFolder(const QString& path);
    QListView* list() const { return m_list; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* chooseButton() const { return m_choose; }
    QFileSystemModel* model() const { return m_model; }

signals:
    void chosen(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString m_folder;
    QFileSystemModel* m_model;
    Label* m_path;
    QListView* m_list;
    QPushButton* m_up;
    QPushButton* m_choose;
};
