/*
 * Holds the single ModMain instance and the helpers around it. These are the idle counter the lock
 * timer advances, the installation passwords, and the path that ends the program, which tests can
 * replace.
 */
#include "app/modMain.h"

#include "platform/core/config.h"

#include <cstdlib>
#include <cstdio>
#include <limits>

ModMain modMain;

const QString kAppTitle = QStringLiteral("نرم افزار دفتر تلفن zodo *** گروه نرم افزاري zodo");

void ResetIdle()
{
    modMain.Idle_Count = 0;
}

void CountIdle()
{
    // The count stops at 32767. One more ++ would wrap to a negative value, which would look like
    // a fresh idle count.
    if (modMain.Idle_Count < std::numeric_limits<qint16>::max())
        ++modMain.Idle_Count;
}

void ResetModMainForTests()
{
    // Assigning a default-constructed ModMain clears every field, including User_ID and
    // Idle_Count.
    modMain = ModMain{};
}

namespace {

std::function<void(int)>& endProgramHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

QString ContactsDbPassword()
{
    const auto* v = plat::installation();
    return v ? v->contactsDbPassword : QString();
}

QString ServerDbPassword()
{
    const auto* v = plat::installation();
    // An empty or missing server password falls back to ContactsDbPassword.
    return v && !v->serverDbPassword.isEmpty() ? v->serverDbPassword : ContactsDbPassword();
}

void EndProgram(int status)
{
    // A hook set by SetEndProgramForTests replaces the exit, and the process keeps running.
    if (endProgramHook()) {
        endProgramHook()(status);
        return;
    }
    // _Exit runs no atexit handlers or destructors, so C stdio buffers are flushed by hand first.
    std::fflush(nullptr);
    std::_Exit(status);
}

void SetEndProgramForTests(std::function<void(int)> end)
{
    endProgramHook() = std::move(end);
}
