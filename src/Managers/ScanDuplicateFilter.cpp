/*
 * Judges each sighting of a code by three records: when it was last seen, whether this session
 * took it, and whether it was saved before. offer() asks them in that order and updates the first
 * two; reset() clears only those two.
 */
#include "Managers/ScanDuplicateFilter.h"

#include "Model/Code.h"
#include "Platform/Clock.h"

ScanDuplicateFilter::ScanDuplicateFilter(qint64 pauseMs)
{
    setPauseMs(pauseMs);
}

QString ScanDuplicateFilter::key(const QString& text, QRCodeType type)
{
    // The kind first: no text can make two keys of different kinds equal.
    return QString::number(int(type)) + QLatin1Char(':') + text;
}

void ScanDuplicateFilter::ignore(const QList<std::shared_ptr<Code>>& history)
{
    for (const auto& code : history) {
        if (code && code->rawValue())
            m_history.insert(key(*code->rawValue(), code->type()));
    }
}

void ScanDuplicateFilter::ignore(const QString& text, QRCodeType type)
{
    m_history.insert(key(text, type));
}

ScanDuplicateFilter::Verdict ScanDuplicateFilter::offer(const QString& text, QRCodeType type)
{
    return offer(text, type, Clock::now().toMSecsSinceEpoch());
}

ScanDuplicateFilter::Verdict ScanDuplicateFilter::offer(const QString& text, QRCodeType type,
                                                        qint64 nowMs)
{
    const QString k = key(text, type);
    const auto last = m_lastSeen.constFind(k);
    const bool recent = last != m_lastSeen.cend() && nowMs - *last <= m_pauseMs;
    // Refreshed on every sighting, so the pause runs from the latest one: with 1500 ms, sightings
    // at 0, 1000 and 2000 make the last two StillInView.
    m_lastSeen.insert(k, nowMs);
    if (recent)
        return Verdict::StillInView;
    if (m_session.contains(k))
        return Verdict::SeenThisSession;
    // Added before the history check, so a saved code answers InHistory once and SeenThisSession
    // after later absences.
    m_session.insert(k);
    if (m_history.contains(k))
        return Verdict::InHistory;
    return Verdict::New;
}

void ScanDuplicateFilter::forget(const QString& text, QRCodeType type)
{
    m_session.remove(key(text, type));
}

void ScanDuplicateFilter::reset()
{
    m_lastSeen.clear();
    m_session.clear();
}
