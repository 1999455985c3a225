#pragma once

#include <QString>
#include <memory>

// Keeps the session from going idle (the screen from blanking or locking) while something is
// being looked at rather than touched, such as a code shown to a scanner.
class IdleInhibitor
{
public:
    virtual ~IdleInhibitor() = default;

    // Asks the session to stay awake; false when no service took the request.
    virtual bool inhibit(const QString& reason) = 0;
    // Gives the request back; does nothing when none is held.
    virtual void release() = 0;
    virtual bool isInhibiting() const = 0;

    // The session's inhibitor: the desktop portal's, else the screen saver's.
    static std::unique_ptr<IdleInhibitor> session();
};
