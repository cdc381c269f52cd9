/*
 * Tests the revoduzu prayer-time calculation. tainAzan takes borj, roz, longitude and latitude,
 * and returns five clock texts, a count of those computed and a floating-point fault. formatTime
 * turns hours into HH:MM:SS, and arcCosDeg and arcSinDeg are checked on their own. The PrayerClass
 * fixture registers the library under a temporary registry and calls Tain_Azan through the
 * _Rozudo_Revoduzu interface and by dispatch id. It checks which output texts are replaced on
 * success and on failure.
 */
#include "libs/prayer/Revoduzu.h"
#include "libs/prayer/prayer_times.h"
#include "platform/com/client.h"
#include "platform/com/dispatch.h"
#include "support/temp_dir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat::com;

namespace {

// One reference day: borj and roz as passed to tainAzan, the place, and the five expected texts in
// output order.
struct Row {
    double borj, roz, lon, lat;
    std::array<const char*, 5> times;
};

// Reference days: Tehran at the start, end of the summer months and start of
// autumn, Mashhad in winter, a place west of Greenwich (noon not wrapped), and a
// high latitude that still has all five events.
const Row Reference[] = {
    {1, 1, 51.4, 35.7, {"05:42:24", "07:07:15", "13:11:39", "19:16:37", "19:33:38"}},
    {6, 31, 51.4, 35.7, {"05:26:58", "06:52:01", "12:57:12", "19:01:49", "19:18:48"}},
    {7, 1, 51.4, 35.7, {"04:27:49", "05:52:47", "11:56:51", "18:00:22", "18:17:21"}},
    {10, 1, 59.6, 36.3, {"05:06:52", "06:38:42", "11:30:03", "16:21:24", "16:40:40"}},
    {1, 1, -120, 35.7, {"17:07:17", "18:32:11", "24:37:07", "06:41:47", "06:58:48"}},
    {3, 31, 51.4, 48, {"01:55:35", "05:06:04", "13:06:07", "21:06:09", "21:33:01"}},
};

} // namespace

TEST(PrayerTimes, ReferenceDaysToTheSecond)
{
    for (const Row& r : Reference) {
        // Times are compared as exact texts, so a one-second change in the calculation fails the
        // row.
        const auto res = revoduzu::tainAzan(r.borj, r.roz, r.lon, r.lat);
        ASSERT_TRUE(res.ok()) << r.borj << "/" << r.roz;
        EXPECT_EQ(res.computed, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(res.times[i], r.times[i]) << r.borj << "/" << r.roz << " at " << r.lon << "," << r.lat << " event " << i;
    }
}

TEST(PrayerTimes, FormatTruncatesToTheSecondAndDoesNotLimitHours)
{
    // formatTime truncates: 5.99999 hours is 21599.964 s, shown as 05:59:59, and 24.62 hours is
    // 88632 s, shown as 24:37:12 without wrapping.
    const std::pair<double, const char*> cases[] = {
        {5.99999, "05:59:59"}, {9.5, "09:30:00"}, {0, "00:00:00"}, {23.999999, "23:59:59"}, {24.62, "24:37:12"}};
    for (const auto& [h, text] : cases) {
        std::string s;
        ASSERT_TRUE(revoduzu::formatTime(h, &s));
        EXPECT_EQ(s, text) << h;
    }
    std::string s = "kept";
    // 1e12 hours exceeds a 32-bit count of seconds and NaN has no value; both fail and leave s as
    // it was.
    EXPECT_FALSE(revoduzu::formatTime(1e12, &s)); // beyond a 32-bit count of seconds
    EXPECT_FALSE(revoduzu::formatTime(std::numeric_limits<double>::quiet_NaN(), &s));
    EXPECT_EQ(s, "kept");
}

TEST(PrayerTimes, ArcFunctionsUseTheWiderRoot)
{
    // These are not plain arcsin and arccos: arcCosDeg(0.5) is 60.164 rather than 60, yet each
    // pair still sums to 90.
    EXPECT_NEAR(revoduzu::arcCosDeg(0.5), 60.164, 0.001);
    EXPECT_NEAR(revoduzu::arcSinDeg(0.5), 29.836, 0.001);
    EXPECT_NEAR(revoduzu::arcCosDeg(1), 5.711, 0.001);
    EXPECT_NEAR(revoduzu::arcSinDeg(1), 84.289, 0.001);
    // An input a little above 1 still gives a value, while 1.006 gives NaN.
    EXPECT_NEAR(revoduzu::arcCosDeg(1.004), 2.54, 0.01); // between 1 and the root of 1.01: still a value
    EXPECT_TRUE(std::isnan(revoduzu::arcCosDeg(1.006)));
}

TEST(PrayerTimes, FailuresStopAtTheEventAndNeverGiveATime)
{
    struct Fail {
        double borj, roz, lon, lat;
        int computed;
    } cases[] = {
        {3, 31, 51.4, 49, 0},  // midsummer night too light for dawn
        {10, 1, 51.4, 70, 1},  // polar night: dawn exists, the sun never rises
        {1, 1, 51.4, 90, 0},   // the pole
        {1, 1, 51.4, -90, 0},
        {1, 1, std::numeric_limits<double>::quiet_NaN(), 35.7, 0},
        {1, 1, 51.4, std::numeric_limits<double>::infinity(), 0},
        {1e300, 1, 51.4, 35.7, 0}, // the day count overflows a 32-bit integer
    };
    // computed counts the events finished before the failure, and each of those is a full
    // eight-character time.
    for (const Fail& f : cases) {
        const auto res = revoduzu::tainAzan(f.borj, f.roz, f.lon, f.lat);
        EXPECT_FALSE(res.ok()) << f.lat;
        EXPECT_EQ(res.computed, f.computed) << f.lat;
        for (int i = 0; i < res.computed; ++i)
            EXPECT_EQ(res.times[i].size(), 8u);
    }
    // The fault names the floating-point condition: an invalid operation when the midsummer dawn
    // has no solution, and an overflow for the huge day count.
    EXPECT_EQ(revoduzu::tainAzan(3, 31, 51.4, 49).fault, revoduzu::FpFault::InvalidOperation);
    EXPECT_EQ(revoduzu::tainAzan(1e300, 1, 51.4, 35.7).fault, revoduzu::FpFault::Overflow);
}

// The library as the program reaches it: registered, created by class id, called through its interface.
class PrayerClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry variable points into this test's temporary directory, so registration and
        // createInstance use that file.
        qputenv("RURAR_COM_REGISTRY", dir_.file("com-classes.tsv").toLocal8Bit());
        ASSERT_EQ(QProcess::execute(QStringLiteral(REGSVR_EXE), {QStringLiteral("-s"), QStringLiteral(REVODUZU_LIBRARY)}), 0);
        HRESULT h = E_FAIL;
        calc_ = createInstance<revoduzu::_Rozudo_Revoduzu>(revoduzu::CLSID_Rozudo_Revoduzu, revoduzu::IID__Rozudo_Revoduzu, &h);
        ASSERT_EQ(h, S_OK);
    }
    void TearDown() override
    {
        calc_.reset();
        qunsetenv("RURAR_COM_REGISTRY");
    }
    testsupport::TempDir dir_;
    ComPtr<revoduzu::_Rozudo_Revoduzu> calc_;
};

