#include "app/reminders/reminder_engine.h"

#include "app/frm_Main.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/data/recordset.h"
#include "platform/forms/registry.h"

#include <QHash>
#include <QPointer>

#include <exception>
#include <vector>

namespace reminders {

using plat::data::DataControl;
using plat::data::DbError;
using plat::data::Recordset;

namespace {

// Ids per query: the engine's SQL allows at most 999 parameters.
constexpr int IdsPerQuery = 500;

QString placeholders(qsizetype n)
{
    QString s;
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

Definition definitionOf(const Recordset& rs)
{
    Definition d;
    d.id = rs.value(QStringLiteral("ID")).toLongLong();
    d.type = rs.value(QStringLiteral("R_Type")).toString();
    d.date = rs.value(QStringLiteral("R_Date")).toString();
    d.weekday = rs.value(QStringLiteral("Weekday")).toString();
    d.month = rs.value(QStringLiteral("R_Month")).toString();
    d.time = rs.value(QStringLiteral("R_Time")).toString();
    return d;
}

// Records a firing in the definition row and then in the state row.
void writeFiring(Recordset& definition, Recordset& state)
{
    const bool once = definition.value(QStringLiteral("R_Type")).toString() == texts::Once;
    const QString today = ToShamsi(plat::today());
    if (once) {
        definition.setValue(QStringLiteral("State"), QStringLiteral("OFF"));
        state.setValue(QStringLiteral("State"), QStringLiteral("OFF"));
    }
    definition.setValue(QStringLiteral("R_Complete"), today);
    state.setValue(QStringLiteral("R_Complete"), today);
    writePair(definition, state, NewPair::No);
}

// The engine runs on every tick of the main window's reminder timer.
const bool installed = (frm_Main::reminderEngine() = [](frm_Main& m) { ReminderEngine::of(m).tick(); }, true);

} // namespace

ReminderEngine::ReminderEngine(frm_Main& main) : QObject(&main)
{
    setObjectName(QStringLiteral("ReminderEngine"));
    Reminder1 = new DataControl(this);
    Reminder1->setObjectName(QStringLiteral("Reminder1"));
    Reminder1->setConnectionString(modMain.Con_Local_Phone);
    Reminder_User = new DataControl(this);
    Reminder_User->setObjectName(QStringLiteral("Reminder_User"));
    Reminder_User->setConnectionString(modMain.Con_Setting);
}

ReminderEngine& ReminderEngine::of(frm_Main& main)
{
    (void)installed;
    if (auto* e = main.findChild<ReminderEngine*>(QStringLiteral("ReminderEngine"), Qt::FindDirectChildrenOnly))
        return *e;
    return *new ReminderEngine(main);
}

void ReminderEngine::tick()
{
    const QString tickTime = clockText(plat::now().time());

    // The definitions whose time is this minute, by ID.
    std::vector<Definition> candidates;
    try {
        const QStringList spellings = spellingsOf(tickTime);
        QVariantList params;
        for (const QString& s : spellings)
            params << s;
        Reminder1->setRecordSource(
            QStringLiteral("SELECT * FROM tbl_Reminder WHERE R_Time IN (%1) ORDER BY ID").arg(placeholders(params.size())),
            params);
        Reminder1->refresh();
        Recordset* rs = Reminder1->recordset();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            candidates.push_back(definitionOf(*rs));
        rs->close();
    } catch (const DbError&) {
        return;
    }
    if (candidates.empty())
        return;

    // Their state rows that are "ON": ID -> R_Complete.
    QHash<qint64, QString> polled;
    try {
        for (size_t from = 0; from < candidates.size(); from += IdsPerQuery) {
            QVariantList ids;
            for (size_t i = from; i < candidates.size() && i < from + IdsPerQuery; ++i)
                ids << candidates[i].id;
            Reminder_User->setRecordSource(
                QStringLiteral("SELECT * FROM tbl_Reminder WHERE State='ON' AND ID IN (%1)").arg(placeholders(ids.size())),
                ids);
            Reminder_User->refresh();
            Recordset* rs = Reminder_User->recordset();
            for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                polled.insert(rs->value(QStringLiteral("ID")).toLongLong(),
                              rs->value(QStringLiteral("R_Complete")).toString());
            rs->close();
        }
    } catch (const DbError&) {
        return;
    }

    for (const Definition& d : candidates) {
        const auto it = polled.constFind(d.id);
        if (it == polled.cend() || !isDue(d, *it, tickTime, todayOf(plat::today())))
            continue;
        if (fire(d.id, tickTime) == Fired::Modeless)
            return;
    }
}

ReminderEngine::Fired ReminderEngine::fire(qint64 id, const QString& tickTime)
{
    // The pair as it stands now: a tick that waited for a modal pop-up must not
    // fire a reminder that has fired meanwhile.
    Recordset definition, state;
    try {
        definition.open(modMain.Con_Local_Phone, RowByIdSql, {id});
        state.open(modMain.Con_Setting, RowByIdSql, {id});
        if (!definition.hasCurrentRow() || !state.hasCurrentRow())
            return Fired::No;
        if (state.value(QStringLiteral("State")).toString() != QStringLiteral("ON"))
            return Fired::No;
        if (!isDue(definitionOf(definition), state.value(QStringLiteral("R_Complete")).toString(), tickTime,
                   todayOf(plat::today())))
            return Fired::No;
    } catch (const DbError&) {
        return Fired::No;
    }

    QPointer<frm_Reminder_On> popup = plat::forms::createNew<frm_Reminder_On>();
    bool written = false;
    try {
        modMain.Fire_Rem_ID = QString::number(id);
        writeFiring(definition, state);
        written = true;
        if (!plat::forms::modalOpen()) {
            popup->show();
            return Fired::Modeless;
        }
    } catch (const std::exception& e) {
        qWarning("reminder %lld: firing: %s", id, e.what());
    }

    // The modal road: the writes once more when they failed, then the pop-up
    // modally, and the tick goes on when it is closed.
    try {
        modMain.Fire_Rem_ID = QString::number(id);
        if (!written)
            writeFiring(definition, state);
    } catch (const std::exception& e) {
        qWarning("reminder %lld: firing again: %s", id, e.what());
    }
    try {
        if (!popup || popup->isUnloaded())
            popup = plat::forms::createNew<frm_Reminder_On>();
        popup->showModal();
    } catch (const std::exception& e) {
        qWarning("reminder %lld: showing the pop-up: %s", id, e.what());
        if (popup && !popup->isUnloaded())
            popup->unload();
    }
    return Fired::Modal;
}

} // namespace reminders
