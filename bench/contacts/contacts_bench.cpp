// The contacts as a user waits for them, on the project's generated contacts
// (100,000 by default; RURAR_BENCH_ROWS=1000000 for the large file):
//
//   searches       each search of the main window's quick search (one keystroke:
//                  the text changes, the grid's first screen is filled) and of the
//                  contact list (the text changes, the list is read, counted and its
//                  first screen filled), beside the same search as a user without
//                  the program would run it: Debian's plain SQLite, the simple LIKE,
//                  every column of every row, on an unencrypted copy, warm
//   the list       the contact list opened in each sort order, warm, and for the
//                  first time in a fresh process (the files already open, as after
//                  the start-up), with what the process grows by
//   cold search    the first quick search in a fresh process
//
// The generated file is kept in RURAR_BENCH_DIR (default /tmp/rurar-bench-<rows>)
// and used again by later runs ("--prepare" only makes it). After Google Benchmark's table the figures are
// printed against their limits, with the machine's core count and load.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/frm_Contacts.h"
#include "app/frm_Main.h"
#include "app/modMain.h"
#include "bench_support.h"
#include "contact_generator.h"
#include "platform/core/memory.h"
#include "platform/data/data_control.h"
#include "platform/data/connection_text.h"
#include "platform/data/data_grid.h"
#include "platform/data/database.h"
#include "platform/data/recordset.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace plat::data;
using contacts::SearchMode;

