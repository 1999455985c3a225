#pragma once

#include "Platform/CameraSource.h"

#include <QString>

class QMediaPlayer;

// A video file played in a loop as if it were a camera, through the same decoding path as
// any video (tests and demonstrations: GLIMMET_CAMERA=<file>). It has no torch.
class FileCameraSource : public CameraSource
{
    Q_OBJECT
public:
    explicit FileCameraSource(const QString& path, QObject* parent = nullptr);
    ~FileCameraSource() override;

    bool hasDevice() const override;
    QString description() const override { return m_path; }
    bool open(QString* error) override;
    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasTorch() const override { return false; }
    bool setTorch(bool on, QString* error) override;
    QVideoSink* videoSink() const override { return m_sink; }
    QString backendName() const override { return QStringLiteral("file"); }

    QMediaPlayer* player() const { return m_player; }

private:
    QString m_path;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink;
    bool m_running = false;
};
