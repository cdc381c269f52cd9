/*
 * Computes the five times of one day from two helpers. sunPosition gives the clock hour of the
 * sun's meridian transit and its declination for a given hour. hourAngle turns a zenith angle into
 * hours from that transit. Every arithmetic step runs through the checked helpers, which throw
 * Fault on a not-a-number, infinite or divide-by-zero result; tainAzan catches it and records how
 * many times were stored before it. The exported formatTime, arcSinDeg and arcCosDeg catch the
 * same Fault and report it as false or NaN instead.
 */
#include "libs/prayer/prayer_times.h"

#include <cmath>
#include <limits>

namespace revoduzu {

namespace {

// The value of pi the computation has always used.
constexpr double Pi = 3.14159265358979;

// Thrown by the checked helpers and caught only inside this file, so no Fault leaves the public
// functions.
struct Fault {
    FpFault kind;
};

// Every arithmetic step goes through these, so that a step that would give an
// infinite or undefined value stops the computation instead.
double checked(double r)
{
    // NaN is tested before infinity, so an undefined result is reported as InvalidOperation even
    // where an infinity produced it.
    if (std::isnan(r))
        throw Fault{FpFault::InvalidOperation};
    if (std::isinf(r))
        throw Fault{FpFault::Overflow};
    return r;
}
double add(double a, double b) { return checked(a + b); }
double sub(double a, double b) { return checked(a - b); }
double mul(double a, double b) { return checked(a * b); }
double div(double a, double b)
{
    // A zero divisor is caught before dividing: 0/0 and NaN/0 count as InvalidOperation, any other
    // numerator as DivisionByZero, e.g. div(5, 0) throws DivisionByZero.
    if (b == 0.0)
        throw Fault{a == 0.0 || std::isnan(a) ? FpFault::InvalidOperation : FpFault::DivisionByZero};
    return checked(a / b);
}
double sqr(double x)
{
    // Written as !(x >= 0) so that a NaN argument fails here as well as a negative one.
    if (!(x >= 0.0))
        throw Fault{FpFault::InvalidOperation};
    return checked(std::sqrt(x));
}
double atn(double x) { return checked(std::atan(checked(x))); }
double sine(double x) { return checked(std::sin(checked(x))); }
double cosine(double x) { return checked(std::cos(checked(x))); }
double tangent(double x) { return checked(std::tan(checked(x))); }

// floor(x) as a 32-bit integer.
std::int32_t intPart(double x)
{
    const double f = std::floor(checked(x));
    // The floored value is range-checked before the cast, e.g. 3e9 exceeds the int32 maximum and
    // throws Overflow instead of converting out of range.
    if (f < double(std::numeric_limits<std::int32_t>::min()) || f > double(std::numeric_limits<std::int32_t>::max()))
        throw Fault{FpFault::Overflow};
    return std::int32_t(f);
}

double sinDeg(double x) { return sine(mul(x, div(Pi, 180))); }
double cosDeg(double x) { return cosine(mul(x, div(Pi, 180))); }
double tanDeg(double x) { return tangent(mul(x, div(Pi, 180))); }
double atnDeg(double x) { return div(mul(atn(x), 180), Pi); }

double arcSin(double x) { return atn(div(x, sqr(sub(1.01, mul(x, x))))); }
// The arctangent form plus pi/2 (2 * atn(1)); the square root throws InvalidOperation once x*x
// exceeds 1.01.
double arcCos(double x) { return add(atn(div(-x, sqr(sub(1.01, mul(x, x))))), mul(2, atn(1))); }
double arcSinDegChecked(double x) { return div(mul(arcSin(x), 180), Pi); }
double arcCosDegChecked(double x) { return div(mul(arcCos(x), 180), Pi); }

double atan2Of(double x, double y)
{
    // Takes the x (cosine) term first and returns radians from -pi to pi, e.g. x = -1, y = 1 gives
    // pi - atn(1), about 2.356.
    if (x > 0)
        return y == 0 ? 0.0 : atn(div(y, x));
    if (x < 0) {
        if (y == 0)
            return Pi;
        const double a = sub(Pi, atn(div(std::fabs(y), std::fabs(x))));
        return y > 0 ? a : -a;
    }
    if (y > 0)
        return div(Pi, 2);
    if (y < 0)
        return -div(Pi, 2);
    return 0.0; // never reached by the only caller
}

// Remainder based on floor, e.g. fMod(-1.5, 24) = -1.5 - (-1)*24 = 22.5; fMod(n, 1) is the
// fraction of the day.
double fMod(double a, double b) { return sub(a, mul(std::floor(div(a, b)), b)); }

double positiveMod(double a, double m)
{
    double r = fMod(a, m);
    // Adds m once more if rounding leaves the remainder below zero, so callers never get a
    // negative hour.
    if (r < 0)
        r = add(r, m);
    return r;
}

struct SunPos {
    double transit;     // clock hour of the meridian transit
    double declination; // degrees
};

SunPos sunPosition(double borj, double roz, double h, double longitude)
{
    // Day number: months 1-6 have 31 days, 7-12 have 30; 1 Farvardin 0:00 is n = 1.
    const double d = borj < 7 ? add(mul(sub(borj, 1), 31), roz) : add(add(mul(sub(borj, 1), 30), 6), roz);
    // The hour is added as a fraction of a day. For example, borj 8, roz 10 gives d = 7*30 + 6 +
    // 10 = 226, and at h = 6 n = 226.25. The +6 makes month 7 day 1 (187) follow month 6 day 31
    // (186).
    const double n = add(d, div(h, 24));
    // Mean anomaly and mean longitude.
    const double M = add(mul(0.98560026, n), 74.2023);
    const double L = sub(mul(0.98564735, n), 2.75043);
    // Local sidereal time in hours (not reduced).
    const double S = add(add(add(mul(0.065709824, intPart(n)), 8.3162159), mul(24.06570984, fMod(n, 1))), div(longitude, 15));
    // Node, obliquity, eccentricity.
    const double omega = sub(4.85131, mul(0.052954, n));
    const double eps = add(23.4384717, mul(0.00256, cosDeg(omega)));
    const double e = 0.0167065;
    const double eDeg = mul(div(180, Pi), e);
    // Kepler's equation, four iterations.
    double E = M;
    // Newton steps on Kepler's equation with the anomaly in degrees, hence eDeg beside e; the
    // count is fixed at four, not ended on convergence.
    for (int i = 0; i < 4; ++i)
        E = sub(E, div(sub(sub(E, mul(eDeg, sinDeg(E))), M), sub(1, mul(e, cosDeg(E)))));
    // True anomaly and apparent longitude.
    const double nu = mul(2, atnDeg(mul(sqr(div(add(1, e), sub(1, e))), tanDeg(div(E, 2)))));
    const double lambda = sub(sub(sub(add(nu, L), M), 0.00569), mul(0.00479, sinDeg(omega)));
    // Declination, right ascension, transit.
    const double delta = arcSinDegChecked(mul(sinDeg(eps), sinDeg(lambda)));
    const double alpha = mul(div(180, Pi), atan2Of(cosDeg(lambda), mul(cosDeg(eps), sinDeg(lambda))));
    // Shifts h by the difference between sidereal time and right ascension in hours, then wraps
    // into 0 to 24.
    const double transit = positiveMod(sub(h, sub(S, div(alpha, 15))), 24);
    return {transit, delta};
}

double hourAngle(double z, double delta, double phi)
{
    // Hours from transit at which the sun stands at zenith z: arccos of (cos z - sin δ sin φ)/(cos
    // δ cos φ) in degrees, divided by 15 degrees per hour; for a zenith the sun never reaches the
    // argument grows too large and arcCos throws.
    return div(arcCosDegChecked(div(div(sub(cosDeg(z), mul(sinDeg(delta), sinDeg(phi))), cosDeg(delta)), cosDeg(phi))), 15);
}

std::string formatChecked(double t)
{
    // Example: t = 13.5 gives s = 48600, hh = 13, mm = (48600 - 46800)/60 = 30 and ss = 0, so
    // "13:30:00"; the part below one second is dropped by the floor.
    const std::int32_t s = intPart(mul(t, 3600));
    const std::int32_t hh = intPart(div(s, 3600));
    const std::int32_t mm = intPart(div(double(s) - 3600.0 * hh, 60));
    const std::int64_t ss = std::int64_t(s) - 3600LL * hh - 60LL * mm;
    // Pads 0 to 9 to two digits; other values are written as they are.
    auto two = [](std::int64_t v) { return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v); };
    return two(hh) + ":" + two(mm) + ":" + two(ss);
}

struct HourAngleEvent {
    Event event;
    double firstGuess;
    double zenith;
    int sign; // -1 before the transit, +1 after it
};

} // namespace

