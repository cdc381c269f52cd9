/*
 * Each reminder test gets a program folder with a phone and a setting database, the main window, a
 * message-box script, a fake shell that records sounds, and a fake clock that starts at 10:30:05
 * on the Tuesday built by tuesday(). A reminder is a pair of rows under one ID: add() writes the
 * definition to the phone database and the state to the setting database, and definition() and
 * state() read them back. Nothing fires until a test calls tick(), which runs the main window's
 * TReminder once. Pop-ups are then looked up by form name, and the newest is the last one listed.
 */
#pragma once
// What the reminder tests share: a program folder with fresh databases, the
// main window (whose TReminder drives the engine), a stopped clock, a fake
// shell that records sounds, a script for the message boxes, and helpers
// that store reminder pairs and read them back.
#include "app/frm_Main.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/reminders/reminder_texts.h"
#include "fixture/program_folder.h"
#include "platform/core/clock.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/script.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/shell/fake_shell.h"
#include "support/ui.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isValid() ? '"' + v.toString().toStdString() + '"' : std::string("null"));
}

namespace reminder_tests {

// Tuesday 8 August 2023: 1402/05/17.
inline QDateTime tuesday(int h, int m, int s = 5)
{
    // The seconds default to 5, so a time built from an hour and a minute lands inside that minute
    // and not on its edge.
    return QDateTime(QDate(2023, 8, 8), QTime(h, m, s));
}

// The defaults give a daily reminder at 10:30 that is ON, with R_Complete "0" (not yet fired), and
// add() writes both of its rows.
struct Pair {
    QString type = QStringLiteral("EDay");
    QString time = QStringLiteral("10:30");
    QString date;    // R_Date
    QString weekday; // Weekday
    QString month;   // R_Month
    QString subject = QStringLiteral("جلسه");
    QString text = QStringLiteral("متن يادآور");
    QString state = QStringLiteral("ON");
    QString complete = QStringLiteral("0");
    // Clearing withState or withDefinition makes add() skip that half, so a test can store a
    // reminder with one of its rows missing.
    bool withState = true;
    bool withDefinition = true;

    // Chained setters: Pair().Type("Once").Date("1402/05/17").
    Pair& Type(const QString& v) { type = v; return *this; }
    Pair& Time(const QString& v) { time = v; return *this; }
    Pair& Date(const QString& v) { date = v; return *this; }
    Pair& Weekday(const QString& v) { weekday = v; return *this; }
    Pair& Month(const QString& v) { month = v; return *this; }
    Pair& Subject(const QString& v) { subject = v; return *this; }
    Pair& Text(const QString& v) { text = v; return *this; }
    Pair& State(const QString& v) { state = v; return *this; }
    Pair& Complete(const QString& v) { complete = v; return *this; }
    Pair& NoState() { withState = false; return *this; }
    Pair& NoDefinition() { withDefinition = false; return *this; }
};

class ReminderTest : public ::testing::Test {
protected:
    // The clock starts at 10:30:05, so a default Pair is due at the first tick().
    ReminderTest() : clock(tuesday(10, 30)) {}

    void SetUp() override
    {
        // The user globals are set before the main window is obtained.
        modMain.User_ID = QStringLiteral("1");
        modMain.User_Name = QStringLiteral("مدير");
        main = plat::forms::instance<frm_Main>();
    }

