#pragma once

// Plate voltage of a common-cathode triode on a 300 V supply, found by bisection on
// the load line against the triode's current law. With cathodeBypassed the cathode
// sits at fixedCathodeVolts (the bypass capacitor holds it); otherwise the cathode
// resistor follows the plate current (self-bias and degeneration).
double solveValveOperatingPoint (double gridVolts, double plateLoadOhms, double cathodeOhms,
                                 double fixedCathodeVolts, bool cathodeBypassed) noexcept;
