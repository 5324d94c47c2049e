#include "engine/amp/ValveOperatingPoint.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double supplyVolts = 300.0;
constexpr double amplificationFactor = 100.0;
constexpr double kneeVolts = 0.15;
constexpr double perveance = 6.5e-4;
constexpr double plateKneeVolts = 25.0;
constexpr int bisectionSteps = 48;

// Cathode current the valve draws at this plate voltage; the soft-plus keeps the
// law smooth through cut-off, the last factor starves it at low plate voltage.
double triodeCurrent (double gridVolts, double plateVolts, double cathodeVolts) noexcept
{
    const double vpk = std::max (plateVolts - cathodeVolts, 0.0);
    const double t = std::clamp ((gridVolts - cathodeVolts + vpk / amplificationFactor) / kneeVolts, -80.0, 80.0);
    const double drive = kneeVolts * std::log1p (std::exp (t));
    return perveance * drive * std::sqrt (drive) * (1.0 - std::exp (-vpk / plateKneeVolts));
}
} // namespace

double solveValveOperatingPoint (double gridVolts, double plateLoadOhms, double cathodeOhms,
                                 double fixedCathodeVolts, bool cathodeBypassed) noexcept
{
    double low = 0.0, high = supplyVolts;
    for (int i = 0; i < bisectionSteps; ++i)
    {
        const double mid = 0.5 * (low + high);
        const double loadCurrent = (supplyVolts - mid) / plateLoadOhms;
        const double cathodeVolts = cathodeBypassed ? fixedCathodeVolts : loadCurrent * cathodeOhms;
        // The load line supplies more than the valve takes: the true plate voltage is higher.
        if (loadCurrent - triodeCurrent (gridVolts, mid, cathodeVolts) > 0.0)
            low = mid;
        else
            high = mid;
    }
    return 0.5 * (low + high);
}
