/*
 * Logs failures under the owning window's name and shows them in an error box. describe rethrows
 * the stored exception to get its text, and to learn whether a row changed or was deleted, or the
 * server did not answer. logFailure and logUnlessHeld only log, while showFailure also chooses the
 * box's text. A static initializer installs a handler, so failures during a window's activation
 * are shown the same way.
 */
#include "app/common/guard.h"

#include "platform/data/storage/db_error.h"
#include "platform/dialogs/messagebox.h"

#include <QtDebug>

namespace common {

namespace {

QString nameOf(const QObject* owner)
{
    const QObject* window = plat::forms::formOf(owner);
    // The name comes from the owner's form; without a form, from the owner itself; with a null
    // owner, it is "program".
    return window ? window->objectName() : owner ? owner->objectName() : QStringLiteral("program");
}

// The failure's own words, and whether a row changed or went elsewhere, or
// the server did not answer.
QString describe(std::exception_ptr failure, bool* rowChanged, bool* noAnswer = nullptr)
{
    *rowChanged = false;
    try {
        // Rethrowing is how the stored exception's type is inspected; DbError is caught first so
        // that its kind can be read.
        std::rethrow_exception(failure);
    } catch (const plat::data::DbError& e) {
        using plat::data::ErrorKind;
        *rowChanged = e.kind() == ErrorKind::RowChanged || e.kind() == ErrorKind::RowGone;
        // noAnswer is optional: logFailure passes none, and only showFailure asks for it.
        if (noAnswer)
            *noAnswer = e.kind() == ErrorKind::NoAnswer;
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

void logFailure(const QObject* owner, const char* what, std::exception_ptr failure)
{
    bool changed = false;
    const QString why = describe(failure, &changed);
    qWarning("%s: %s: %s", qPrintable(nameOf(owner)), what, qPrintable(why));
}

void logUnlessHeld(const QObject* owner, const char* what, std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const plat::data::DbError& e) {
        using plat::data::ErrorKind;
        // Only Busy and NoAnswer return silently; every other DbError, and any other exception,
        // falls through to logFailure.
        if (e.kind() == ErrorKind::Busy || e.kind() == ErrorKind::NoAnswer)
            return;
    } catch (...) {
    }
    logFailure(owner, what, failure);
}

namespace {

// A window's activation that fails when the user comes back to it is told as
// every other failure of its commands is.
const bool activationGuarded = [] {
    // The lambda runs once, when this file's statics are initialized, so the handler is in place
    // before any window is activated.
    plat::forms::setActivateFailureHandler([](plat::forms::Form* window, std::exception_ptr failure) {
        // The window is kept alive while its error box is shown.
        plat::forms::KeepAlive keep(window);
        showFailure(window, failure, DataFailure);
    });
    return true;
}();

} // namespace

void showFailure(QWidget* owner, std::exception_ptr failure, const FailureText& text)
{
    bool changed = false;
    bool noAnswer = false;
    const QString why = describe(failure, &changed, &noAnswer);
    qWarning("%s: %s", qPrintable(nameOf(owner)), qPrintable(why));
    // NoAnswer wins over any text; a changed or deleted row uses rowChanged only when that text is
    // set; everything else uses message.
    plat::dialogs::errorBox(owner, noAnswer                               ? ServerNoAnswer
                                   : changed && !text.rowChanged.isEmpty() ? text.rowChanged
                                                                           : text.message);
}

} // namespace common
