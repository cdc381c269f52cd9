#pragma once
// Prayer times of one Persian month and day at one place.
//
// Plain arithmetic on doubles, written step for step as the class has always
// computed it (truncated to the second, so it is built without contraction
// into fused multiply-add and without fast-math). Every arithmetic step is
// checked: an invalid operation, a division by zero or an overflow stops the
// computation at the event being computed.
#include <array>
#include <cstdint>
#include <string>

namespace revoduzu {

// What stopped a computation; the numbers are the run-time error codes the
// class has always reported.
enum class FpFault : int {
    None = 0,
    InvalidOperation = 5, // square root of a negative number, not-a-number
    Overflow = 6,
    DivisionByZero = 11,
};

// The five outputs in the order they are computed and stored.
enum Event { Sobh = 0, Tolo, Zohr, Gorob, Magreb, EventCount };

struct AzanResult {
    std::array<std::string, EventCount> times; // "hh:mm:ss"; only the first `computed` are set
    int computed = 0;                          // how many outputs, from Sobh on, were computed
    FpFault fault = FpFault::None;             // why the next one could not be
    bool ok() const { return fault == FpFault::None; }
};

// Dawn, sunrise, noon, sunset and maghrib for month `borj` (1..12) and day
// `roz` at `longitude` (east positive) and `latitude` (north positive), on the
// clock of UTC+3:30 with one hour added in months 1 to 6.
AzanResult tainAzan(double borj, double roz, double longitude, double latitude);

// "hh:mm:ss" of a clock hour, truncated to the whole second; the hours field
// is not limited (24 or more is written as it is). Fails on overflow.
bool formatTime(double hours, std::string* out);

// The library's own arcsine and arccosine in degrees (they use 1.01 under the
// root, so they differ slightly from the true functions).
double arcSinDeg(double x);
double arcCosDeg(double x);

} // namespace revoduzu