bool formatTime(double hours, std::string* out)
{
    try {
        *out = formatChecked(hours);
        return true;
    } catch (const Fault&) {
        return false;
    }
}

double arcSinDeg(double x)
{
    try {
        return arcSinDegChecked(x);
    } catch (const Fault&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

double arcCosDeg(double x)
{
    try {
        return arcCosDegChecked(x);
    } catch (const Fault&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

AzanResult tainAzan(double borj, double roz, double longitude, double latitude)
{
    AzanResult r;
    // Months 1 to 6 take the extra hour, applied to the final pass of each event and to noon.
    const bool summer = borj <= 6; // one hour added for months 1 to 6
    // Works in two passes. The sun's position at the event's firstGuess hour gives a first time,
    // transit minus or plus H, and the position recomputed at that time gives the final one. Only
    // the second pass adds the summer hour. sign picks minus for the morning events and plus for
    // the evening ones.
    auto withHourAngle = [&](const HourAngleEvent& ev) {
        SunPos p = sunPosition(borj, roz, ev.firstGuess, longitude);
        double H = hourAngle(ev.zenith, p.declination, latitude);
        double t = positiveMod(ev.sign < 0 ? sub(p.transit, H) : add(p.transit, H), 24);
        p = sunPosition(borj, roz, t, longitude);
        H = hourAngle(ev.zenith, p.declination, latitude);
        if (summer)
            t = positiveMod(ev.sign < 0 ? sub(add(p.transit, 1), H) : add(add(p.transit, 1), H), 24);
        else
            t = positiveMod(ev.sign < 0 ? sub(p.transit, H) : add(p.transit, H), 24);
        return formatChecked(t);
    };
    // Transit from the position at 12:00, then again at that transit hour; the summer hour is
    // added without wrapping, so the hour field can reach 24 or more.
    auto noon = [&]() {
        const double t1 = sunPosition(borj, roz, 12.0, longitude).transit;
        double t = sunPosition(borj, roz, t1, longitude).transit;
        if (summer)
            t = add(t, 1);
        return formatChecked(t);
    };

    // Events run in output order and computed is raised after each store, so after a Fault only
    // the first computed entries hold times and the rest stay empty.
    try {
        r.times[Sobh] = withHourAngle({Sobh, 4.0, 108, -1});
        r.computed = 1;
        r.times[Tolo] = withHourAngle({Tolo, 6.0, 90.833, -1});
        r.computed = 2;
        r.times[Zohr] = noon();
        r.computed = 3;
        r.times[Gorob] = withHourAngle({Gorob, 18.0, 90.833, +1});
        r.computed = 4;
        r.times[Magreb] = withHourAngle({Magreb, 18.5, 94.3, +1});
        r.computed = 5;
    } catch (const Fault& f) {
        r.fault = f.kind;
    }
    return r;
}

} // namespace revoduzu
