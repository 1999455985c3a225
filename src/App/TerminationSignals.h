#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal, a closed terminal)
// end Glimmet the way quitting does: the event loop ends, and the window's place and any
// pending change are saved. A handler may do almost nothing, so it only writes a byte to a
// socket pair whose other end the event loop watches.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    // On the interface thread, once per signal received.
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
