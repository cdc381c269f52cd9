#pragma once
// What the message tests share: a program folder with fresh databases, a
// stopped clock on Tuesday 17 Mordad 1402 at 10:30:05, a fake shell that
// records sounds, a script for the message boxes, stand-in windows for one
// test, users to write to, readers of the rows of both message tables, and
// the windows as the user opens them.
#include "app/frm_Main.h"
#include "app/message_poll.h"
#include "app/messaging/frm_DRF_Sent.h"
#include "app/messaging/frm_Message.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/frm_View_Msg.h"
#include "app/modMain.h"
#include "fixture/program_folder.h"
#include "fixture/stand_ins.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "platform/core/clock.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/script.h"
#include "platform/shell/fake_shell.h"
#include "support/ui.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isValid() ? '"' + v.toString().toStdString() + '"' : std::string("null"));
}

namespace message_tests {

inline const QString kSentTable = QStringLiteral("tbl_Message_Sent");
inline const QString kReceiveTable = QStringLiteral("tbl_Message_Receive");

class MessageTest : public ::testing::Test {
protected:
    MessageTest() : clock(QDateTime(QDate(2023, 8, 8), QTime(10, 30, 5)))
    {
        me = {1, folder.values().firstUserName};
        modMain.User_ID = QStringLiteral("1");
        modMain.User_Name = me.name;
    }

    struct Person {
        qint64 id = 0;
        QString name;
    };

    // A user with every right but those named.
    Person addUser(const QString& name, const QStringList& withoutRights = {})
    {
        folder.phone()->execute("INSERT INTO tbl_User (U_Name, Password) VALUES (?, '')", {name});
        const qint64 id = folder.phone()->scalar("SELECT max(ID) FROM tbl_User").toLongLong();
        takeRights(id, withoutRights);
        return {id, name};
    }
    void takeRights(qint64 userId, const QStringList& rights)
    {
        for (const QString& right : rights)
            folder.phone()->execute(QStringLiteral("UPDATE tbl_User SET %1 = 0 WHERE ID = ?").arg(right), {userId});
    }

    // One row of a message table as field -> value; empty when there is none.
    QVariantMap row(const QString& table, qint64 id) const
    {
        plat::data::Recordset rs;
        rs.open(folder.phone(), QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {id});
        QVariantMap m;
        if (rs.hasCurrentRow())
            for (int i = 0; i < rs.fieldCount(); ++i)
                m.insert(rs.field(i).name, rs.value(i));
        return m;
    }
    int count(const QString& table) const
    {
        return folder.phone()->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }
    qint64 lastId(const QString& table) const
    {
        return folder.phone()->scalar(QStringLiteral("SELECT max(ID) FROM %1").arg(table)).toLongLong();
    }

    // A received message for `to`, as another user's send would leave it.
    qint64 receive(const Person& to, const QString& from, const QString& text, int state = 0)
    {
        folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, R_Date, R_Time, Frestande, Girande, Matn,"
                                " M_State) VALUES (?, ' 1402/05/16', ' 09:00:00', ?, ?, ?, ?)",
                                {to.id, QString(u' ' + from), QString(u' ' + to.name), text, state});
        return lastId(kReceiveTable);
    }
    // A sent message or draft kept by `from`.
    qint64 keep(const Person& from, const QString& to, const QString& text, bool draft)
    {
        folder.phone()->execute("INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Frestande, Matn, Draft)"
                                " VALUES (?, ' 1402/05/16', ' 09:00:00', ?, ?, ?, ?)",
                                {from.id, QString(u' ' + to), draft ? QVariant() : QVariant(QString(u' ' + from.name)),
                                 text, draft});
        return lastId(kSentTable);
    }

    // Makes every write of one kind to a table fail ("INSERT", "UPDATE" or "DELETE").
    void refuse(const QString& what, const QString& table)
    {
        // A connection that judges nothing keeps a planted trigger and runs no
        // trigger's code (authorizer.h): the statement fails.
        folder.phone()->setSchemaJudge({});
        folder.phone()->executeScript(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN "
                                                     "SELECT RAISE(ABORT, 'refused'); END;")
                                          .arg(what, table));
    }

    // ---- Windows ----

    frm_Main* mainWindow()
    {
        auto* m = plat::forms::instance<frm_Main>();
        m->show();
        return m;
    }
    // One run of the main window's message poll.
    void poll() { mainWindow()->Poll->TMessage->fire(); }
    QList<plat::forms::Form*> popups() const { return plat::forms::instances(QStringLiteral("frm_Msg_View")); }
    frm_Msg_View* popup(int i) const { return static_cast<frm_Msg_View*>(popups().at(i)); }

    static frm_Message* openCentre()
    {
        auto* c = plat::forms::instance<frm_Message>();
        c->show();
        return c;
    }
    // Picks the i-th entry of the picker, as a click in its list does.
    static void pick(plat::data::DataCombo* combo, int i)
    {
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    static void pick(plat::data::DataCombo* combo, const QString& name)
    {
        const int i = combo->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        pick(combo, i);
    }
    static QStringList column(plat::data::DataControl* list, const char* field)
    {
        QStringList values;
        const plat::data::Recordset* rs = list->recordset();
        const int f = rs->fieldIndex(QString::fromLatin1(field));
        for (int i = 0; i < rs->recordCount(); ++i)
            values << rs->valueAt(i, f).toString();
        return values;
    }
    testsupport::ProgramFolder folder;
    testsupport::StandIns standIns;
    plat::dialogs::Script script;
    plat::shell::FakeShell shell;
    plat::FakeClock clock;
    Person me;
};

} // namespace message_tests
