// The start-up as the user waits for it: from the program's start to the main
// window, less the splash's fixed steps (100 ticks of 30 ms). Each run is a
// fresh process that starts exactly as the program does (its main(), on an
// installed program folder) and reports when the splash appears, when it goes
// and when the main window appears.
//
//     build/bench/bench_startup            # 10 starts; RURAR_BENCH_STARTS=n for more
//
// Prints each part and the total beside the limit (100 ms), with the machine's
// core count and load.
#include "app/modMain.h"
#include "app/start.h"
#include "bench_support.h"
#include "platform/core/config.h"
#include "platform/core/memory.h"
#include "platform/core/paths.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double kFixedStepsMs = 100 * 30;

// Milliseconds on the monotonic clock, the same in every process.
double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

QString folder()
{
    return QDir::tempPath() + QStringLiteral("/rurar-bench-startup");
}

// Watches the windows come and go; prints the moments on the monotonic clock.
class Watch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        const QString name = o->objectName();
        if (e->type() == QEvent::Show && name == u"frm_Splash" && splashShown < 0)
            splashShown = now();
        if (e->type() == QEvent::Hide && name == u"frm_Splash" && splashGone < 0)
            splashGone = now();
        if (e->type() == QEvent::Show && name == u"frm_Main" && mainShown < 0) {
            mainShown = now();
            std::printf("splash %.3f gone %.3f main %.3f entered %.3f application %.3f\n", splashShown, splashGone,
                        mainShown, entered, application);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
    double splashShown = -1, splashGone = -1, mainShown = -1, entered = -1, application = -1;
};

// The program's main(), on the bench's folder.
int child(int argc, char** argv)
{
    const double entered = now();
    plat::keepFreedMemory();
    QApplication app(argc, argv);
    const double applicationMade = now();
    QApplication::setApplicationName(QStringLiteral("rurar-phone"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    plat::dialogs::installPersianQtTexts();
    QApplication::setQuitOnLastWindowClosed(false);
    Watch watch;
    watch.entered = entered;
    watch.application = applicationMade;
    app.installEventFilter(&watch);
    plat::setProgramFolder(folder());
    Main();
    QTimer::singleShot(60000, [] { std::_Exit(1); });
    return QApplication::exec();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::prepareOffscreen();
    if (argc >= 2 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    benchsupport::installProgramFolder(folder());
    const int starts = qEnvironmentVariableIsSet("RURAR_BENCH_STARTS") ? qEnvironmentVariableIntValue("RURAR_BENCH_STARTS")
                                                                        : 10;
    std::vector<double> before, steps, after, total, toMain, toApplication;
    for (int i = 0; i < starts; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double t0 = now();
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        const double splash = out.value(1).toDouble() - t0, gone = out.value(3).toDouble() - t0,
                     shown = out.value(5).toDouble() - t0;
        before.push_back(splash);
        toMain.push_back(out.value(7).toDouble() - t0);
        toApplication.push_back(out.value(9).toDouble() - t0);
        steps.push_back(gone - splash - kFixedStepsMs);
        after.push_back(shown - gone);
        total.push_back(shown - kFixedStepsMs);
        std::printf("start %2d: splash after %6.1f ms, steps beyond their 3000 ms %6.1f, main window %6.1f ms after "
                    "the splash; in all %6.1f ms\n",
                    i + 1, splash, steps.back(), after.back(), total.back());
    }
    std::printf("\n%d starts, %s (medians)\n", starts, qPrintable(benchsupport::machine()));
    std::printf("  before the splash shows:              %6.1f ms (%.1f to main(), %.1f with the application object)\n",
                median(before), median(toMain), median(toApplication));
    std::printf("  the splash's steps beyond 100 x 30 ms: %6.1f ms\n", median(steps));
    std::printf("  from the splash to the main window:   %6.1f ms\n", median(after));
    const double t = median(total);
    std::printf("The main window appears %.1f ms after the splash's fixed steps (limit 100 ms)%s\n", t,
                t <= 100 ? "" : "  OVER THE LIMIT");
    return 0;
}
