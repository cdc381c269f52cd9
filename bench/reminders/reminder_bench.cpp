// One tick of the reminder engine with 10,000 reminders in the two tables,
// on a freshly installed program folder (encrypted files, as installed).
//
//   quiet tick:     no reminder has the tick's minute (the ordinary tick)
//   due minute:     twelve reminders have the minute but fired today already
//   firing tick:    one reminder fires: both rows written, the pop-up opened
#include "app/frm_Main.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "bench_support.h"
#include "platform/core/clock.h"
#include "platform/data/storage/database.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/shell/fake_shell.h"

#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Rows with IDs 1 to kReminders are written into both tbl_Reminder tables.
constexpr int kReminders = 10000;
// The fake clock starts on this day. Its Shamsi date is written as every row's R_Date and as
// R_Complete of the twelve fired rows.
const QDateTime kDay(QDate(2023, 8, 8), QTime(0, 0));
const QTime kQuiet(3, 33, 5);  // no reminder has this minute
const QTime kFired(14, 10, 5); // twelve reminders, all fired today
const QTime kFiring(16, 20, 5); // one reminder that fires

// Set in main before any benchmark runs. tickAt uses both.
frm_Main* gMain = nullptr;
plat::FakeClock* gClock = nullptr;

// Turns a minute of the day into zero-padded "HH:MM". For example, 850 gives "14:10".
QString hhmm(int minuteOfDay)
{
    return QStringLiteral("%1:%2").arg(minuteOfDay / 60, 2, 10, QChar(u'0')).arg(minuteOfDay % 60, 2, 10, QChar(u'0'));
}

int minuteOf(const QTime& t)
{
    return t.hour() * 60 + t.minute();
}

// IDs 1–12 get kFired's minute (850) and today's date as R_Complete. ID 13 gets kFiring's minute
// (980) as a daily reminder. Any other row whose random minute hits 213, 850 or 980 moves one
// minute later, to 214, 851 or 981, none of which is a test minute. So kQuiet has no reminder and
// the other two minutes have exactly 12 and 1.
void fill()
{
    auto phone = plat::data::Database::open(modMain.Con_Local_Phone);
    auto setting = plat::data::Database::open(modMain.Con_Setting);
    const QString today = ToShamsi(kDay.date());
    const QStringList kinds = {"Once", "EDay", "EWeek", "EMonth"};
    QRandomGenerator r(7);
    phone->executeScript("BEGIN");
    setting->executeScript("BEGIN");
    for (int i = 1; i <= kReminders; ++i) {
        int minute = r.bounded(24 * 60);
        QString complete = "0";
        if (i <= 12) {
            minute = minuteOf(kFired);
            complete = today;
        } else if (i == 13) {
            minute = minuteOf(kFiring);
        } else if (minute == minuteOf(kQuiet) || minute == minuteOf(kFired) || minute == minuteOf(kFiring)) {
            minute += 1;
        }
        const QString kind = i == 13 ? QStringLiteral("EDay") : kinds[r.bounded(4)];
        // R_Hour and R_Min are cut from this text: "14:10" gives "14" and "10".
        const QString time = hhmm(minute);
        phone->execute("INSERT INTO tbl_Reminder (ID, Subject, Subject_V, Matn, R_Type, View_Type, R_Date, Weekday,"
                       " R_Month, R_Time, R_Hour, R_Min, Count, State, R_Complete, R_Pause, U_Creator)"
                       " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,'0','ON',?,'10','bench')",
                       {i, QStringLiteral("يادآور %1").arg(i), QStringLiteral(" يادآور %1").arg(i),
                        QStringLiteral("متن يادآور شماره %1").arg(i), kind, kind, today,
                        QStringLiteral("شنبه"), QString::number(1 + r.bounded(31)), time, time.left(2), time.mid(3),
                        complete});
        setting->execute("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES (?, 'ON', ?)", {i, complete});
    }
    phone->executeScript("COMMIT");
    setting->executeScript("COMMIT");
}

// Moves the fake clock to t on the fixed day, then runs the timer's handler directly.
void tickAt(const QTime& t)
{
    gClock->set(QDateTime(kDay.date(), t));
    gMain->TReminder->fire();
}

void BM_QuietTick(benchmark::State& state)
{
    for (auto _ : state)
        tickAt(kQuiet);
}
BENCHMARK(BM_QuietTick)->Unit(benchmark::kMillisecond);

// Checked once after all iterations. An open pop-up means one of the twelve fired even though
// R_Complete holds today.
void BM_DueMinuteAlreadyFired(benchmark::State& state)
{
    for (auto _ : state)
        tickAt(kFired);
    if (!plat::forms::instances("frm_Reminder_On").isEmpty())
        state.SkipWithError("a reminder fired twice");
}
BENCHMARK(BM_DueMinuteAlreadyFired)->Unit(benchmark::kMillisecond);

// Each iteration first sets ID 13 back to not fired in both tables, outside the timing, so every
// timed tick fires it again. The check and the closing of the pop-up are also left out of the
// timing.
void BM_FiringTick(benchmark::State& state)
{
    auto phone = plat::data::Database::open(modMain.Con_Local_Phone);
    auto setting = plat::data::Database::open(modMain.Con_Setting);
    for (auto _ : state) {
        state.PauseTiming();
        phone->execute("UPDATE tbl_Reminder SET R_Complete = '0' WHERE ID = 13");
        setting->execute("UPDATE tbl_Reminder SET R_Complete = '0' WHERE ID = 13");
        state.ResumeTiming();
        tickAt(kFiring);
        state.PauseTiming();
        if (plat::forms::instances("frm_Reminder_On").size() != 1)
            state.SkipWithError("the reminder did not fire");
        for (auto* p : plat::forms::instances("frm_Reminder_On"))
            p->unload();
        // Events queued while the pop-up closes run here, before timing resumes.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiringTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchsupport::prepareOffscreen();
    QApplication app(argc, argv);
    const auto folder = benchsupport::installProgramFolder();
    fill();

    plat::FakeClock clock(kDay);
    plat::shell::FakeShell shell; // the pop-up's sound goes nowhere
    gClock = &clock;
    gMain = plat::forms::instance<frm_Main>();
    gMain->TReminder->setEnabled(false); // ticks come from the benchmark only

    benchmark::Initialize(&argc, argv);
    benchsupport::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Unloads every form left open before the application object goes away.
    plat::forms::unloadOthers(nullptr, {});

    // Looks up the firing tick's time by benchmark name and marks it when it is above 10 ms.
    const double firing = reporter.ms["BM_FiringTick"];
    std::printf("\n%d reminders, %s\n", kReminders, qPrintable(benchsupport::machine()));
    std::printf("A reminder firing: %.2f ms (limit 10 ms)%s\n", firing, firing <= 10 ? "" : "  OVER THE LIMIT");
    return 0;
}
