#pragma once
// The paired writes of a reminder: its definition row (tbl_Reminder of the
// local contacts file, Con_Local_Phone) and its state row (tbl_Reminder of
// the settings file, Con_Setting) are written in one transaction across the
// two files, the definition first. A failure leaves neither half written and
// gives the record sets back their pending edits, so the user can try again.
//
//   reminders::writePair(*Reminder->recordset(), *Reminder_User->recordset(), reminders::NewPair::Yes);
//
// Every function throws plat::data::DbError when the database refuses.
#include <QString>
#include <QVariant>

namespace plat::data {
class Recordset;
}

namespace reminders {

enum class NewPair { No, Yes };

// The query of one row of either table by ID.
inline const QString RowByIdSql = QStringLiteral("SELECT * FROM tbl_Reminder WHERE ID = ?");

// Writes the current row of `definition` and then of `state`. For a new pair
// the state row takes the ID that the definition row has just received.
void writePair(plat::data::Recordset& definition, plat::data::Recordset& state, NewPair isNew);

// Deletes the current rows of both (a record set without a current row is
// skipped: a half that is already gone).
void deletePair(plat::data::Recordset& definition, plat::data::Recordset& state);

// Sets State and R_Complete of the current rows of both to the same values.
void setStateOfBoth(plat::data::Recordset& definition, plat::data::Recordset& state, const QString& stateText,
                    const QString& complete);

} // namespace reminders
