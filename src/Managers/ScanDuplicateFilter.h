#pragma once

#include "Model/QRCodeType.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class Code;

// Decides which codes of a scanning session are new. A code (its text and kind) counts once
// per session; with `ignoreHistory` the codes already saved count as seen too. A code that
// stays in view is not read again, nor one that leaves and comes back within the pause. The
// continuous scanner and `glimmet scan` ask the same questions here.
class ScanDuplicateFilter
{
public:
    static constexpr qint64 defaultPauseMs = 1500;

    enum class Verdict
    {
        New,             // read it
        StillInView,     // seen again within the pause since it was last seen
        SeenThisSession, // already read in this session
        InHistory,       // saved before, and the history is ignored
    };

    explicit ScanDuplicateFilter(qint64 pauseMs = defaultPauseMs);

    qint64 pauseMs() const { return m_pauseMs; }
    void setPauseMs(qint64 pauseMs) { m_pauseMs = pauseMs < 0 ? 0 : pauseMs; }

    // The codes already saved, to be ignored from now on.
    void ignore(const QList<std::shared_ptr<Code>>& history);
    void ignore(const QString& text, QRCodeType type);

    // A code seen at `nowMs` (any steady count of milliseconds: a frame's time in a video,
    // the clock's time for a camera).
    Verdict offer(const QString& text, QRCodeType type, qint64 nowMs);
    // The same at the clock's time.
    Verdict offer(const QString& text, QRCodeType type);

    // Takes back a New verdict (the code could not be kept): it is new again once it has
    // been out of view for the pause.
    void forget(const QString& text, QRCodeType type);

    // A new session: nothing seen yet (the ignored history stays).
    void reset();

private:
    static QString key(const QString& text, QRCodeType type);

    qint64 m_pauseMs;
    QHash<QString, qint64> m_lastSeen;
    QSet<QString> m_session;
    QSet<QString> m_history;
};
