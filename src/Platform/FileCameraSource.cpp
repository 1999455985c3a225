/*
 * Plays a video file in an endless loop into a video sink, behind the camera interface. The player
 * is made by the first successful open(), while start() and stop() record the wanted state even
 * without one, so start() and open() may come in either order.
 */
#include "Platform/FileCameraSource.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoSink>

FileCameraSource::FileCameraSource(const QString& path, QObject* parent)
    : CameraSource(parent)
    , m_path(path)
    , m_sink(new QVideoSink(this))
{}

FileCameraSource::~FileCameraSource()
{
    // The sink still exists here; QObject deletes both children after this body.
    if (m_player)
        m_player->stop();
}

bool FileCameraSource::hasDevice() const
{
    return QFileInfo(m_path).isFile();
}

bool FileCameraSource::open(QString* error)
{
    if (m_player)
        return true;
    const QFileInfo info(m_path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = tr("Cannot read the video file %1").arg(m_path);
        return false;
    }
    m_player = new QMediaPlayer(this);
    // A readable file may still fail to decode; that arrives here, possibly after open() has
    // returned true.
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) { emit errorOccurred(message); });
    m_player->setVideoSink(m_sink);
    m_player->setLoops(QMediaPlayer::Infinite);
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    // A session started before the file was opened plays now.
    if (m_running)
        m_player->play();
    return true;
}

void FileCameraSource::start()
{
    m_running = true;
    if (m_player)
        m_player->play();
}

void FileCameraSource::stop()
{
    // Paused, not rewound: like a camera, the scene goes on where it was when scanning
    // resumes.
    m_running = false;
    if (m_player)
        m_player->pause();
}

bool FileCameraSource::isRunning() const
{
    // start() before open() leaves this false until the player exists.
    return m_running && m_player;
}

bool FileCameraSource::setTorch(bool, QString* error)
{
    if (error)
        *error = tr("a video file has no light");
    return false;
}
