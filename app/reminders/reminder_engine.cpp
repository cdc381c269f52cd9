#include "app/reminders/reminder_engine.h"

#include "app/frm_Main.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSaveFile>
#include <QTime>

#include <algorithm>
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

// Records a firing for the day it was due in the definition row and then in
// the state row.
void writeFiring(Recordset& definition, Recordset& state, const QDate& due)
{
    const bool once = definition.value(QStringLiteral("R_Type")).toString() == texts::Once;
    const QString today = ToShamsi(due);
    if (once) {
        definition.setValue(QStringLiteral("State"), QStringLiteral("OFF"));
        state.setValue(QStringLiteral("State"), QStringLiteral("OFF"));
    }
    definition.setValue(QStringLiteral("R_Complete"), today);
    state.setValue(QStringLiteral("R_Complete"), today);
    writePair(definition, state, NewPair::No);
}

// Where the engine stopped looking, across runs of the program.
QString seenFile()
{
    return plat::programPath(QStringLiteral("\\Database\\Data\\reminders.seen"));
}

QDateTime readSeen()
{
    QFile f(seenFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QDateTime::fromString(QString::fromLatin1(f.read(64)).trimmed(), Qt::ISODate);
}

void writeSeen(const QDateTime& minute)
{
    QSaveFile f(seenFile());
    if (!f.open(QIODevice::WriteOnly) || f.write(minute.toString(Qt::ISODate).toLatin1()) < 0 || !f.commit())
        qWarning("reminders: cannot keep where the engine stopped looking: %s", qPrintable(f.errorString()));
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
    const QDateTime now = minuteOf(plat::now());
    if (!lookedFrom_.isValid())
        lookedFrom_ = readSeen();
    // No earlier pass (a first start), or a clock set back: from now on.
    if (!lookedFrom_.isValid() || lookedFrom_ > now)
        lookedFrom_ = now;
    // A firing not saved pops up once, while its moment is in sight.
    unsaved_.removeIf([this](QHash<qint64, QDateTime>::iterator it) { return it.value() < lookedFrom_; });

    QDateTime from = lookedFrom_, until = now;
    for (;;) {
        waited_ = false;
        if (!look(from, until))
            break;
        from = until;
        // While the tick waited no other tick ran: the minutes that came
        // meanwhile are looked at now, until a pass ends without waiting.
        if (!waited_)
            break;
        until = minuteOf(plat::now());
    }
    lookedUpTo(from);
}

void ReminderEngine::lookedUpTo(const QDateTime& minute)
{
    if (minute == lookedFrom_ && QFileInfo::exists(seenFile()))
        return;
    lookedFrom_ = minute;
    writeSeen(minute);
}

bool ReminderEngine::look(const QDateTime& from, const QDateTime& until)
{
    const Window window = windowOf(from, until);
    std::vector<Definition> candidates;
    QHash<qint64, QString> polled;
    try {
        // A few minutes of one day: the rows of those minutes by their stored
        // text; a longer stretch reads them all.
        constexpr qint64 ByTimeMinutes = 10;
        if (window.from.date() == window.until.date() && window.from.secsTo(window.until) <= ByTimeMinutes * 60) {
            QVariantList params;
            for (QDateTime t = window.from; t <= window.until; t = t.addSecs(60))
                for (const QString& s : spellingsOf(clockText(t.time())))
                    params << s;
            candidates = readDefinitions(
                *Reminder1,
                QStringLiteral("SELECT * FROM tbl_Reminder WHERE R_Time IN (%1) ORDER BY ID")
                    .arg(placeholders(params.size())),
                params);
        } else {
            candidates = readDefinitions(*Reminder1, QStringLiteral("SELECT * FROM tbl_Reminder ORDER BY ID"), {});
        }
        if (candidates.empty())
            return true;
        polled = readActiveStates(*Reminder_User, candidates);
    } catch (const DbError&) {
        return false; // looked at again at the next tick
    }

    struct Due {
        QDateTime at;
        qint64 id;
    };
    std::vector<Due> due;
    for (const Definition& d : candidates) {
        const auto it = polled.constFind(d.id);
        if (it == polled.cend())
            continue;
        if (const auto at = dueIn(d, *it, window))
            due.push_back({*at, d.id});
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& d : due)
        if (fire(d.id, d.at, from, until) == Fired::Modeless && d.at == window.until)
            return false;
    return true;
}
ReminderEngine::Fired ReminderEngine::fire(qint64 id, const QDateTime& due, const QDateTime& from,
                                           const QDateTime& until)
{
    // A firing that could not be saved has popped up once.
    if (unsaved_.value(id) == due)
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
        if (dueIn(definitionOf(definition), state.value(QStringLiteral("R_Complete")).toString(),
                  windowOf(from, until))
            != due)
            return Fired::No;
    } catch (const DbError&) {
        return Fired::No;
    }

    QPointer<frm_Reminder_On> popup = plat::forms::createNew<frm_Reminder_On>();
    popup->setReminderId(QString::number(id));
    popup->setDueAt(due);
    bool written = false;
    try {
        writeFiring(definition, state, due.date());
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
        if (!written) {
            writeFiring(definition, state, due.date());
            written = true;
        }
    } catch (const std::exception& e) {
        qWarning("reminder %lld: firing again: %s", id, e.what());
        unsaved_.insert(id, due);
    }
    waited_ = true;
    try {
        if (!popup || popup->isUnloaded()) {
            popup = plat::forms::createNew<frm_Reminder_On>();
            popup->setReminderId(QString::number(id));
            popup->setDueAt(due);
        }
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
