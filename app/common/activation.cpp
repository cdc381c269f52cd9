/*
 * Tells a window's first activation from its later ones, and runs the reads of later activations
 * without long waits on the contacts file. activationOf marks the window with a dynamic property.
 * readOnReturn skips the read when a server file does not answer at once, and otherwise reads
 * under a short lock wait. rightsWithoutWaiting reads the user's rights in the same way.
 */
#include "app/common/activation.h"

#include "app/common/guard.h"
#include "app/contacts_file.h"
#include "app/modMain.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/looks.h"

#include <QWidget>

namespace common {

namespace {

const char* const kActivated = "rurar_activated";

} // namespace

Activation activationOf(QWidget* window)
{
    // The mark is a dynamic property of the window object, so it lasts as long as the window; the
    // first call sets it.
    if (window->property(kActivated).toBool())
        return Activation::Return;
    window->setProperty(kActivated, true);
    return Activation::First;
}

bool readOnReturn(const QObject* owner, const char* what, const std::function<void()>& read)
{
    using Answer = plat::data::Looks::Answer;
    // With a server file in use, any answer other than Read within MomentMs skips the read: the
    // result is false and nothing is logged.
    if (contactsFile::serverInUse()
        && contactsFile::looks().answers(contactsFile::MomentMs, false) != Answer::Read)
        return false;
    try {
        // The QuietWait object lives until `read` returns, so every lock wait during the read is
        // limited to ShortWaitMs.
        const plat::data::QuietWait shortWait(*plat::data::Database::open(modMain.Con_Phone),
                                              contactsFile::ShortWaitMs);
        read();
        return true;
    } catch (...) {
        // Busy and NoAnswer failures are dropped without a log line; any other failure is logged.
        // Either way the result is false.
        logUnlessHeld(owner, what, std::current_exception());
    }
    return false;
}

std::optional<UserRights> rightsWithoutWaiting(const QObject* owner)
{
    UserRights rights;
    if (!readOnReturn(owner, "reading the user's rights", [&] { rights = readUserRights(); }))
        return std::nullopt;
    return rights;
}

} // namespace common