TEST_F(PrayerClass, ReplacesTheOutputsAndKeepsTheInputs)
{
    double borj = 7, roz = 1, lon = 51.4, lat = 35.7;
    Bstr out[5];
    // Outputs are preset so each replacement shows; the four numeric inputs go by pointer and must
    // come back unchanged.
    for (auto& b : out)
        b = Bstr(QStringLiteral("previous"));
    ASSERT_EQ(calc_->Tain_Azan(&borj, &roz, &lon, &lat, out[0].inout(), out[1].inout(), out[2].inout(),
                               out[3].inout(), out[4].inout()),
              S_OK);
    const char* expected[] = {"04:27:49", "05:52:47", "11:56:51", "18:00:22", "18:17:21"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i].text(), QLatin1String(expected[i]));
    EXPECT_EQ(borj, 7);
    EXPECT_EQ(roz, 1);
    EXPECT_EQ(lon, 51.4);
    EXPECT_EQ(lat, 35.7);
    // A null input pointer gives E_POINTER.
    EXPECT_EQ(calc_->Tain_Azan(nullptr, &roz, &lon, &lat, out[0].inout(), out[1].inout(), out[2].inout(),
                               out[3].inout(), out[4].inout()),
              E_POINTER);
}

TEST_F(PrayerClass, AFailureLeavesTheLaterOutputsAsTheyWere)
{
    // borj 10, roz 1 at latitude 70 computes dawn and then fails at sunrise, so only the first
    // output changes.
    double borj = 10, roz = 1, lon = 51.4, lat = 70;
    Bstr out[5];
    for (auto& b : out)
        b = Bstr(QStringLiteral("--:--:--"));
    const HRESULT h = calc_->Tain_Azan(&borj, &roz, &lon, &lat, out[0].inout(), out[1].inout(), out[2].inout(),
                                       out[3].inout(), out[4].inout());
    EXPECT_TRUE(Failed(h));
    // The failure surfaces as runtimeError(5).
    EXPECT_EQ(h, runtimeError(5));
    EXPECT_EQ(out[0].text().size(), 8);
    EXPECT_NE(out[0].text(), QStringLiteral("--:--:--"));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(out[i].text(), QStringLiteral("--:--:--"));
}

TEST_F(PrayerClass, LateBoundCallByDispatchId)
{
    ComPtr<IDispatch> disp;
    // CreateObject takes the ProgID text and asks for IDispatch directly.
    ASSERT_EQ(CreateObject(QString::fromLatin1(revoduzu::ProgID_Rozudo_Revoduzu), IID_IDispatch, disp.outVoid()), S_OK);
    DISPID id = 0;
    ASSERT_EQ(disp->GetIDsOfNames(QStringLiteral("Tain_Azan"), &id), S_OK);
    EXPECT_EQ(id, revoduzu::DISPID_Tain_Azan);
    double borj = 10, roz = 1, lon = 59.6, lat = 36.3;
    Bstr out[5];
    // All nine arguments go by reference: the four numbers as doubles and the five outputs as
    // texts.
    std::vector<Variant> args = {variantRef(&borj), variantRef(&roz), variantRef(&lon), variantRef(&lat)};
    for (auto& b : out)
        args.push_back(variantRef(b.inout()));
    ASSERT_EQ(invoke(disp.get(), id, DISPATCH_METHOD, args), S_OK);
    EXPECT_EQ(out[0].text(), QStringLiteral("05:06:52"));
    EXPECT_EQ(out[4].text(), QStringLiteral("16:40:40"));
    // Dropping the last argument leaves eight, which the call rejects by count; a by-value double
    // in ninth place is then rejected by type.
    args.pop_back();
    EXPECT_EQ(invoke(disp.get(), id, DISPATCH_METHOD, args), DISP_E_BADPARAMCOUNT);
    args.push_back(variantR8(1)); // an output that is not a text by reference
    EXPECT_EQ(invoke(disp.get(), id, DISPATCH_METHOD, args), DISP_E_TYPEMISMATCH);
}
