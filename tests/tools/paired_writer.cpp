// paired_writer: writes reminder pairs (the definition in the local contacts
// file, the state in the settings file, one transaction across both) as fast
// as it can, for scripts/crash_paired_writes.sh to kill at random moments; and
// checks a program folder afterwards as the start-up would find it.
//
//   paired_writer write FOLDER    new, changed and deleted pairs until killed
//   paired_writer check FOLDER    removes leftover super-journals (as the
//                                 start-up does), then checks both files and
//                                 every pair; exit status 1 on any fault
#include "app/installation.h"
#include "app/modMain.h"
#include "app/reminders/reminder_store.h"
#include "platform/core/config.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/storage/super_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QRandomGenerator>

#include <cstdio>

using plat::data::Database;
using plat::data::Recordset;

namespace {

// Sets the program folder first, because the database paths are built from it. It then fills
// modMain's two connection texts, which writeOne, pairsOf and check all use. When the installation
// can't be read, it prints the error and gives false.
bool connect(const QString& folder)
{
    plat::setProgramFolder(folder);
    QString error;
    const auto* v = plat::installation(&error);
    if (!v) {
        std::fprintf(stderr, "paired_writer: %s\n", qPrintable(error));
        return false;
    }
    modMain.Con_Local_Phone = plat::data::connectionText(
        plat::programPath(QString::fromLatin1(installation::PhoneDbPath)), v->contactsDbPassword);
    modMain.Con_Setting = plat::data::connectionText(
        plat::programPath(QString::fromLatin1(installation::SettingDbPath)), v->settingsDbPassword);
    return true;
}

// One change: a new pair, a new state for both halves of a pair, or a pair deleted.
void writeOne(QRandomGenerator& rng, qint64 n)
{
    const QString stamp = QStringLiteral("w%1").arg(n);
    // An invalid value when the table is empty, else a random existing reminder's ID.
    const QVariant someId = Database::open(modMain.Con_Local_Phone)
                                ->scalar(QStringLiteral("SELECT ID FROM tbl_Reminder ORDER BY random() LIMIT 1"));
    // 0–4 adds a pair, 5–7 changes one and 8–9 deletes one; with no reminder yet, pick is 0, so
    // the first round always adds a pair.
    const int pick = someId.isValid() ? int(rng.bounded(10)) : 0;
    Recordset definition, state;
    // Both halves are opened with the same ID so that they stay one pair; a new pair passes -1 in
    // place of an existing ID.
    definition.open(modMain.Con_Local_Phone, reminders::RowByIdSql, {pick < 5 ? QVariant(-1) : someId});
    state.open(modMain.Con_Setting, reminders::RowByIdSql, {pick < 5 ? QVariant(-1) : someId});
    if (pick < 5) {
        definition.addNew();
        state.addNew();
        // The round number in the subject ties each row to the write that made it.
        definition.setValue(QStringLiteral("Subject"), QStringLiteral("Reminder ") + stamp);
        definition.setValue(QStringLiteral("R_Type"), QStringLiteral("EDay"));
        reminders::setStateOfBoth(definition, state, QStringLiteral("ON"), stamp);
        reminders::writePair(definition, state, reminders::NewPair::Yes);
    } else if (pick < 8) {
        // When either file has no row for the picked ID, this round writes nothing.
        if (!definition.hasCurrentRow() || !state.hasCurrentRow())
            return;
        // 5 and 7 set ON and 6 sets OFF.
        reminders::setStateOfBoth(definition, state, pick % 2 ? QStringLiteral("ON") : QStringLiteral("OFF"), stamp);
        reminders::writePair(definition, state, reminders::NewPair::No);
    } else {
        reminders::deletePair(definition, state);
    }
}

int write()
{
    // Seeded once from the global generator, so each run picks differently.
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    // Loops until killed; only a DbError ends it, with status 1.
    for (qint64 n = 0;; ++n) {
        try {
            writeOne(rng, n);
        } catch (const plat::data::DbError& e) {
            std::fprintf(stderr, "paired_writer: %s\n", qPrintable(e.message()));
            return 1;
        }
    }
}

// ID -> "State|R_Complete" of one file's reminder table.
QMap<qint64, QString> pairsOf(const QString& connectionText)
{
    // Keyed by ID so that the two files line up. State and R_Complete are joined into one string,
    // so a single comparison covers both.
    QMap<qint64, QString> out;
    Recordset rs;
    rs.open(connectionText, QStringLiteral("SELECT ID, State, R_Complete FROM tbl_Reminder"));
    for (; !rs.eof(); rs.moveNext())
        out.insert(rs.value(0).toLongLong(), rs.value(1).toString() + u'|' + rs.value(2).toString());
    return out;
}

int check()
{
    int faults = 0;
    try {
        int removed = 0;
        // Leftover super-journals are removed first, so the files are checked as the start-up
        // would open them.
        for (const QString& text : {modMain.Con_Local_Phone, modMain.Con_Setting})
            removed += plat::data::removeOrphanedSuperJournals(text);
        for (const QString& text : {modMain.Con_Local_Phone, modMain.Con_Setting}) {
            // SQLite's integrity_check gives the single row "ok" for a sound file; anything else
            // is printed and counted.
            const QString result = Database::open(text)->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (result != QLatin1String("ok")) {
                std::printf("integrity_check of %s: %s\n", qPrintable(Database::open(text)->filePath()),
                            qPrintable(result));
                ++faults;
            }
        }
        const auto definitions = pairsOf(modMain.Con_Local_Phone);
        const auto states = pairsOf(modMain.Con_Setting);
        // Every definition needs a state row with the same State and R_Complete.
        for (auto it = definitions.begin(); it != definitions.end(); ++it) {
            if (!states.contains(it.key()))
                std::printf("reminder %lld has no state row\n", it.key()), ++faults;
            else if (states.value(it.key()) != it.value())
                std::printf("reminder %lld: definition %s, state %s\n", it.key(), qPrintable(it.value()),
                            qPrintable(states.value(it.key()))),
                    ++faults;
        }
        // The reverse direction catches state rows whose definition is gone.
        for (auto it = states.begin(); it != states.end(); ++it)
            if (!definitions.contains(it.key()))
                std::printf("state row %lld has no reminder\n", it.key()), ++faults;
        std::printf("pairs %lld, super-journals removed %d, faults %d\n", qint64(definitions.size()), removed, faults);
    } catch (const plat::data::DbError& e) {
        std::printf("check failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Wrong usage exits with 2, apart from the 1 that a fault or database error gives.
    if (args.size() != 3 || (args[1] != QLatin1String("write") && args[1] != QLatin1String("check"))) {
        std::fprintf(stderr, "usage: paired_writer write|check FOLDER\n");
        return 2;
    }
    // Made absolute so that a relative folder is resolved against the current directory once,
    // before any path is built from it.
    if (!connect(QDir(args[2]).absolutePath()))
        return 2;
    return args[1] == QLatin1String("write") ? write() : check();
}
