/*
 * Holds the shared state behind contactsFile: the no-answer limit with its override for tests, the
 * late-answer flag that is told once, and the single Looks object. It also installs the database
 * use check when the program loads.
 */
#include "app/contacts_file.h"

#include "app/contacts/contact_index.h"
#include "app/modMain.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/looks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace contactsFile {

namespace {

constexpr int kNoAnswerLimitMs = 10000;
// 0 means no override, and noAnswerLimitMs() then gives kNoAnswerLimitMs, 10000 ms.
int limitForTests = 0;
std::atomic<bool> lateAnswer{false};

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application instance there is no window thread, and the answer is false.
    return app && QThread::currentThread() == app->thread();
}

// Before a record set of the window's thread uses the server file: the
// server answers, or the command fails without touching the file.
const bool useCheckInstalled = [] {
    // Runs once, during static initialization; the check returns without asking for any other
    // connection, for the local file, or on another thread.
    plat::data::Database::setUseCheck([](const QString& connectionText) {
        if (connectionText != modMain.Con_Phone || !serverInUse() || !onWindowThread())
            return;
        if (looks().answers(noAnswerLimitMs(), true) == plat::data::Looks::Answer::NoAnswer)
            throw plat::data::DbError(plat::data::ErrorKind::NoAnswer, QStringLiteral("the server does not answer"));
    });
    return true;
}();

} // namespace

int noAnswerLimitMs()
{
    return limitForTests > 0 ? limitForTests : kNoAnswerLimitMs;
}

void setNoAnswerLimitForTests(int ms)
{
    limitForTests = ms;
}

bool serverInUse()
{
    // An empty Con_Phone, or one equal to the local file's connection, means no server.
    return !modMain.Con_Phone.isEmpty() && modMain.Con_Phone != modMain.Con_Local_Phone;
}

plat::data::Looks& looks()
{
    static QPointer<plat::data::Looks> current;
    // A new object is made when Con_Phone has changed, and the old one is deleted. The QPointer
    // also turns null if the application deletes its child, and a new one is made then.
    if (!current || current->connectionText() != modMain.Con_Phone) {
        delete current.data();
        current = new plat::data::Looks(modMain.Con_Phone, ShortWaitMs, QCoreApplication::instance(),
                                        contacts::contactsSchemaJudge());
    }
    return *current;
}

void serverAnsweredLate()
{
    lateAnswer = true;
}

bool takeLateAnswer()
{
    // exchange reads and clears in one step, so a late answer is reported to one caller only;
    // later calls give false until serverAnsweredLate() is called again.
    return lateAnswer.exchange(false);
}

} // namespace contactsFile
