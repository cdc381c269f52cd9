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
#include "platform/dialogs/messagebox.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTime>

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

// The definitions a query finds, in its order.
std::vector<Definition> readDefinitions(DataControl& c, const QString& sql, const QVariantList& params)
{
    std::vector<Definition> out;
    c.setRecordSource(sql, params);
    c.refresh();
    Recordset* rs = c.recordset();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out.push_back(definitionOf(*rs));
    rs->close();
    return out;
}

// The state rows of these definitions that are "ON": ID -> R_Complete.
QHash<qint64, QString> readActiveStates(DataControl& c, const std::vector<Definition>& definitions)
{
    QHash<qint64, QString> out;
    for (size_t from = 0; from < definitions.size(); from += IdsPerQuery) {
        QVariantList ids;
        for (size_t i = from; i < definitions.size() && i < from + IdsPerQuery; ++i)
            ids << definitions[i].id;
        c.setRecordSource(
            QStringLiteral("SELECT * FROM tbl_Reminder WHERE State='ON' AND ID IN (%1)").arg(placeholders(ids.size())),
            ids);
        c.refresh();
        Recordset* rs = c.recordset();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out.insert(rs->value(QStringLiteral("ID")).toLongLong(), rs->value(QStringLiteral("R_Complete")).toString());
        rs->close();
    }
    return out;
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
    if (auto* e = main.findChild<ReminderEngine*>(QStringLiteral("ReminderEngine"), Qt::FindDirectChildrenOnly))
        return *e;
    return *new ReminderEngine(main);
}

void ReminderEngine::tick()
{
    const QDateTime start = plat::now();
    const QString today = ToShamsi(start.date());
    // What is remembered of unsaved firings only matters within their minute.
    unsaved_.removeIf([&today](QHash<qint64, QString>::iterator it) { return !it.value().startsWith(today); });
    waited_ = false;
    fireDueAt(clockText(start.time()));
    // While the tick waited no other tick ran: the minutes that came meanwhile
    // are looked at now, until a pass ends without waiting.
    for (QDateTime from = start; waited_;) {
        waited_ = false;
        const QDateTime until = plat::now();
        catchUp(from, until);
        from = until;
    }
}

void ReminderEngine::fireDueAt(const QString& tickTime)
{
    std::vector<Definition> candidates;
    QHash<qint64, QString> polled;
    try {
        QVariantList params;
        for (const QString& s : spellingsOf(tickTime))
            params << s;
        candidates = readDefinitions(
            *Reminder1,
            QStringLiteral("SELECT * FROM tbl_Reminder WHERE R_Time IN (%1) ORDER BY ID").arg(placeholders(params.size())),
            params);
        if (candidates.empty())
            return;
        polled = readActiveStates(*Reminder_User, candidates);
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

void ReminderEngine::catchUp(const QDateTime& from, const QDateTime& until)
{
    const QDate day = until.date();
    const QString first = from.date() == day ? clockText(from.time()) : QStringLiteral("00:00");
    const QString last = clockText(until.time());
    std::vector<Definition> inWindow;
    QHash<qint64, QString> polled;
    try {
        for (Definition& d : readDefinitions(*Reminder1, QStringLiteral("SELECT * FROM tbl_Reminder ORDER BY ID"), {})) {
            d.time = rowTimeText(d.time);
            if (QTime::fromString(d.time, QStringLiteral("hh:mm")).isValid() && d.time >= first && d.time <= last)
                inWindow.push_back(d);
        }
        if (inWindow.empty())
            return;
        polled = readActiveStates(*Reminder_User, inWindow);
    } catch (const DbError&) {
        return;
    }
    const Today today = todayOf(day);
    for (const Definition& d : inWindow) {
        const auto it = polled.constFind(d.id);
        if (it != polled.cend() && isDue(d, *it, d.time, today))
            fire(d.id, d.time);
    }
}

ReminderEngine::Fired ReminderEngine::fire(qint64 id, const QString& tickTime)
{
    // A firing that could not be saved has popped up once in its minute.
    const QString minute = ToShamsi(plat::today()) + u' ' + tickTime;
    if (unsaved_.value(id) == minute)
        return Fired::No;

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
        // Over a modal window or a message box a modeless pop-up would stand
        // blocked: it is modal then, above them, and usable.
        if (!plat::forms::modalOpen() && !QApplication::activeModalWidget()) {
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
        if (!written) {
            writeFiring(definition, state);
            written = true;
        }
    } catch (const std::exception& e) {
        qWarning("reminder %lld: firing again: %s", id, e.what());
        unsaved_.insert(id, minute);
    }
    waited_ = true;
    try {
        if (!popup || popup->isUnloaded())
            popup = plat::forms::createNew<frm_Reminder_On>();
        popup->showModal();
    } catch (const std::exception& e) {
        qWarning("reminder %lld: showing the pop-up: %s", id, e.what());
        if (popup && !popup->isUnloaded())
            popup->unload();
    }
    if (!written)
        plat::dialogs::errorBox(qobject_cast<QWidget*>(parent()), texts::FiringNotSaved);
    return Fired::Modal;
}

} // namespace reminders
