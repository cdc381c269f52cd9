// Rurar Phone 4: the program's entry.
#include "app/modMain.h"
#include "app/start.h"
#include "platform/core/memory.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>

int main(int argc, char** argv)
{
    plat::keepFreedMemory();
    // The program places and moves its own windows, which Wayland does not
    // allow: on a Wayland desktop it runs on X11 (XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rurar-phone"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    plat::dialogs::installPersianQtTexts();
    QApplication::setQuitOnLastWindowClosed(false);
    Main();
    return QApplication::exec();
}
