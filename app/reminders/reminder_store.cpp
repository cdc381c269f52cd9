/*
 * Writes, deletes and restates a reminder's two rows, its definition and its state, as one unit.
 * writePair and deletePair each open one transaction over the local contacts file and the settings
 * file, touch the definition row before the state row, and commit only when both steps succeed.
 * setStateOfBoth only stages the same State and R_Complete values on both current rows; nothing
 * reaches a file until the record sets are updated.
 */
#include "app/reminders/reminder_store.h"

#include "app/modMain.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/storage/transaction.h"

namespace reminders {

using plat::data::Recordset;
using plat::data::Transaction;

void writePair(Recordset& definition, Recordset& state, NewPair isNew)
{
    // A DbError from either update skips commit, so neither file keeps its half of the pair.
    Transaction tx({modMain.Con_Local_Phone, modMain.Con_Setting});
    definition.update();
    // The definition is updated first because only then does it carry the ID that a new state row
    // copies.
    if (isNew == NewPair::Yes)
        state.setValue(QStringLiteral("ID"), definition.value(QStringLiteral("ID")));
    state.update();
    tx.commit();
}

void deletePair(Recordset& definition, Recordset& state)
{
    Transaction tx({modMain.Con_Local_Phone, modMain.Con_Setting});
    if (definition.hasCurrentRow())
        definition.deleteRow();
    if (state.hasCurrentRow())
        state.deleteRow();
    tx.commit();
}

void setStateOfBoth(Recordset& definition, Recordset& state, const QString& stateText, const QString& complete)
{
    for (Recordset* rs : {&definition, &state}) {
        rs->setValue(QStringLiteral("State"), stateText);
        rs->setValue(QStringLiteral("R_Complete"), complete);
    }
}

} // namespace reminders