    // Stores a definition row and its state row; returns the ID.
    qint64 add(const Pair& p)
    {
        qint64 id = 0;
        if (p.withDefinition) {
            namespace texts = reminders::texts;
            // Each known kind gets its display text as View_Type; any other kind, such as
            // "Yearly", is stored unchanged as its own view type.
            const QString viewType = p.type == texts::Once    ? texts::ViewOnce
                                     : p.type == texts::EDay  ? texts::ViewEDay
                                     : p.type == texts::EWeek ? texts::ViewEWeek
                                     : p.type == texts::EMonth ? texts::ViewEMonth
                                                               : p.type;
            // Subject_V is the subject with a blank in front, and R_Hour and R_Min are the two
            // sides of the colon as typed: "7:5" stores "7" and "5". Count is always '0' and
            // R_Pause is always '10'.
            folder.phone()->execute(
                "INSERT INTO tbl_Reminder (Subject, Subject_V, Matn, R_Type, View_Type, R_Date, Weekday, R_Month,"
                " R_Time, R_Hour, R_Min, Count, State, R_Complete, R_Pause, U_Creator)"
                " VALUES (?,?,?,?,?,?,?,?,?,?,?,'0',?,?,'10',?)",
                {p.subject, QString(u' ' + p.subject), p.text, p.type, viewType, p.date, p.weekday, p.month, p.time,
                 p.time.section(u':', 0, 0), p.time.section(u':', 1), p.state, p.complete,
                 QStringLiteral("مدير")});
            // The new ID is read back as max(ID), which assumes the row just inserted has the
            // highest ID.
            id = folder.phone()->scalar("SELECT max(ID) FROM tbl_Reminder").toLongLong();
        } else {
            // With no definition row, the ID is 1000 plus the number of state rows, for example
            // 1000 on an empty setting table.
            id = 1000 + folder.setting()->scalar("SELECT count(*) FROM tbl_Reminder").toLongLong();
        }
        // The state row reuses the definition's ID so that the two halves pair up.
        if (p.withState)
            folder.setting()->execute("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES (?,?,?)",
                                      {id, p.state, p.complete});
        return id;
    }

    // One row of either table as field -> value; empty when there is none.
    static QVariantMap row(const std::shared_ptr<plat::data::Database>& db, qint64 id)
    {
        plat::data::Recordset rs;
        rs.open(db, "SELECT * FROM tbl_Reminder WHERE ID = ?", {id});
        QVariantMap m;
        // An ID with no row leaves the map empty, so comparing two maps also covers a row that is
        // missing.
        if (rs.hasCurrentRow())
            for (int i = 0; i < rs.fieldCount(); ++i)
                m.insert(rs.field(i).name, rs.value(i));
        return m;
    }
    QVariantMap definition(qint64 id) { return row(folder.phone(), id); }
    QVariantMap state(qint64 id) { return row(folder.setting(), id); }
    int definitions() { return folder.phone()->scalar("SELECT count(*) FROM tbl_Reminder").toInt(); }
    int states() { return folder.setting()->scalar("SELECT count(*) FROM tbl_Reminder").toInt(); }

    // The date text of the clock's day.
    QString today() const { return ToShamsi(plat::today()); }

    // fire() is called directly, so tests do not depend on the timer's interval or on real time
    // passing.
    void tick() { main->TReminder->fire(); }

    // Pop-ups are found by their form name, not by their type, and a form that was closed is not
    // listed.
    QList<plat::forms::Form*> popups() const { return plat::forms::instances("frm_Reminder_On"); }
    frm_Reminder_On* lastPopup() const
    {
        const auto p = popups();
        return p.isEmpty() ? nullptr : static_cast<frm_Reminder_On*>(p.back());
    }
    // The reminder of the newest pop-up open (empty when none is).
    QString lastFired() const { return lastPopup() ? lastPopup()->reminderId() : QString(); }
    int soundsPlayed() const { return int(shell.playedSounds.size()); }

    // Makes every write to the reminder table of a database fail.
    static void refuseWrites(const std::shared_ptr<plat::data::Database>& db)
    {
        // The three triggers abort every insert, update and delete on tbl_Reminder in this
        // database, while reads still succeed. This lets a test make one half of a two-row write
        // fail.
        db->executeScript(
            "CREATE TRIGGER no_update BEFORE UPDATE ON tbl_Reminder BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER no_insert BEFORE INSERT ON tbl_Reminder BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER no_delete BEFORE DELETE ON tbl_Reminder BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }

    // Queuing work with soon() before a call that opens a modal dialog lets that work run inside
    // the dialog's loop; settle() then processes what is still pending.
    static void soon(std::function<void()> f) { testsupport::soon(std::move(f)); }
    static void settle() { testsupport::settle(); }

    // The folder is declared before main, so its databases exist before SetUp obtains the main
    // window.
    testsupport::ProgramFolder folder;
    plat::dialogs::Script script;
    plat::shell::FakeShell shell;
    plat::FakeClock clock;
    frm_Main* main = nullptr;
};

} // namespace reminder_tests