namespace {

int g_rows = 0;
QString g_dir;        // the program folder with the generated contacts
QString g_plain;      // the unencrypted copy
qint64 g_fileBytes = 0;

QString benchDir(int rows)
{
    const QString d = qEnvironmentVariable("RURAR_BENCH_DIR");
    return d.isEmpty() ? QDir::tempPath() + QStringLiteral("/rurar-bench-%1").arg(rows) : d;
}

// Points the program at the folder: installation values, connection texts.
void useFolder(const QString& folder)
{
    benchsupport::installProgramFolder(folder);
    g_fileBytes = QFileInfo(modMain.Phone_Path).size();
}

// Makes the folder once: installed, the contacts generated, the unencrypted copy.
void prepareFolder()
{
    g_dir = benchDir(g_rows);
    g_plain = g_dir + QStringLiteral("/plain.db");
    const QString ready = g_dir + QStringLiteral("/bench-ready");
    if (!QFileInfo::exists(ready)) {
        QDir(g_dir).removeRecursively();
        QDir().mkpath(g_dir);
        useFolder(g_dir);
        QElapsedTimer t;
        t.start();
        {
            // Generated as a file made before the search index, kept as such, then given the index.
            auto db = Database::open(modMain.Con_Phone);
            contacts::removeSearchIndex(*db);
            benchcontacts::generateContacts(*db, g_rows);
            std::printf("%d contacts generated in %.1f s\n", g_rows, t.elapsed() / 1000.0);
        }
        Database::closeAll();
        QFile::copy(modMain.Phone_Path, g_dir + QStringLiteral("/older.mdb"));
        t.restart();
        contacts::ensureSearchIndex(*Database::open(modMain.Con_Phone));
        std::printf("the search index built in %.1f s\n", t.elapsed() / 1000.0);
        Database::closeAll();
        benchsupport::unencryptedCopy(modMain.Con_Phone, g_plain);
        Database::closeAll();
        QFile f(ready);
        f.open(QIODevice::WriteOnly);
    }
    useFolder(g_dir);
    modMain.User_ID = Database::open(modMain.Con_Phone)->scalar("SELECT MIN(ID) FROM tbl_User").toString();
}

// --- the searches ---------------------------------------------------------------

enum class Where { Quick, List };

struct Search {
    std::string name;
    Where where;
    SearchMode mode;
    QString text;
    int phone = 0;
    QString group;
};

const std::vector<Search>& searches()
{
    static const std::vector<Search> s = {
        {"quick/first_letter", Where::Quick, SearchMode::Letter, "م", 0, ""},
        {"quick/two_letters", Where::Quick, SearchMode::Letter, "مح", 0, ""},
        {"quick/three_letters", Where::Quick, SearchMode::Letter, "محم", 0, ""},
        {"quick/word", Where::Quick, SearchMode::Letter, "محمد", 0, ""},
        {"quick/last_name", Where::Quick, SearchMode::Letter, "کریمی", 0, ""},
        {"quick/organisation", Where::Quick, SearchMode::Letter, "پارس", 0, ""},
        {"quick/no_match", Where::Quick, SearchMode::Letter, "ثثث", 0, ""},
        {"list/letter_first", Where::List, SearchMode::Letter, "ک", 0, ""},
        {"list/letter_word", Where::List, SearchMode::Letter, "کریمی", 0, ""},
        {"list/full_name", Where::List, SearchMode::FullName, "علی ک", 0, ""},
        {"list/first_name_letter", Where::List, SearchMode::FirstName, "ز", 0, ""},
        {"list/first_name", Where::List, SearchMode::FirstName, "زهر", 0, ""},
        {"list/last_name", Where::List, SearchMode::LastName, "احمد", 0, ""},
        {"list/group", Where::List, SearchMode::Group, "علی", 0, "همکاران"},
        {"list/phone", Where::List, SearchMode::Phone, "0912", 6, ""},
        {"list/phone_two_digits", Where::List, SearchMode::Phone, "09", 6, ""},
    };
    return s;
}

// The statement a user without the program would write, and its texts.
std::pair<QString, QStringList> plainStatement(const Search& s)
{
    const QString all = QStringLiteral("SELECT * FROM tbl_Contacts WHERE ");
    const QString c = u'%' + s.text + u'%';
    const QString p = s.text + u'%';
    switch (s.mode) {
    case SearchMode::Letter: return {all + "Full_Name LIKE ? OR Company LIKE ?", {c, c}};
    case SearchMode::FullName: return {all + "Full_Search LIKE ?", {p}};
    case SearchMode::FirstName: return {all + "FName LIKE ?", {p}};
    case SearchMode::LastName: return {all + "LName LIKE ?", {p}};
    case SearchMode::Group: return {all + "\"Group\" LIKE ? AND Full_Name LIKE ?", {s.group + u'%', c}};
    case SearchMode::Phone: return {all + "Mobile LIKE ?", {p}};
    }
    return {};
}

// Runs the plain statement in a process of its own (the two engines cannot share
// one); returns its median over a few warm runs, in milliseconds.
double plainMs(const Search& s, qint64* rows)
{
    const auto [sql, texts] = plainStatement(s);
    QProcess p;
    p.start(QStringLiteral(RURAR_BENCH_BIN "/bench_plain_sqlite"),
            QStringList{g_plain, QStringLiteral("7"), sql} + texts);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "the plain statement failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    *rows = out.value(1).toLongLong();
    return out.value(5).toDouble();
}

frm_Main* g_main = nullptr;
frm_Contacts* g_list = nullptr;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The main window's quick search: the text before the last keystroke, then the keystroke.
double quickKeystroke(const QString& text)
{
    g_main->TFind->setText(text.chopped(1).isEmpty() ? QString() : text.chopped(1));
    settle();
    QElapsedTimer t;
    t.start();
    g_main->TFind->setText(text);
    g_main->S_DataGrid->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

void chooseMode(const Search& s)
{
    QRadioButton* opts[] = {g_list->Opt1, g_list->Opt2, g_list->Opt3, g_list->Opt4, g_list->Opt5, g_list->Opt6};
    opts[int(s.mode) - 1]->click();
    g_list->Cbo1->setCurrentIndex(s.phone);
    g_list->Cbo2->setCurrentIndex(qMax(0, g_list->Cbo2->findText(s.group)));
}

// The contact list's search: the text changes, the list is read, counted, shown.
double listSearch(const Search& s)
{
    chooseMode(s);
    g_list->TFind->setText(QString());
    settle();
    QElapsedTimer t;
    t.start();
    g_list->TFind->setText(s.text);
    g_list->DataGrid->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

std::map<std::string, double> g_ms;
std::map<std::string, qint64> g_count;

void searchBench(benchmark::State& state, const Search& s)
{
    // Warm: the same search was made once before.
    s.where == Where::Quick ? quickKeystroke(s.text) : listSearch(s);
    double total = 0;
    for (auto _ : state) {
        const double ms = s.where == Where::Quick ? quickKeystroke(s.text) : listSearch(s);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    g_ms[s.name] = total / double(state.iterations());
    const Recordset* rs = (s.where == Where::Quick ? g_main->Contact : g_list->Contact)->recordset();
    g_count[s.name] = const_cast<Recordset*>(rs)->recordCount();
    state.counters["rows"] = double(g_count[s.name]);
}

// --- the list ----------------------------------------------------------------------

void unloadList()
{
    if (auto* w = plat::forms::find<frm_Contacts>())
        w->unload();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Created, loaded, shown, activated, its first screen filled.
double openList(int sort)
{
    Database::open(modMain.Con_Setting)->execute("UPDATE tbl_Setting SET Sort_ID = ?", {sort});
    QElapsedTimer t;
    t.start();
    auto* w = plat::forms::instance<frm_Contacts>();
    w->show();
    QCoreApplication::processEvents();
    w->DataGrid->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

void openListBench(benchmark::State& state)
{
    const int sort = int(state.range(0));
    // Warm: the list was opened in this order once before.
    openList(sort);
    unloadList();
    double total = 0;
    for (auto _ : state) {
        const double ms = openList(sort);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        state.PauseTiming();
        unloadList();
        state.ResumeTiming();
    }
    g_ms["list/open_sort_" + std::to_string(sort)] = total / double(state.iterations());
}

double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// --- fresh processes -------------------------------------------------------------

// The program's state after the start-up: both files open, the main window loaded.
void startLikeTheProgram()
{
    Database::prepareKey(modMain.Con_Setting);
    Database::prepareKey(modMain.Con_Phone);
    Database::open(modMain.Con_Setting);
    Database::open(modMain.Con_Phone);
}

// Prints "ms <t> grown_mib <g> rss_mib <r>" for one measure in this fresh process.
int child(const QString& what, const QString& arg)
{
    startLikeTheProgram();
    g_main = plat::forms::instance<frm_Main>();
    g_main->show();
    settle();
    const double before = rssMiB();
    double ms = 0;
    if (what == u"list") {
        ms = openList(arg.toInt());
    } else {
        ms = quickKeystroke(arg);
    }
    settle();
    std::printf("ms %.3f grown_mib %.1f rss_mib %.1f\n", ms, rssMiB() - before, rssMiB());
    std::fflush(stdout);
    plat::forms::unloadOthers(nullptr, {});
    std::_Exit(0);
}

struct Fresh {
    double ms = -1, grownMiB = 0, rssMiB = 0;
};

Fresh freshOnce(const QString& what, const QString& arg)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fresh"), what, arg});
    Fresh f;
    if (!p.waitForFinished(600000))
        return f;
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    f.ms = out.value(1).toDouble();
    f.grownMiB = out.value(3).toDouble();
    f.rssMiB = out.value(5).toDouble();
    return f;
}

// The median of three fresh processes (the machine is shared: one run may be unlucky).
Fresh fresh(const QString& what, const QString& arg)
{
    std::vector<Fresh> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(freshOnce(what, arg));
    std::sort(runs.begin(), runs.end(), [](const Fresh& a, const Fresh& b) { return a.ms < b.ms; });
    return runs[1];
}

} // namespace

int main(int argc, char** argv)
{
    plat::keepFreedMemory(); // as the program's main() does
    benchsupport::prepareOffscreen();
    QApplication app(argc, argv);
    g_rows = benchsupport::rowsToGenerate(100000);
    prepareFolder();
    if (argc >= 4 && QByteArray(argv[1]) == "--fresh")
        return child(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    if (argc >= 2 && QByteArray(argv[1]) == "--prepare")
        return 0; // the folder is made; the figures come from a later run
    if (argc >= 2 && QByteArray(argv[1]) == "--build-older") {
        const QString copy = g_dir + QStringLiteral("/scratch.mdb");
        QFile::remove(copy);
        QFile::copy(g_dir + QStringLiteral("/older.mdb"), copy);
        const QString conn = connectionText(copy, plat::data::parseConnectionText(modMain.Con_Phone).password);
        QElapsedTimer t;
        t.start();
        contacts::ensureSearchIndex(*Database::open(conn), [](const contacts::BuildProgress& p) {
            std::fprintf(stderr, "%lld/%lld %d%%\n", p.rowsDone, p.rows, p.percent);
        });
        std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    std::printf("%d contacts; contacts file %.1f MB; %s\n", g_rows, g_fileBytes / 1e6,
                qPrintable(benchsupport::machine()));

    // In fresh processes first, before this one has read anything.
    // (RURAR_BENCH_FRESH=0 leaves them out, for a quicker look at the rest.)
    const bool freshRuns = qEnvironmentVariable("RURAR_BENCH_FRESH") != u"0";
    std::map<int, Fresh> coldList;
    Fresh coldFirstLetter, coldWord;
    if (freshRuns) {
        for (int sort = 0; sort <= 4; ++sort)
            coldList[sort] = fresh(QStringLiteral("list"), QString::number(sort));
        coldFirstLetter = fresh(QStringLiteral("quick"), QStringLiteral("م"));
        coldWord = fresh(QStringLiteral("quick"), QStringLiteral("کریمی"));
    }

    startLikeTheProgram();
    g_main = plat::forms::instance<frm_Main>();
    g_main->show();
    Database::open(modMain.Con_Setting)->execute("UPDATE tbl_Setting SET Sort_ID = 0");
    g_list = plat::forms::instance<frm_Contacts>();
    g_list->show();
    settle();

    std::map<std::string, std::pair<double, qint64>> plain;
    for (const Search& s : searches()) {
        benchmark::RegisterBenchmark(("Search/" + s.name).c_str(), [&s, &plain](benchmark::State& st) {
            qint64 rows = 0;
            plain[s.name].first = plainMs(s, &rows);
            plain[s.name].second = rows;
            searchBench(st, s);
        })->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
    }
    benchmark::RegisterBenchmark("List/open_warm/sort", [](benchmark::State& st) {
        unloadList();
        openListBench(st);
    })->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const bool large = g_rows >= 1000000;
    bool ok = true;
    auto verdict = [&ok](bool within) {
        ok = ok && within;
        return within ? "" : "  OVER THE LIMIT";
    };
    std::printf("\n%d contacts, contacts file %.1f MB, %s\n", g_rows, g_fileBytes / 1e6,
                qPrintable(benchsupport::machine()));
    std::printf("Searches (ms): ours / plain SQLite's simple LIKE on an unencrypted copy%s\n",
                large ? "" : " (limit 1.5 times)");
    for (const Search& s : searches()) {
        const double ours = g_ms[s.name];
        const double base = plain[s.name].first;
        const double ratio = base > 0 ? ours / base : 0;
        QString limit;
        bool within = true;
        if (large && s.where == Where::Quick) {
            const double cap = s.text.size() == 1 ? 150 : s.text.size() >= 3 ? 50 : 0;
            if (cap > 0) {
                within = ours <= cap;
                limit = QStringLiteral("limit %1 ms").arg(cap);
            }
        } else if (!large) {
            within = ratio <= 1.5;
            limit = QStringLiteral("limit 1.5");
        }
        std::printf("  %-26s %8.1f / %8.1f = %5.2f  (%lld rows; plain %lld)  %s%s\n", s.name.c_str(), ours, base,
                    ratio, g_count[s.name], plain[s.name].second, qPrintable(limit),
                    limit.isEmpty() ? "" : verdict(within));
    }
    std::printf("The contact list opened (ms), warm%s / first time in a fresh process%s, and what that process grew by:\n",
                large ? " (limit 500)" : "", large ? " (limit 1500)" : "");
    for (int sort = 0; sort <= 4; ++sort) {
        const double warm = g_ms["list/open_sort_" + std::to_string(sort)];
        const Fresh& c = coldList[sort];
        const double grown = c.grownMiB * 1024 * 1024 / double(g_fileBytes);
        std::printf("  sort %d: %8.1f / %8.1f   grew %.0f MiB = %.2f times the file (rss %.0f MiB)%s%s%s\n", sort, warm,
                    c.ms, c.grownMiB, grown, c.rssMiB, large ? verdict(warm <= 500) : "",
                    large && freshRuns ? verdict(c.ms <= 1500) : "", large && freshRuns ? verdict(grown <= 1.5) : "");
    }
    std::printf("The first quick search in a fresh process (ms): first letter %.1f, a word %.1f\n", coldFirstLetter.ms,
                coldWord.ms);
    std::printf("%s\n", ok ? "Every figure within its limit." : "Some figures are over their limits.");
    plat::forms::unloadOthers(nullptr, {});
    return 0;
}
