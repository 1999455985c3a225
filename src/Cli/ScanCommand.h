#pragma once

#include "Cli/Command.h"
#include "Managers/ScanDuplicateFilter.h"

#include <QCommandLineOption>
#include <memory>

class CameraSource;
class ManagedObjectContext;

// scan [--continuous] [--json] [--camera NAME] [--video FILE] [--save]: reads codes from a
// camera or a video file and prints each new one, as text or as `decode --json` objects, one
// a line. Without --continuous it ends after the first code; with it at the end of the video
// or on SIGINT/SIGTERM, reading each code once as the continuous scanner does.
class ScanCommand : public Command
{
public:
    ScanCommand();
    ~ScanCommand() override;

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    // Every frame of the file, in order.
    int scanVideo(const QString& path);
    // Frames as the camera gives them, until the first code, a signal or a failure.
    int scanCamera(std::unique_ptr<CameraSource> camera);
    // A code seen at `timeMs`: printed (and saved) when new. Gives false when the scan must
    // end (the first code without --continuous, or a code that could not be saved).
    bool take(const CodeReader::FoundCode& found, qint64 timeMs);
    int finish() const;

    const QCommandLineOption m_continuous;
    const QCommandLineOption m_json;
    const QCommandLineOption m_camera;
    const QCommandLineOption m_video;
    const QCommandLineOption m_save;

    bool m_isContinuous = false;
    bool m_printJson = false;
    ManagedObjectContext* m_history = nullptr; // set with --save
    ScanDuplicateFilter m_filter;
    int m_read = 0;
    int m_failure = Success; // set when the scan ended on a failure already reported
};
