#pragma once

#include <QtGlobal>

// The progress curve of a damped spring that moves from 0 to 1 within `duration`: the
// solution of x'' = -w^2 (x - 1) - 2 zeta w x' with x(0) = 0 and x'(0) = the initial
// velocity. `initialVelocity` is in distances per second (1 = the whole distance in one
// second); a damping ratio below 1 overshoots and oscillates, 1 settles fastest without
// overshoot, above 1 creeps in. The stiffness is chosen so that the motion has settled
// (within 0.1 % of the distance) at the end of the duration.
class SpringCurve
{
public:
    SpringCurve(double duration, double dampingRatio, double initialVelocity);

    // Position at `progress` (0 to 1 of the duration); exactly 1 at the end.
    qreal valueAt(qreal progress) const;

    double dampingRatio() const { return m_zeta; }
    // Angular frequency in radians per unit of progress.
    double naturalFrequency() const { return m_omega; }

private:
    double m_zeta;
    double m_omega;
    double m_velocity; // per unit of progress
};
