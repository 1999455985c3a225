#include "Kit/Animation/SpringCurve.h"

#include <algorithm>
#include <cmath>

SpringCurve::SpringCurve(double duration, double dampingRatio, double initialVelocity)
    : m_zeta(std::max(0.05, dampingRatio))
    , m_velocity(initialVelocity * std::max(0.0, duration))
{
    // Choose the stiffness so that the slowest decaying part of the motion is down to
    // 1/1000 of the distance at the end.
    const double settle = std::log(1000.0);
    if (m_zeta < 1.0)
        m_omega = settle / m_zeta;
    else if (m_zeta == 1.0)
        m_omega = 9.233; // (1 + w) e^-w = 0.001
    else
        m_omega = (settle + 0.6) / (m_zeta - std::sqrt(m_zeta * m_zeta - 1.0));
}

qreal SpringCurve::valueAt(qreal progress) const
{
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    const double t = progress;
    const double w = m_omega;
    const double z = m_zeta;
    const double v = m_velocity;
    // Displacement from the target u = x - 1 with u(0) = -1, u'(0) = v.
    double u;
    if (z < 1.0) {
        const double wd = w * std::sqrt(1.0 - z * z);
        const double a = -1.0;
        const double b = (v + z * w * a) / wd;
        u = std::exp(-z * w * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    } else if (z == 1.0) {
        u = (-1.0 + (v - w) * t) * std::exp(-w * t);
    } else {
        const double root = w * std::sqrt(z * z - 1.0);
        const double r1 = -z * w + root;
        const double r2 = -z * w - root;
        // c1 + c2 = -1, r1 c1 + r2 c2 = v
        const double c1 = (v + r2) / (r1 - r2);
        const double c2 = -1.0 - c1;
        u = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1.0 + u;
}
