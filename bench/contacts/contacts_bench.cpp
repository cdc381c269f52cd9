// The contacts as a user waits for them, on the project's generated contacts
// (100,000 by default; RURAR_BENCH_ROWS=1000000 for the large file), each figure
// beside the honest baseline for the same output and beside its goal:
//
//   searches     texts of 1, 2, 3, 5 and 8 letters, full names of 20 and 30
//                letters, a phone number's beginning in each set of digits and
//                typed with a blank, and a text found nowhere: the keystroke to
//                the grid's first screen against plain SQLite stopping at that
//                screen (LIMIT), and every match with every column against
//                plain SQLite stepping every match; beside them, as the
//                practical limit, FTS5's trigram index of the system's SQLite.
//                Medians of interleaved runs; plain SQLite runs in a process of
//                its own on an unencrypted copy, warm.
//   the list     the contact list opened in each sort order, warm, and for the
//                first time in a fresh process, with what the process grows by
//   % and _      the contact list's search for a LIKE wildcard (it scans): its
//                first screen, its last key and what the process grows by
//   the build    a file made before the search index opened by a fresh process:
//                the build's time, its splash sampled on the screen of a bare X
//                server (Xvfb) as a user sees it, the process's memory
//                afterwards against a normal start of the same file, the file's
//                free pages; the shares of the build's parts, on another copy
//   saves        2,000 single saves (inserts, updates, deletes) right after the
//                build, the program's merging at work; 20,000 further writes
//                nobody merges; then the same 2,000 saves twice, paced, alone on
//                the file and with another program idle on it, merging what
//                those writes added: the slowest save, the p99, the median and
//                the save furthest behind plain SQLite's same save, and the
//                other program's longest window stall; then 300 paced saves
//                beside another program whose user searches "%", searches "ا"
//                and opens the list, again and again
//
// The generated file is kept in RURAR_BENCH_DIR (default /tmp/rurar-bench-<rows>)
// and used again by later runs ("--prepare" only makes it); the build and the
// saves work on a copy that is removed afterwards. The machine's core count and
// load are printed at the start and at the end, and the load beside the figures
// of the build and the saves.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_record.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/frm_Contacts.h"
#include "app/frm_Main.h"
#include "app/frm_Splash.h"
#include "app/modMain.h"
#include "bench_support.h"
#include "contact_generator.h"
#include "platform/core/memory.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/database.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/search/search_index.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace plat::data;
using contacts::SearchMode;

namespace {

int g_rows = 0;
QString g_dir;   // the program folder with the generated contacts
QString g_plain; // the unencrypted copy
QString g_older; // the generated file as it was before the search index
qint64 g_fileBytes = 0;

QString benchDir(int rows)
{
    const QString d = qEnvironmentVariable("RURAR_BENCH_DIR");
    return d.isEmpty() ? QDir::tempPath() + QStringLiteral("/rurar-bench-%1").arg(rows) : d;
}

QString contactsPassword()
{
    return parseConnectionText(modMain.Con_Phone).password;
}

// Points the program at the folder: installation values, connection texts.
void useFolder(const QString& folder)
{
    benchsupport::installProgramFolder(folder);
    g_fileBytes = QFileInfo(modMain.Phone_Path).size();
}

// Reads a file through, so that the system holds it in its cache (this
// machine lets go of a file's cached pages while other files are written).
void holdInTheSystemsCache(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.read(4 << 20).isEmpty()) {
    }
}

// Points the contacts connection at another file with the same key.
void useContactsFile(const QString& file)
{
    modMain.Con_Phone = connectionText(file, contactsPassword());
    modMain.Con_Local_Phone = modMain.Con_Phone;
    modMain.Phone_Path = file;
}

// Makes the folder once: installed, the contacts generated in a file without
// the search index (kept as it is), the index built, the unencrypted copy with
// its trigram index.
void prepareFolder()
{
    g_dir = benchDir(g_rows);
    g_plain = g_dir + QStringLiteral("/plain.db");
    g_older = g_dir + QStringLiteral("/older.mdb");
    const QString ready = g_dir + QStringLiteral("/bench-ready");
    if (!QFileInfo::exists(ready)) {
        QDir(g_dir).removeRecursively();
        QDir().mkpath(g_dir);
        useFolder(g_dir);
        QElapsedTimer t;
        t.start();
        {
            auto db = Database::open(modMain.Con_Phone);
            contacts::removeSearchIndex(*db);
            benchcontacts::generateContacts(*db, g_rows);
        }
        Database::closeAll();
        std::printf("%d contacts generated in %.1f s\n", g_rows, t.elapsed() / 1000.0);
        QFile::copy(modMain.Phone_Path, g_older);
        contacts::ensureSearchIndex(*Database::open(modMain.Con_Phone));
        Database::closeAll();
        benchsupport::unencryptedCopy(modMain.Con_Phone, g_plain);
        Database::closeAll();
        QFile f(ready);
        f.open(QIODevice::WriteOnly);
    }
    // The practical limit, added to the unencrypted copy once (also to folders
    // made before it was measured).
    const QString trigramReady = g_dir + QStringLiteral("/trigram-ready");
    if (!QFileInfo::exists(trigramReady)) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(RURAR_BENCH_BIN "/bench_plain_sqlite"), {g_plain, QStringLiteral("--trigram")});
        p.waitForFinished(-1);
        if (p.exitCode() == 0) {
            std::printf("the trigram index of the unencrypted copy built in %s s\n",
                        p.readAllStandardOutput().trimmed().constData());
            QFile f(trigramReady);
            f.open(QIODevice::WriteOnly);
        }
    }
    useFolder(g_dir);
    // A folder made with an earlier form of the index: the contacts file made
    // again from the copy kept without it, and the index built.
    if (!contacts::searchIndexReady(modMain.Con_Phone)) {
        Database::closeAll();
        QFile::remove(modMain.Phone_Path + QStringLiteral("-journal"));
        QFile::remove(modMain.Phone_Path);
        QFile::copy(g_older, modMain.Phone_Path);
        contacts::ensureSearchIndex(*Database::open(modMain.Con_Phone));
        Database::closeAll();
        useFolder(g_dir);
        std::printf("the search index of the contacts file built again (an earlier form)\n");
    }
    modMain.User_ID = Database::open(modMain.Con_Phone)->scalar("SELECT MIN(ID) FROM tbl_User").toString();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// The machine's load over the last minute.
double load1()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0).toDouble();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The program's state after the start-up: both files open, the main window loaded.
frm_Main* startLikeTheProgram()
{
    Database::prepareKey(modMain.Con_Setting);
    Database::prepareKey(modMain.Con_Phone);
    Database::open(modMain.Con_Setting);
    Database::open(modMain.Con_Phone);
    auto* main = plat::forms::instance<frm_Main>();
    main->show();
    settle();
    return main;
}

// --- plain SQLite, in a process of its own --------------------------------------

class Plain {
public:
    struct Answer {
        double ms = -1;
        qint64 rows = 0;  // rows stepped by the last statement
        qint64 first = 0; // the first value of the first statement (a count)
    };

    // Reads the unencrypted copy; or, `writing`, makes saves in `file` (a copy of it).
    explicit Plain(const QString& file = g_plain, bool writing = false)
    {
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QStringLiteral(RURAR_BENCH_BIN "/bench_plain_sqlite"),
                 {file, writing ? QStringLiteral("--write") : QStringLiteral("--serve")});
        p_.waitForStarted();
    }
    ~Plain()
    {
        p_.closeWriteChannel();
        p_.waitForFinished();
    }

    // Runs the statements (each its SQL and texts) one after the other.
    Answer run(const std::vector<QStringList>& statements)
    {
        QStringList parts;
        for (const QStringList& s : statements)
            parts << s.join(QChar(0x1f));
        p_.write(parts.join(QChar(0x1e)).toUtf8() + '\n');
        while (!p_.canReadLine() && p_.waitForReadyRead(-1)) {
        }
        const QList<QByteArray> out = p_.readLine().trimmed().split(' ');
        Answer a;
        a.ms = out.value(0).toDouble();
        a.rows = out.value(out.size() - 2).toLongLong();
        a.first = out.value(out.size() - 1).toLongLong();
        return a;
    }

private:
    QProcess p_;
};

// --- the searches ---------------------------------------------------------------

enum class Where { Quick, List };

struct Search {
    const char* name;
    Where where;
    SearchMode mode;
    QString text;
    QString stored; // the text as the file stores it (digits), for plain SQLite
};

int mobileIndex()
{
    const auto& fields = contacts::phoneFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].field == u"Mobile")
            return int(i);
    return 0;
}

const std::vector<Search>& searches()
{
    static const std::vector<Search> s = {
        {"1 letter", Where::Quick, SearchMode::Letter, "م", "م"},
        {"2 letters", Where::Quick, SearchMode::Letter, "مح", "مح"},
        {"3 letters", Where::Quick, SearchMode::Letter, "محم", "محم"},
        {"5 letters", Where::Quick, SearchMode::Letter, "کریمی", "کریمی"},
        {"8 letters", Where::Quick, SearchMode::Letter, "امیرحسین", "امیرحسین"},
        {"full name, 20 letters", Where::Quick, SearchMode::Letter, "خانم فاطمه گلپایگانی", "خانم فاطمه گلپایگانی"},
        // of common pieces, and found a few times only
        {"full name, 30 letters", Where::Quick, SearchMode::Letter, "آقاي محمدرضا میرزایی گلپایگانی",
         "آقاي محمدرضا میرزایی گلپایگانی"},
        {"phone, typed with blanks", Where::List, SearchMode::Phone, "0912 1", "09121"},
        {"phone, ASCII digits", Where::List, SearchMode::Phone, "0912", "0912"},
        {"phone, Persian digits", Where::List, SearchMode::Phone, "۰۹۱۲", "0912"},
        {"phone, Arabic digits", Where::List, SearchMode::Phone, "٠٩١٢", "0912"},
        {"no match", Where::Quick, SearchMode::Letter, "ثثث", "ثثث"},
    };
    return s;
}

frm_Main* g_main = nullptr;
frm_Contacts* g_list = nullptr;

int visibleRows(DataGrid* grid)
{
    const int row = qMax(1, grid->verticalHeader()->defaultSectionSize());
    return (grid->viewport()->height() + row - 1) / row;
}

// The main window's quick search: the text before the last keystroke, then the keystroke.
// The quick search's box holding `before`, settled, then `text`: the
// milliseconds to the repainted first screen.
double quickSearchFrom(const QString& before, const QString& text)
{
    g_main->TFind->setText(before);
    settle();
    QElapsedTimer t;
    t.start();
    g_main->TFind->setText(text);
    g_main->S_DataGrid->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

// The last letter of the text typed.
double quickKeystroke(const QString& text)
{
    return quickSearchFrom(text.chopped(1), text);
}

void chooseMode(SearchMode mode)
{
    QRadioButton* opts[] = {g_list->Opt1, g_list->Opt2, g_list->Opt3, g_list->Opt4, g_list->Opt5, g_list->Opt6};
    opts[int(mode) - 1]->click();
    g_list->Cbo1->setCurrentIndex(mobileIndex());
}

// The contact list's search: the text changes, the list is read, counted, shown.
double listSearch(const Search& s)
{
    chooseMode(s.mode);
    g_list->TFind->setText(QString());
    settle();
    QElapsedTimer t;
    t.start();
    g_list->TFind->setText(s.text);
    const double typed = t.nsecsElapsed() / 1e6;
    g_list->DataGrid->viewport()->repaint();
    if (qEnvironmentVariableIsSet("RURAR_BENCH_TELL_SEARCHES"))
        std::fprintf(stderr, "  typed %.1f, painted %.1f\n", typed, t.nsecsElapsed() / 1e6);
    return t.nsecsElapsed() / 1e6;
}

// Every match with every column, as a record set that holds its rows reads them.
double allMatches(const Search& s, qint64* rows)
{
    const contacts::Statement st = contacts::searchStatement(s.mode, s.text, mobileIndex(), {}, true);
    QElapsedTimer t;
    t.start();
    plat::FreedMemoryHandedBack handedBack;
    Recordset rs;
    rs.open(modMain.Con_Phone, st.sql, st.params);
    *rows = rs.recordCount();
    const double ms = t.nsecsElapsed() / 1e6;
    rs.close();
    return ms;
}

// The same outputs from plain SQLite: the simple LIKE, and the trigram index.
struct PlainStatements {
    std::vector<QStringList> first, all, trigramFirst, trigramAll;
};

PlainStatements plainStatements(const Search& s, int screen)
{
    const QString limit = QStringLiteral(" LIMIT %1").arg(screen);
    const QString c = u'%' + s.stored + u'%';
    PlainStatements p;
    if (s.mode == SearchMode::Phone) {
        const QString where = QStringLiteral(" FROM tbl_Contacts WHERE Mobile LIKE ?");
        const QString tw = QStringLiteral(" FROM trig JOIN tbl_Contacts c ON c.ID = trig.rowid WHERE trig.Mobile LIKE ?");
        const QString prefix = s.stored + u'%';
        // The list shows how many it found beside its first screen.
        p.first = {{"SELECT count(*)" + where, prefix}, {"SELECT *" + where + limit, prefix}};
        p.all = {{"SELECT *" + where, prefix}};
        p.trigramFirst = {{"SELECT count(*)" + tw, prefix}, {"SELECT c.*" + tw + limit, prefix}};
        p.trigramAll = {{"SELECT c.*" + tw, prefix}};
        return p;
    }
    const QString where = QStringLiteral(" FROM tbl_Contacts WHERE Full_Name LIKE ? OR Company LIKE ?");
    p.first = {{"SELECT *" + where + limit, c, c}};
    p.all = {{"SELECT *" + where, c, c}};
    if (s.stored.size() >= 3) {
        const QString tw = QStringLiteral(" FROM trig JOIN tbl_Contacts c ON c.ID = trig.rowid WHERE trig MATCH ?");
        const QString phrase = QStringLiteral("{Full_Name Company}: \"%1\"").arg(s.stored);
        p.trigramFirst = {{"SELECT c.*" + tw + limit, phrase}};
        p.trigramAll = {{"SELECT c.*" + tw, phrase}};
    } else {
        // Fewer than three letters: the trigram index cannot answer, its table is scanned.
        const QString tw = QStringLiteral(" FROM trig JOIN tbl_Contacts c ON c.ID = trig.rowid "
                                          "WHERE trig.Full_Name LIKE ? OR trig.Company LIKE ?");
        p.trigramFirst = {{"SELECT c.*" + tw + limit, c, c}};
        p.trigramAll = {{"SELECT c.*" + tw, c, c}};
    }
    return p;
}

struct SearchFigures {
    double ours = 0, plain = 0, trigram = 0, oursAll = 0, plainAll = 0, trigramAll = 0;
    qint64 rows = 0, plainRows = 0, screen = 0;
};

// Long names pasted whole into the quick search, each never asked before in
// this process: what nothing learnt earlier helps with (the generator's names,
// 19 to 31 letters, each found or not).
struct PastedFigures {
    double median = 0, slowest = 0;
    int names = 0;
};
PastedFigures pastedNames()
{
    const QStringList names = {
        "خانم مریم پاک‌نژاد", "آقای کوروش میرزایی", "خانم نازنین گلپایگانی", "آقای علی‌رضا اصفهانی",
        "خانم کتایون خوش‌رو شیرازی", "آقای امیرحسین پورمحمد", "خانم معصومه سلیمانی تهرانی",
        "آقای محمدرضا یزدانی کرمانی", "مهندس داریوش حیدری", "دکتر فرشته نیک‌نام گلپایگانی"};
    std::vector<double> ms;
    for (const QString& name : names)
        ms.push_back(quickSearchFrom(QString(), name));
    PastedFigures f;
    f.names = int(names.size());
    f.slowest = *std::max_element(ms.begin(), ms.end());
    f.median = median(ms);
    return f;
}

SearchFigures measureSearch(Plain& plain, const Search& s, int roundsFirst, int roundsAll)
{
    const int screen = visibleRows(s.where == Where::Quick ? g_main->S_DataGrid : g_list->DataGrid);
    const PlainStatements p = plainStatements(s, screen);
    auto ours = [&] { return s.where == Where::Quick ? quickKeystroke(s.text) : listSearch(s); };
    // Warm: each side once before the runs.
    ours();
    plain.run(p.first);
    plain.run(p.trigramFirst);
    std::vector<double> o, b, tg, oa, ba, ta;
    for (int r = 0; r < roundsFirst; ++r) {
        o.push_back(ours());
        b.push_back(plain.run(p.first).ms);
        tg.push_back(plain.run(p.trigramFirst).ms);
    }
    SearchFigures f;
    f.screen = screen;
    for (int r = 0; r < roundsAll; ++r) {
        oa.push_back(allMatches(s, &f.rows));
        const Plain::Answer a = plain.run(p.all);
        ba.push_back(a.ms);
        f.plainRows = a.rows;
        ta.push_back(plain.run(p.trigramAll).ms);
    }
    f.ours = median(o);
    f.plain = median(b);
    f.trigram = median(tg);
    f.oursAll = median(oa);
    f.plainAll = median(ba);
    f.trigramAll = median(ta);
    return f;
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

double openListWarm(int sort, int rounds)
{
    openList(sort);
    unloadList();
    std::vector<double> v;
    for (int r = 0; r < rounds; ++r) {
        v.push_back(openList(sort));
        unloadList();
    }
    return median(v);
}

// --- fresh processes -------------------------------------------------------------

// Prints "key value ..." for one measure in this fresh process.
void report(const std::vector<std::pair<const char*, double>>& values)
{
    for (const auto& [k, v] : values)
        std::printf("%s %.3f ", k, v);
    std::printf("\n");
    std::fflush(stdout);
}

// The list or a quick search, the first time after the start.
void childFirstTime(const QString& what, const QString& arg)
{
    g_main = startLikeTheProgram();
    const double before = rssMiB();
    const double ms = what == u"list" ? openList(arg.toInt()) : quickKeystroke(arg);
    settle();
    report({{"ms", ms}, {"grown_mib", rssMiB() - before}, {"rss_mib", rssMiB()}});
}

// The list's search for a wildcard: its first screen, then its last key.
void childWildcard(const QString& text)
{
    g_main = startLikeTheProgram();
    Database::open(modMain.Con_Setting)->execute("UPDATE tbl_Setting SET Sort_ID = 0");
    g_list = plat::forms::instance<frm_Contacts>();
    g_list->show();
    settle();
    chooseMode(SearchMode::Letter);
    settle();
    const double before = rssMiB();
    QElapsedTimer t;
    t.start();
    g_list->TFind->setText(text);
    g_list->DataGrid->viewport()->repaint();
    const double first = t.nsecsElapsed() / 1e6;
    const double atFirst = rssMiB() - before;
    const int shown = g_list->Contact->recordset()->fetchedCount();
    while (g_list->Contact->recordset()->isFetching())
        QCoreApplication::processEvents();
    const double last = t.nsecsElapsed() / 1e6;
    settle();
    report({{"first_ms", first},
            {"first_rows", shown},
            {"grown_first_mib", atFirst},
            {"last_ms", last},
            {"rows", g_list->Contact->recordset()->recordCount()},
            {"count_shown", g_list->LCount->text().toDouble()},
            {"grown_mib", rssMiB() - before}});
}

// Watches the bar and the text of the build.
class BuildWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o == bar) {
            const double now = clock.nsecsElapsed() / 1e6;
            if (bar->value() != lastValue) {
                if (lastValue >= 0)
                    longestStill = qMax(longestStill, now - lastMove);
                lastMove = now;
                lastValue = bar->value();
                ++moves;
            }
        }
        if (e->type() == QEvent::Paint && o == text && text->text() != lastText) {
            lastText = text->text();
            ++texts;
        }
        return false;
    }
    plat::forms::XPProgressBar* bar = nullptr;
    plat::forms::Label* text = nullptr;
    QElapsedTimer clock;
    int lastValue = -1, moves = 0, texts = 0;
    double lastMove = 0, longestStill = 0;
    QString lastText;
};

// The splash as the user sees it: a rectangle of the X server's screen
// sampled every 20 ms on a thread (and a connection to the server) of its own;
// the longest time it stayed the same. Only under an X server (xcb).
class ScreenWatch {
public:
    bool start(const QRect& r)
    {
        conn_ = xcb_connect(nullptr, nullptr);
        if (!conn_ || xcb_connection_has_error(conn_))
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        rect_ = r;
        clock_.start();
        thread_ = std::thread([this] {
            QByteArray last;
            double lastChange = 0;
            while (!stop_) {
                const QByteArray now = grab();
                const double t = clock_.nsecsElapsed() / 1e6;
                if (now != last) {
                    if (!last.isEmpty())
                        longestStill_ = qMax(longestStill_, t - lastChange);
                    lastChange = t;
                    last = now;
                    ++changes_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            longestStill_ = qMax(longestStill_, clock_.nsecsElapsed() / 1e6 - lastChange);
        });
        return true;
    }
    // Stops sampling; the time since the last change counts as still.
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (conn_)
            xcb_disconnect(conn_);
        conn_ = nullptr;
    }
    ~ScreenWatch() { stop(); }
    double longestStillMs() const { return longestStill_; }
    int changes() const { return changes_; }

private:
    QByteArray grab()
    {
        auto cookie = xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, qint16(rect_.x()), qint16(rect_.y()),
                                    quint16(rect_.width()), quint16(rect_.height()), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(conn_, cookie, nullptr);
        if (!reply)
            return {};
        QByteArray pixels(reinterpret_cast<const char*>(xcb_get_image_data(reply)), xcb_get_image_data_length(reply));
        free(reply);
        return pixels;
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    QRect rect_;
    QElapsedTimer clock_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    double longestStill_ = 0;
    int changes_ = 0;
};

struct FileState {
    double mb = 0, freePercent = 0;
};

FileState fileState(const QString& file)
{
    auto db = Database::openSeparate(connectionText(file, contactsPassword()));
    const double pages = db->scalar("PRAGMA page_count").toDouble();
    return {QFileInfo(file).size() / 1e6, 100.0 * db->scalar("PRAGMA freelist_count").toDouble() / qMax(1.0, pages)};
}

// The start on a file without the search index: the splash builds it.
void childBuild(const QString& file)
{
    useContactsFile(file);
    Database::prepareKey(modMain.Con_Setting);
    Database::open(modMain.Con_Setting);
    auto* splash = plat::forms::instance<frm_Splash>();
    splash->Timer->setEnabled(false);
    splash->Timer1->setEnabled(false);
    splash->show();
    settle();
    BuildWatch watch;
    watch.bar = splash->PBIndex;
    watch.text = splash->Label1;
    splash->PBIndex->installEventFilter(&watch);
    splash->Label1->installEventFilter(&watch);
    // Under an X server, what the screen shows of the splash (its window drawn
    // by the server, as a user sees it).
    ScreenWatch screen;
    bool onScreen = false;
    if (QGuiApplication::platformName() == u"xcb") {
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 500) // mapped and painted
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        onScreen = screen.start(splash->frameGeometry().intersected(splash->screen()->geometry()));
    }
    watch.clock.start();
    contacts::buildSearchIndexShowing(modMain.Con_Phone, splash->PBIndex, splash->Label1);
    const double seconds = watch.clock.nsecsElapsed() / 1e9;
    screen.stop();
    splash->unload();
    settle();
    startLikeTheProgram();
    settle();
    const FileState f = fileState(file);
    report({{"seconds", seconds},
            {"bar_moves", watch.moves},
            {"bar_still_ms", watch.longestStill},
            {"texts", watch.texts},
            {"on_screen", onScreen ? 1 : 0},
            {"screen_still_ms", screen.longestStillMs()},
            {"screen_changes", screen.changes()},
            {"load", load1()},
            {"rss_mib", rssMiB()},
            {"file_mb", f.mb},
            {"free_percent", f.freePercent}});
}

// The build's parts (index_build.h), each in its own units: when each began
// and ended, as shares of the build's time; what the weights of the bar are
// measured by.
void childShares(const QString& file)
{
    useContactsFile(file);
    auto db = Database::open(modMain.Con_Phone);
    QElapsedTimer t;
    t.start();
    double begun[5] = {-1, -1, -1, -1, -1}, ended[5] = {-1, -1, -1, -1, -1};
    double longestStill = 0, lastMove = 0;
    int lastPermille = 0, stillAt = 0;
    contacts::ensureSearchIndex(*db, [&](const contacts::BuildProgress& p) {
        const double now = t.nsecsElapsed() / 1e6;
        const int parts[5] = {p.taken, p.sorted, p.indexes, p.copied, p.values};
        for (int i = 0; i < 5; ++i) {
            if (parts[i] > 0 && begun[i] < 0)
                begun[i] = now;
            if (parts[i] >= 1000 && ended[i] < 0)
                ended[i] = now;
        }
        if (p.permille > lastPermille) {
            if (now - lastMove > longestStill)
                stillAt = lastPermille;
            longestStill = qMax(longestStill, now - lastMove);
            lastMove = now;
            lastPermille = p.permille;
        }
    });
    const double all = t.nsecsElapsed() / 1e6;
    report({{"ms", all},
            {"taken_from", begun[0] / all}, {"taken_to", ended[0] / all},
            {"sorted_from", begun[1] / all}, {"sorted_to", ended[1] / all},
            {"indexes_from", begun[2] / all}, {"indexes_to", ended[2] / all},
            {"copied_from", begun[3] / all}, {"copied_to", ended[3] / all},
            {"values_from", begun[4] / all}, {"values_to", ended[4] / all},
            {"share_still_ms", longestStill},
            {"still_at", stillAt},
            {"load", load1()}});
}

// A normal start of the same file, the index there.
void childNormalStart(const QString& file)
{
    useContactsFile(file);
    startLikeTheProgram();
    contacts::buildSearchIndexShowing(modMain.Con_Phone, new plat::forms::XPProgressBar);
    settle();
    report({{"rss_mib", rssMiB()}});
}

// Single saves as the editors make them, the program's event loop between them.
// With `plain`, each save is followed by the same save made by plain SQLite in
// its copy of the file without the search index (the baseline: what the disk
// and the engine take for such a save).
class Saves {
public:
    explicit Saves(Plain* plain, quint32 seed = 4711) : plain_(plain), r_(seed)
    {
        top_ = Database::open(modMain.Con_Phone)->scalar("SELECT max(ID) FROM tbl_Contacts").toLongLong();
    }

    // Makes `count` saves; gives their milliseconds, and the baseline's of the
    // same save in `plainMs` (-1 where there was none). With `burst`, the
    // program idles 0.3 to 0.9 s after every `burst` saves, as a user between
    // two series of saves (another PC's merging takes its steps then); with
    // `paceMs`, it idles up to that long after each save, as saves come one by
    // one from users at work.
    std::vector<double> run(int count, std::vector<double>* plainMs = nullptr, int burst = 0, int paceMs = 0)
    {
        std::vector<double> ms;
        ms.reserve(size_t(count));
        longestWaitMs_ = 0;
        for (int i = 0; i < count; ++i) {
            const qint64 waitedBefore = Database::open(modMain.Con_Phone)->lockWaitsUs();
            ms.push_back(saveOnce(i));
            longestWaitMs_ =
                qMax(longestWaitMs_, (Database::open(modMain.Con_Phone)->lockWaitsUs() - waitedBefore) / 1000.0);
            if (plainMs)
                plainMs->push_back(plain_ && !plainSave_.isEmpty() ? plain_->run({plainSave_}).ms : -1);
            QCoreApplication::processEvents();
            if (paceMs > 0) {
                QElapsedTimer idle;
                idle.start();
                const int ms = int(r_.bounded(quint32(paceMs)));
                while (idle.elapsed() < ms)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            if (burst > 0 && (i + 1) % burst == 0) {
                QElapsedTimer idle;
                idle.start();
                const int ms = 300 + int(r_.bounded(600u));
                while (idle.elapsed() < ms)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }
        return ms;
    }
    // The longest a save of the last run() slept waiting for another connection's lock.
    double longestWaitMs() const { return longestWaitMs_; }

private:
    contacts::EditorValues values(int i)
    {
        static const QStringList first = {"علی", "زهرا", "محمد", "مریم", "كاوه", "نرگس", "امیرحسین", "سارا"};
        static const QStringList last = {"کریمی", "احمدي", "رضایی", "گلپایگانی", "موسوی", "نیک\u200Cنام"};
        contacts::EditorValues v;
        v.first = first[i % first.size()];
        v.last = last[(i / 3) % last.size()];
        v.company = i % 4 == 0 ? QStringLiteral("شرکت پارس %1").arg(i) : QString();
        v.sex = i % 2 ? contacts::Sex::Woman : contacts::Sex::Man;
        v.birthDate = QStringLiteral("____/__/__");
        return v;
    }

    // An existing contact, opened as the editor opens it.
    bool openSome(Recordset& rs)
    {
        for (int tries = 0; tries < 20; ++tries) {
            rs.open(modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_Contacts WHERE ID = ?"),
                    {qlonglong(1 + r_.bounded(quint32(top_)))});
            if (!rs.eof())
                return true;
        }
        return false;
    }

    // The fields a save wrote, as plain SQLite's statement: its SQL and texts.
    static QStringList plainStatement(const QString& verb, const QStringList& fields, const Recordset& rs, qlonglong id)
    {
        QStringList statement{QString()};
        QStringList quoted;
        for (const QString& f : fields) {
            statement << rs.value(f).toString();
            quoted << u'"' + f + u'"';
        }
        if (verb == u"INSERT") {
            statement[0] = QStringLiteral("INSERT INTO tbl_Contacts (%1) VALUES (%2)")
                               .arg(quoted.join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u','));
        } else {
            statement[0] = QStringLiteral("UPDATE tbl_Contacts SET %1 = ? WHERE ID = CAST(? AS INTEGER)")
                               .arg(quoted.join(QStringLiteral(" = ?, ")));
            statement << QString::number(id);
        }
        return statement;
    }

    double saveOnce(int i)
    {
        Recordset rs;
        const int kind = i % 10; // 3 inserts, 5 updates, 2 deletes in 10
        QElapsedTimer t;
        QStringList fields = {QStringLiteral("FName"), QStringLiteral("LName"), QStringLiteral("Mobile")};
        auto derived = [&rs, &fields](const contacts::EditorValues& v) {
            for (const auto& [field, value] : contacts::derivedFields(v, [&rs](const QString& f) { return rs.value(f); }))
                fields << field;
            contacts::writeDerivedFields(rs, v);
        };
        plainSave_.clear();
        if (kind < 3) {
            rs.open(modMain.Con_Phone, QStringLiteral("SELECT * FROM tbl_Contacts WHERE 0 = 1"));
            rs.addNew();
            const contacts::EditorValues v = values(i);
            rs.setValue("FName", v.first);
            rs.setValue("LName", v.last);
            rs.setValue("Company", v.company.isEmpty() ? QVariant() : QVariant(v.company));
            rs.setValue("Mobile", QStringLiteral("0912%1").arg(1000000 + i));
            derived(v);
            if (!v.company.isEmpty())
                fields << QStringLiteral("Company");
            plainSave_ = plainStatement(QStringLiteral("INSERT"), fields, rs, 0);
            t.start();
            rs.update();
        } else if (!openSome(rs)) {
            return 0;
        } else if (kind < 8) {
            const contacts::EditorValues v = values(i);
            rs.setValue("FName", v.first);
            rs.setValue("LName", v.last);
            rs.setValue("Mobile", QStringLiteral("0935%1").arg(1000000 + i));
            derived(v);
            plainSave_ = plainStatement(QStringLiteral("UPDATE"), fields, rs, rs.value("ID").toLongLong());
            t.start();
            rs.updateBatch();
        } else {
            plainSave_ = {QStringLiteral("DELETE FROM tbl_Contacts WHERE ID = CAST(? AS INTEGER)"),
                          rs.value("ID").toString()};
            t.start();
            rs.deleteRow();
        }
        return t.nsecsElapsed() / 1e6;
    }

    Plain* plain_;
    QStringList plainSave_; // the last save, as plain SQLite's statement
    QRandomGenerator r_;
    qint64 top_ = 0;
    double longestWaitMs_ = 0;
};

// What the idle merging did while the program ran.
struct Merging {
    double longestStepMs = 0;
    int steps = 0;
};

Merging merging()
{
    const auto* m = IndexMerging::current();
    return m ? Merging{m->longestStepMs(), m->steps()} : Merging{};
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Saves and the same saves by plain SQLite, as the user feels them: the
// slowest, the 99th percentile, the median, and the pair where ours was
// furthest behind plain SQLite's same row.
struct SaveFigures {
    double max = -1, p99 = -1, median = -1;
    double plainMax = -1, plainP99 = -1, plainMedian = -1;
    double pairOurs = -1, pairPlain = -1;
    double load = 0;
};

SaveFigures figuresOf(const std::vector<double>& ours, const std::vector<double>& plain)
{
    SaveFigures f;
    std::vector<double> p;
    for (double v : plain)
        if (v >= 0)
            p.push_back(v);
    if (!ours.empty())
        f.max = *std::max_element(ours.begin(), ours.end());
    f.p99 = percentile(ours, 0.99);
    f.median = median(ours);
    if (!p.empty())
        f.plainMax = *std::max_element(p.begin(), p.end());
    f.plainP99 = percentile(p, 0.99);
    f.plainMedian = median(p);
    double worst = -1e300;
    for (size_t i = 0; i < ours.size() && i < plain.size(); ++i)
        if (plain[i] >= 0 && ours[i] - plain[i] > worst) {
            worst = ours[i] - plain[i];
            f.pairOurs = ours[i];
            f.pairPlain = plain[i];
        }
    f.load = load1();
    return f;
}

void addFigures(std::vector<std::pair<QByteArray, double>>& out, const char* name, const SaveFigures& f)
{
    const std::pair<const char*, double> values[] = {
        {"max", f.max},           {"p99", f.p99},           {"median", f.median},       {"plain_max", f.plainMax},
        {"plain_p99", f.plainP99}, {"plain_median", f.plainMedian}, {"pair_ours", f.pairOurs}, {"pair_plain", f.pairPlain},
        {"load", f.load}};
    for (const auto& [key, value] : values)
        out.emplace_back(QByteArray(name) + '_' + key, value);
}

// Idles until the merging has nothing left to do (at most a minute).
void idleUntilMerged()
{
    QElapsedTimer t;
    t.start();
    const auto* m = IndexMerging::current();
    while (m && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (!m->merging() && t.elapsed() > 1500)
            break;
    }
}

// True when the index finds what the scan finds for a few texts.
bool indexEqualsScan()
{
    auto db = Database::open(modMain.Con_Phone);
    for (const char* text : {"کریمی", "علی", "0935", "ژ"}) {
        for (const SearchMode mode : {SearchMode::Letter, SearchMode::Phone}) {
            const contacts::Statement a = contacts::searchStatement(mode, text, mobileIndex(), {}, true);
            const contacts::Statement b = contacts::searchStatement(mode, text, mobileIndex(), {}, false);
            const QString sum = QStringLiteral("SELECT count(*), total(ID) FROM (%1)");
            if (db->scalar(sum.arg(a.sql), a.params) != db->scalar(sum.arg(b.sql), b.params))
                return false;
        }
    }
    return true;
}

// Tells the parent that this child runs (startIdleProgram() waits for it).
void sayReady()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

// A child that works until the parent closes its standard input: says it
// runs, and tells when the input is closed.
class ParentLink {
public:
    ParentLink()
        : input_([this] {
              char c;
              while (std::fread(&c, 1, 1, stdin) == 1) {
              }
              done_ = true;
          })
    {
        sayReady();
    }
    ~ParentLink() { input_.join(); }
    bool done() const { return done_; }

private:
    std::atomic<bool> done_{false};
    std::thread input_;
};

// The other PC: the program started on the file and left idle, its merging
// at work on what the writes of the saving process added, the longest stall
// of its window's event loop measured (a 10 ms timer's longest gap). Says
// "ready" when it runs, and reports when its standard input closes.
void childIdle(const QString& file)
{
    useContactsFile(file);
    startLikeTheProgram();
    contacts::buildSearchIndexShowing(modMain.Con_Phone, new plat::forms::XPProgressBar);
    settle();
    QElapsedTimer sinceTick;
    double stall = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] { stall = qMax(stall, sinceTick.nsecsElapsed() / 1e6); sinceTick.restart(); });
    const ParentLink parent;
    sinceTick.start();
    tick.start();
    while (!parent.done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    tick.stop();
    const Merging m = merging();
    report({{"steps", m.steps}, {"step_max_ms", m.longestStepMs}, {"stall_ms", stall}, {"load", load1()}});
}

// Another PC whose user saves `count` contacts one by one, about two a second,
// each beside plain SQLite's same save in `plainCopy` (which the other writers
// share, as they share the file). Its merging is off: another program merges.
// Says "ready" when it runs; reports its figures when done.
void childWriter(const QString& file, const QString& plainCopy, quint32 seed)
{
    useContactsFile(file);
    startLikeTheProgram();
    // As the program opens the file (its schema judged, the index's triggers
    // with it); the merging is the other program's.
    contacts::buildSearchIndexShowing(modMain.Con_Phone, new plat::forms::XPProgressBar);
    IndexMerging::stop();
    Plain plain(plainCopy, true);
    sayReady();
    std::vector<double> plainMs;
    const std::vector<double> ms = Saves(&plain, seed).run(120, &plainMs, 0, 1000);
    std::vector<std::pair<QByteArray, double>> out;
    addFigures(out, "w", figuresOf(ms, plainMs));
    for (const auto& [key, value] : out)
        std::printf("%s %g ", key.constData(), value);
    std::printf("\n");
    std::fflush(stdout);
}

// Another PC whose user searches the contact list for `text` again and again
// (the list itself for "list"): each time the list reads its keys while the
// program idles, to the last one. Says "ready" when it runs, and reports how
// many searches it read to the end when its standard input closes.
void childSearching(const QString& file, const QString& text)
{
    useContactsFile(file);
    g_main = startLikeTheProgram();
    g_list = plat::forms::instance<frm_Contacts>();
    g_list->show();
    settle();
    chooseMode(SearchMode::Letter);
    settle();
    const ParentLink parent;
    int searches = 0;
    while (!parent.done()) {
        // The list: a letter typed and taken back.
        g_list->TFind->setText(text == u"list" ? QStringLiteral("ی") : text);
        if (text == u"list")
            g_list->TFind->clear();
        while (!parent.done() && g_list->Contact->recordset()->isFetching())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        g_list->TFind->clear();
        QCoreApplication::processEvents();
        ++searches;
    }
    const Merging m = merging();
    report({{"searches", searches}, {"steps", m.steps}, {"step_max_ms", m.longestStepMs}, {"load", load1()}});
}

// Starts another PC (childIdle, or the child of `args`) on the file; waits until it runs.
std::unique_ptr<QProcess> startIdleProgram(const QString& file, const QStringList& args = {})
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             QStringList{QStringLiteral("--fresh")} + (args.isEmpty() ? QStringList{QStringLiteral("idle"), file} : args));
    while (p->state() != QProcess::NotRunning && !p->canReadLine())
        p->waitForReadyRead(100);
    p->readLine();
    return p;
}

std::map<QString, double> endIdleProgram(QProcess& p)
{
    p.closeWriteChannel();
    p.waitForFinished(-1);
    std::map<QString, double> out;
    const QStringList words = QString::fromUtf8(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); i += 2)
        out[words[i]] = words[i + 1].toDouble();
    return out;
}

// The slowest of a few searches' first keys and rows as the contact list
// opens them (a keyset), in milliseconds. `before`, when given, runs before
// each search, outside its time.
double slowestSearchOpen(const std::function<void()>& before = {})
{
    const bool tell = qEnvironmentVariableIsSet("RURAR_BENCH_TELL_SEARCHES");
    double slowest = 0;
    const std::pair<SearchMode, QString> searches[] = {
        {SearchMode::Letter, QStringLiteral("علی")},
        {SearchMode::Letter, QStringLiteral("کریمی")},
        {SearchMode::Letter, QStringLiteral("محمد رضایی نیک")},
        {SearchMode::FullName, QStringLiteral("محمد رضایی نیک")},
        {SearchMode::Phone, QStringLiteral("0935")},
        {SearchMode::Phone, QStringLiteral("09357654321")},
    };
    for (const auto& [mode, text] : searches) {
        const contacts::Statement s = contacts::searchStatement(mode, text, mobileIndex(), {}, true);
        if (before)
            before();
        sqlite3* h = Database::open(modMain.Con_Phone)->handle();
        int cur = 0, hi = 0;
        sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &cur, &hi, 1);
        QElapsedTimer t;
        t.start();
        Recordset rs;
        rs.setCursorType(plat::data::CursorType::Keyset);
        rs.open(modMain.Con_Phone, s.sql, s.params, s.keys);
        slowest = qMax(slowest, t.nsecsElapsed() / 1e6);
        sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &cur, &hi, 0);
        if (tell)
            std::fprintf(stderr, "  %s%s: %.1f ms, %d pages read\n", mode == SearchMode::FullName ? "full name " : "",
                         qPrintable(text), t.nsecsElapsed() / 1e6, cur);
    }
    return slowest;
}

qint64 queuedRows()
{
    return Database::open(modMain.Con_Phone)
        ->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(contacts::QueueTable)))
        .toLongLong();
}

// The searches of a file whose queue waits, nobody merging ("--fresh queued FILE"),
// warm and then each right after another connection's write (which drops this
// connection's page cache, as every other PC's commit does), so that each
// reads what it needs of the file again.
void childQueued(const QString& file)
{
    useContactsFile(file);
    startLikeTheProgram();
    contacts::buildSearchIndexShowing(modMain.Con_Phone, new plat::forms::XPProgressBar);
    IndexMerging::stop();
    if (const int more = qEnvironmentVariableIntValue("RURAR_BENCH_QUEUE"); more > 0)
        Saves(nullptr).run(more);
    std::printf("%lld rows queued\n", queuedRows());
    for (int i = 0; i < 5; ++i)
        std::printf("slowest %.1f ms\n", slowestSearchOpen());
    // As when another PC writes between the searches.
    const auto other = Database::openSeparate(modMain.Con_Phone);
    other->execute("CREATE TABLE IF NOT EXISTS bench_touch(x)");
    const int rounds = qMax(5, qEnvironmentVariableIntValue("RURAR_BENCH_ROUNDS"));
    for (int i = 0; i < rounds; ++i)
        std::printf("after a foreign write: slowest %.1f ms\n",
                    slowestSearchOpen([&other] { other->execute("INSERT INTO bench_touch VALUES (1)"); }));
    other->execute("DROP TABLE bench_touch");
    std::fflush(stdout);
}

void childSaves(const QString& file)
{
    useContactsFile(file);
    startLikeTheProgram();
    // As the program opens the file: the index checked, its merging kept up while idle.
    contacts::buildSearchIndexShowing(modMain.Con_Phone, new plat::forms::XPProgressBar);
    // The baseline's copy of the unencrypted file, removed afterwards.
    const QString plainCopy = g_dir + QStringLiteral("/plain-saves.db");
    QFile::remove(plainCopy);
    QFile::copy(g_plain, plainCopy);
    auto plain = std::make_unique<Plain>(plainCopy, true);
    std::vector<std::pair<QByteArray, double>> out;
    std::vector<double> plainMs;
    // RURAR_BENCH_SAVES, when set, names the parts to run ("first,more,alone,
    // beside,searching,three"), for a look at one of them.
    const QStringList parts = qEnvironmentVariable("RURAR_BENCH_SAVES").split(u',', Qt::SkipEmptyParts);
    auto part = [&parts](const char* name) { return parts.isEmpty() || parts.contains(QLatin1String(name)); };
    // Right after the build, this program's merging at work between the saves.
    Saves saves(plain.get());
    Merging m1;
    if (part("first")) {
        const std::vector<double> first = saves.run(2000, &plainMs);
        addFigures(out, "first", figuresOf(first, plainMs));
        m1 = merging();
    }
    // 20,000 more writes, nobody merging: the pieces they add wait for the other PC.
    IndexMerging::stop();
    if (part("more")) {
        const std::vector<double> more = saves.run(20000);
        out.emplace_back("more_max", *std::max_element(more.begin(), more.end()));
        out.emplace_back("more_load", load1());
        // The searches while those rows wait to be taken into the index.
        out.emplace_back("queued_rows", queuedRows());
        out.emplace_back("queued_search_ms", slowestSearchOpen());
    }
    // The same 2,000 saves twice: with nobody else on the file, then with the
    // other PC idle on it, merging.
    if (part("alone")) {
        plainMs.clear();
        const std::vector<double> alone = Saves(plain.get(), 99).run(2000, &plainMs, 0, 60);
        addFigures(out, "alone", figuresOf(alone, plainMs));
    }
    if (part("beside")) {
        std::unique_ptr<QProcess> other = startIdleProgram(file);
        plainMs.clear();
        Saves besideSaves(plain.get(), 99);
        const std::vector<double> beside = besideSaves.run(2000, &plainMs, 0, 60);
        addFigures(out, "beside", figuresOf(beside, plainMs));
        out.emplace_back("beside_wait_max", besideSaves.longestWaitMs());
        const std::map<QString, double> idle = endIdleProgram(*other);
        for (const char* key : {"steps", "step_max_ms", "stall_ms", "load"}) {
            const auto it = idle.find(QString::fromLatin1(key));
            out.emplace_back(QByteArray("other_") + key, it == idle.end() ? -1 : it->second);
        }
    }
    // Saves one by one, paced, while another PC's user searches or lists
    // (its keys read while it idles): the other's reading must never hold
    // them up.
    for (const auto& [name, text] : {std::pair{"pct", QStringLiteral("%")}, std::pair{"alef", QStringLiteral("ا")},
                                     std::pair{"list", QStringLiteral("list")}}) {
        if (!part("searching"))
            break;
        std::unique_ptr<QProcess> searching = startIdleProgram(file, {QStringLiteral("searching"), file, text});
        plainMs.clear();
        Saves paced(plain.get(), 7);
        const std::vector<double> ms = paced.run(300, &plainMs, 0, 150);
        const QByteArray key = QByteArray("searching_") + name;
        addFigures(out, key.constData(), figuresOf(ms, plainMs));
        out.emplace_back(key + "_wait_max", paced.longestWaitMs());
        const std::map<QString, double> other = endIdleProgram(*searching);
        for (const char* figure : {"searches", "steps", "step_max_ms"}) {
            const auto it = other.find(QString::fromLatin1(figure));
            out.emplace_back(key + '_' + figure, it == other.end() ? -1 : it->second);
        }
    }
    // Three other PCs saving steadily, about two contacts a second each, and
    // another program idle on the file, merging: the queue stays short, and
    // the searches meanwhile stay quick.
    if (part("three")) {
        // From an empty queue, as where PCs begin to write on a file kept up.
        IndexMerging::watch(modMain.Con_Phone, contacts::searchIndexFeed());
        idleUntilMerged();
        IndexMerging::stop();
        out.emplace_back("three_queue_first", queuedRows());
        std::unique_ptr<QProcess> merger = startIdleProgram(file);
        std::vector<std::unique_ptr<QProcess>> writers;
        for (quint32 seed : {11u, 12u, 13u})
            writers.push_back(startIdleProgram(file, {QStringLiteral("writer"), file, plainCopy, QString::number(seed)}));
        auto writing = [&writers] {
            return std::any_of(writers.begin(), writers.end(),
                               [](const auto& w) { return w->state() != QProcess::NotRunning; });
        };
        qint64 queueMax = 0, queueLast = 0;
        double searchMax = 0;
        for (int second = 0; writing(); ++second) {
            QElapsedTimer t;
            t.start();
            queueLast = queuedRows();
            queueMax = qMax(queueMax, queueLast);
            if (second % 5 == 4)
                searchMax = qMax(searchMax, slowestSearchOpen());
            for (auto& w : writers)
                w->waitForFinished(int(qMax<qint64>(1, 1000 - t.elapsed()) / 3));
        }
        SaveFigures worst;
        for (auto& w : writers) {
            const std::map<QString, double> f = endIdleProgram(*w);
            auto at = [&f](const char* key) {
                const auto it = f.find(QStringLiteral("w_") + QLatin1String(key));
                return it == f.end() ? -1.0 : it->second;
            };
            worst.max = qMax(worst.max, at("max"));
            worst.p99 = qMax(worst.p99, at("p99"));
            worst.median = qMax(worst.median, at("median"));
            worst.plainMax = qMax(worst.plainMax, at("plain_max"));
            worst.plainP99 = qMax(worst.plainP99, at("plain_p99"));
            worst.plainMedian = qMax(worst.plainMedian, at("plain_median"));
            if (at("pair_ours") - at("pair_plain") > worst.pairOurs - worst.pairPlain) {
                worst.pairOurs = at("pair_ours");
                worst.pairPlain = at("pair_plain");
            }
            worst.load = qMax(worst.load, at("load"));
        }
        addFigures(out, "three", worst);
        out.emplace_back("three_queue_max", queueMax);
        out.emplace_back("three_queue_last", queueLast);
        out.emplace_back("three_search_ms", searchMax);
        endIdleProgram(*merger);
    }
    // This program merges what is left, and the index still finds what the scan finds.
    IndexMerging::watch(modMain.Con_Phone, contacts::searchIndexFeed());
    QElapsedTimer drain;
    drain.start();
    idleUntilMerged();
    out.emplace_back("drain_s", drain.elapsed() / 1000.0);
    out.emplace_back("left_rows", queuedRows());
    out.emplace_back("search_ms", slowestSearchOpen());
    const Merging m3 = merging();
    plain.reset();
    QFile::remove(plainCopy);
    out.emplace_back("steps_first", m1.steps);
    out.emplace_back("step_max_ms", qMax(m1.longestStepMs, m3.longestStepMs));
    out.emplace_back("equal", indexEqualsScan() ? 1 : 0);
    for (const auto& [key, value] : out)
        std::printf("%s %g ", key.constData(), value);
    std::printf("\n");
    std::fflush(stdout);
}

// The main window and the contact list, shown, unsorted.
void startWithTheList()
{
    g_main = startLikeTheProgram();
    Database::open(modMain.Con_Setting)->execute("UPDATE tbl_Setting SET Sort_ID = 0");
    g_list = plat::forms::instance<frm_Contacts>();
    g_list->show();
    settle();
}

// The searches alone, warm ("--fresh searches"): their figures as they come.
void childSearches()
{
    holdInTheSystemsCache(modMain.Phone_Path);
    startWithTheList();
    Plain plain;
    // RURAR_BENCH_SEARCH, when set, keeps the searches whose name holds it;
    // RURAR_BENCH_FIRST_ONLY measures their first screens alone, 200 times each.
    const QString only = qEnvironmentVariable("RURAR_BENCH_SEARCH");
    const bool firstOnly = qEnvironmentVariableIsSet("RURAR_BENCH_FIRST_ONLY");
    for (const Search& s : searches()) {
        if (!QString::fromUtf8(s.name).contains(only))
            continue;
        const SearchFigures f = measureSearch(plain, s, firstOnly ? 200 : 7, firstOnly ? 0 : 3);
        std::printf("%-24s first screen %.1f (LIMIT %.2f; trigram %.2f), every match %.1f (plain %.1f; trigram %.1f), "
                    "%lld rows; %s\n",
                    s.name, f.ours, f.plain, f.trigram, f.oursAll, f.plainAll, f.trigramAll, f.rows,
                    qPrintable(benchsupport::machine()));
        std::fflush(stdout);
    }
    if (QStringLiteral("pasted").contains(only)) {
        plat::data::detail::forgetRunRarities();
        const PastedFigures p = pastedNames();
        std::printf("%d names pasted whole, never asked before: median %.1f, slowest %.1f; %s\n", p.names, p.median,
                    p.slowest, qPrintable(benchsupport::machine()));
        std::fflush(stdout);
    }
}

int child(const QStringList& args)
{
    const QString what = args.value(0);
    if (what == u"list" || what == u"quick")
        childFirstTime(what, args.value(1));
    else if (what == u"wildcard")
        childWildcard(args.value(1));
    else if (what == u"build")
        childBuild(args.value(1));
    else if (what == u"normal")
        childNormalStart(args.value(1));
    else if (what == u"saves")
        childSaves(args.value(1));
    else if (what == u"idle")
        childIdle(args.value(1));
    else if (what == u"writer")
        childWriter(args.value(1), args.value(2), args.value(3).toUInt());
    else if (what == u"searching")
        childSearching(args.value(1), args.value(2));
    else if (what == u"shares")
        childShares(args.value(1));
    else if (what == u"searches")
        childSearches();
    else if (what == u"queued")
        childQueued(args.value(1));
    plat::forms::unloadOthers(nullptr, {});
    std::_Exit(0);
}

// A bare X server of its own (Xvfb), for a child that shows what a user sees;
// its display, empty when there is none.
class XServer {
public:
    XServer()
    {
        for (int n = 90; n <= 140 && display_.isEmpty(); ++n)
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                display_ = QStringLiteral(":%1").arg(n);
        if (display_.isEmpty())
            return;
        p_.start(QStringLiteral("Xvfb"), {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer t;
        t.start();
        while (p_.state() != QProcess::NotRunning && t.elapsed() < 5000
               && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1)))
            p_.waitForFinished(100);
        if (p_.state() == QProcess::NotRunning)
            display_.clear();
    }
    ~XServer()
    {
        p_.terminate();
        p_.waitForFinished(3000);
    }
    QString display() const { return display_; }

private:
    QProcess p_;
    QString display_;
};

// Runs one measure in a fresh process; its "key value" pairs. With `display`,
// on that X server instead of offscreen.
std::map<QString, double> fresh(const QStringList& args, const QString& display = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
    }
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--fresh")} + args);
    std::map<QString, double> out;
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "a fresh process failed: %s\n", qPrintable(args.join(u' ')));
        return out;
    }
    const QStringList words = QString::fromUtf8(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); i += 2)
        out[words[i]] = words[i + 1].toDouble();
    return out;
}

// The median of three fresh processes by `key` (the machine is shared: one run may be unlucky).
std::map<QString, double> freshMedian(const QStringList& args, const QString& key)
{
    std::vector<std::map<QString, double>> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(fresh(args));
    auto of = [&key](const std::map<QString, double>& m) {
        const auto it = m.find(key);
        return it == m.end() ? 1e300 : it->second;
    };
    std::sort(runs.begin(), runs.end(), [&of](const auto& a, const auto& b) { return of(a) < of(b); });
    return runs[1];
}

const char* verdict(bool within, bool* ok)
{
    *ok = *ok && within;
    return within ? "" : "  OVER THE LIMIT";
}

} // namespace

int main(int argc, char** argv)
{
    plat::keepFreedMemory(); // as the program's main() does
    benchsupport::prepareOffscreen();
    QApplication app(argc, argv);
    g_rows = benchsupport::rowsToGenerate(100000);
    prepareFolder();
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == u"--fresh")
        return child(args.mid(1));
    if (args.value(0) == u"--prepare")
        return 0; // the folder is made; the figures come from a later run
    const bool large = g_rows >= 1000000;
    const QString startMachine = benchsupport::machine();
    std::printf("%d contacts; contacts file %.1f MB; %s\n", g_rows, g_fileBytes / 1e6, qPrintable(startMachine));
    std::fflush(stdout);

    // In fresh processes first, before this one has read anything.
    std::map<int, std::map<QString, double>> coldList;
    for (int sort = 0; sort <= 4; ++sort)
        coldList[sort] = freshMedian({QStringLiteral("list"), QString::number(sort)}, QStringLiteral("ms"));
    const auto coldFirstLetter = freshMedian({QStringLiteral("quick"), QStringLiteral("م")}, QStringLiteral("ms"));
    const auto coldWord = freshMedian({QStringLiteral("quick"), QStringLiteral("کریمی")}, QStringLiteral("ms"));
    std::map<QString, std::map<QString, double>> wildcard;
    for (const QString& w : {QStringLiteral("%"), QStringLiteral("_")})
        wildcard[w] = freshMedian({QStringLiteral("wildcard"), w}, QStringLiteral("first_ms"));

    // The build and the saves, on a copy of the file made before the index.
    const QString copy = g_dir + QStringLiteral("/build-copy.mdb");
    // A copy made afresh, without the journal an interrupted run may have left
    // beside it (the engine would roll it into the new copy).
    auto freshCopy = [&copy] {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        QFile::copy(g_older, copy);
    };
    freshCopy();
    const FileState olderFile = fileState(copy);
    std::map<QString, double> build;
    {
        const XServer x;
        build = fresh({QStringLiteral("build"), copy}, x.display());
    }
    const auto normal = fresh({QStringLiteral("normal"), copy});
    const auto save = fresh({QStringLiteral("saves"), copy});
    freshCopy();
    const auto shares = fresh({QStringLiteral("shares"), copy});
    QFile::remove(copy);

    // The searches and the list, warm, in this process, once what the parts
    // before wrote (copies of the file, their saves) has reached the disk and
    // the contacts file is in the system's cache again.
    ::sync();
    holdInTheSystemsCache(modMain.Phone_Path);
    startWithTheList();
    const int roundsFirst = large ? 15 : 9;
    const int roundsAll = large ? 3 : 5;
    std::vector<SearchFigures> figures;
    {
        Plain plain;
        for (const Search& s : searches())
            figures.push_back(measureSearch(plain, s, roundsFirst, roundsAll));
    }
    plat::data::detail::forgetRunRarities();
    const PastedFigures pasted = pastedNames();
    unloadList();
    std::map<int, double> warmList;
    for (int sort = 0; sort <= 4; ++sort)
        warmList[sort] = openListWarm(sort, large ? 5 : 7);

    bool ok = true;
    std::printf("\n%d contacts, contacts file %.1f MB\nmachine at the start: %s\nmachine at the end:   %s\n", g_rows,
                g_fileBytes / 1e6, qPrintable(startMachine), qPrintable(benchsupport::machine()));

    std::printf("\nSearches (ms, medians of %d and %d interleaved runs; plain SQLite on an unencrypted copy, in a "
                "process of its own; its LIKE does not fold ی/ي, ک/ك and the digits: rows in brackets)\n",
                roundsFirst, roundsAll);
    std::printf("  %-24s %33s   %33s   %s\n", "", "first screen: ours / LIMIT = ratio", "all matches: ours / plain = ratio",
                "trigram: screen, all");
    for (size_t i = 0; i < searches().size(); ++i) {
        const Search& s = searches()[i];
        const SearchFigures& f = figures[i];
        // At a million contacts a keystroke shows its first screen within 150 ms
        // (the first letter) or 50 ms (three letters and more), a long name's
        // (more than eight letters, up to thirty) within 15 ms.
        QString limit;
        const char* over = "";
        if (large && s.where == Where::Quick && s.text.size() != 2) {
            const double cap = s.text.size() == 1 ? 150 : s.text.size() > 8 ? 15 : 50;
            limit = QStringLiteral("limit %1").arg(cap);
            over = verdict(f.ours <= cap, &ok);
        }
        std::printf("  %-24s %7.1f / %6.2f = %6.1f (%2lld rows)   %8.1f / %8.1f = %5.2f (%lld [%lld] rows)   %6.2f, %8.1f  %s%s\n",
                    s.name, f.ours, f.plain, f.ours / qMax(0.001, f.plain), f.screen, f.oursAll, f.plainAll,
                    f.oursAll / qMax(0.001, f.plainAll), f.rows, f.plainRows, f.trigram, f.trigramAll, qPrintable(limit),
                    over);
    }

    std::printf("  %d long names pasted whole, each never asked before (nothing learnt of the index's pieces before the "
                "first): first screen median %.1f, slowest %.1f%s%s\n",
                pasted.names, pasted.median, pasted.slowest, large ? " (limit 15)" : "",
                large ? verdict(pasted.slowest <= 15, &ok) : "");

    std::printf("\nThe contact list opened (ms), warm%s / first time in a fresh process%s, and what that process grew by:\n",
                large ? " (limit 500)" : "", large ? " (limit 1500)" : "");
    for (int sort = 0; sort <= 4; ++sort) {
        const auto& c = coldList[sort];
        const double grown = c.at("grown_mib") * 1024 * 1024 / double(g_fileBytes);
        std::printf("  sort %d: %8.1f / %8.1f   grew %.0f MiB = %.2f times the file (rss %.0f MiB)", sort, warmList[sort],
                    c.at("ms"), c.at("grown_mib"), grown, c.at("rss_mib"));
        if (large) {
            std::printf("%s", verdict(warmList[sort] <= 500, &ok));
            std::printf("%s", verdict(c.at("ms") <= 1500, &ok));
            std::printf("%s", verdict(grown <= 1.5, &ok));
        }
        std::printf("\n");
    }
    std::printf("The first quick search in a fresh process (ms): first letter %.1f, a word %.1f\n",
                coldFirstLetter.at("ms"), coldWord.at("ms"));

    std::printf("\nThe list's search for a wildcard (it reads every contact): its first screen, then its last key, in a "
                "fresh process\n");
    for (const auto& [w, f] : wildcard) {
        if (f.empty())
            continue;
        std::printf("  \"%s\": first screen %.1f ms (%g rows; the process grew %.0f MiB), the last of %g rows %.0f ms "
                    "later (count shown %g; grew %.0f MiB in all)\n",
                    qPrintable(w), f.at("first_ms"), f.at("first_rows"), f.at("grown_first_mib"), f.at("rows"),
                    f.at("last_ms") - f.at("first_ms"), f.at("count_shown"), f.at("grown_mib"));
    }

    std::printf("\nThe start on a file made before the search index (%.0f MB, %.1f%% free pages), in a fresh process:\n",
                olderFile.mb, olderFile.freePercent);
    if (!build.empty() && !normal.empty()) {
        const double memory = build.at("rss_mib") / qMax(1.0, normal.at("rss_mib"));
        std::printf("  the index built in %.1f s%s (load %.1f)\n", build.at("seconds"),
                    large ? verdict(build.at("seconds") <= 30, &ok) : "", build.at("load"));
        if (build.at("on_screen")) {
            std::printf("  the splash on the screen of an X server of its own, sampled every 20 ms: changed %g times, "
                        "never still for more than %.0f ms (limit 1000)%s\n",
                        build.at("screen_changes"), build.at("screen_still_ms"),
                        verdict(build.at("screen_still_ms") <= 1000, &ok));
        } else {
            std::printf("  (no X server: the screen was not sampled)\n");
        }
        std::printf("  its bar painted %g times with a new value, never more than %.0f ms apart; %g texts shown\n",
                    build.at("bar_moves"), build.at("bar_still_ms"), build.at("texts"));
        std::printf("  the process afterwards %.0f MiB, a normal start of the same file %.0f MiB: %.2f times "
                    "(limit 1.5)%s\n",
                    build.at("rss_mib"), normal.at("rss_mib"), memory, verdict(memory <= 1.5, &ok));
        std::printf("  the file afterwards %.0f MB, %.1f%% of its pages free (limit 5%%)%s\n", build.at("file_mb"),
                    build.at("free_percent"), verdict(build.at("free_percent") <= 5, &ok));
    }
    if (!shares.empty()) {
        std::printf("  the build's parts, again on a copy (%.1f s, load %.1f), each from its first to its last unit "
                    "done, as shares of its time: rows taken in %.2f-%.2f, their pieces merged %.2f-%.2f, B-tree "
                    "indexes %.2f-%.2f, the copy in %.2f-%.2f, the index's copy of the values %.2f-%.2f; the share done "
                    "never still longer than %.0f ms (the longest at %.1f%%)\n",
                    shares.at("ms") / 1000, shares.at("load"), shares.at("taken_from"), shares.at("taken_to"),
                    shares.at("sorted_from"), shares.at("sorted_to"), shares.at("indexes_from"),
                    shares.at("indexes_to"), shares.at("copied_from"), shares.at("copied_to"), shares.at("values_from"),
                    shares.at("values_to"), shares.at("share_still_ms"), shares.at("still_at") / 10);
    }
    if (!save.empty()) {
        // One figure of a part of the saves ("alone", "max": alone_max).
        auto figure = [&save](const char* name, const char* key) {
            return save.at(QStringLiteral("%1_%2").arg(QLatin1String(name), QLatin1String(key)));
        };
        auto line = [&figure](const char* what, const char* name) {
            auto at = [&figure, name](const char* key) { return figure(name, key); };
            std::printf("  %s: slowest %.1f, p99 %.1f, median %.1f (plain SQLite's same saves: %.1f, %.1f, %.1f); the "
                        "furthest behind: %.1f against plain's %.1f (load %.1f)",
                        what, at("max"), at("p99"), at("median"), at("plain_max"), at("plain_p99"), at("plain_median"),
                        at("pair_ours"), at("pair_plain"), at("load"));
        };
        std::printf("Single saves (ms), each followed by the same save by plain SQLite in its copy without the search "
                    "index; a wait for another connection's merging step counts in the save that waited:\n");
        line("2,000 right after the build, this program merging", "first");
        std::printf("%s\n", verdict(save.at("first_max") <= 50, &ok));
        std::printf("  20,000 more, nobody merging: slowest %.1f (load %.1f); %g rows then wait for the index, the "
                    "slowest of six searches opened meanwhile %.1f\n",
                    save.at("more_max"), save.at("more_load"), save.at("queued_rows"), save.at("queued_search_ms"));
        // Alone, beside a merging program and among three writers: the slowest
        // save within 50 ms, the p99 within twice plain SQLite's same saves' in
        // the same run (which the machine's disk slows alike).
        auto withinPlain = [&figure](const char* name) {
            return figure(name, "max") <= 50 && figure(name, "p99") <= 2 * figure(name, "plain_p99");
        };
        line("2,000 alone on the file (nobody merging)", "alone");
        std::printf("%s\n", verdict(withinPlain("alone"), &ok));
        line("the same 2,000 with another program idle on the file, merging", "beside");
        std::printf("%s\n", verdict(withinPlain("beside"), &ok));
        std::printf("  (limits of these and the three writers' below: the slowest 50 ms, the p99 twice plain SQLite's; "
                    "the p99 beside the merging program against the p99 alone: %.1f times); the longest a save waited "
                    "for the other program's lock: %.1f ms\n",
                    save.at("beside_p99") / save.at("alone_p99"), save.at("beside_wait_max"));
        std::printf("  the other program meanwhile: %g merging steps, the longest %.1f ms; its window never stalled "
                    "longer than %.1f ms (limit 20)%s (load %.1f)\n",
                    save.at("other_steps"), save.at("other_step_max_ms"), save.at("other_stall_ms"),
                    verdict(save.at("other_stall_ms") <= 20, &ok), save.at("other_load"));
        for (const auto& [name, what] : {std::pair{"pct", "\"%\" (it reads every contact)"},
                                         std::pair{"alef", "\"ا\" through the index"},
                                         std::pair{"list", "the list itself"}}) {
            const QByteArray key = QByteArray("searching_") + name;
            std::printf("  300 paced saves while another program's user searches %s again and again (%g searches read "
                        "to the end):\n",
                        what, save.at(QString::fromLatin1(key + "_searches")));
            line("  ", key.constData());
            std::printf("; waited at most %.1f ms (limit: the slowest 50)%s\n",
                        save.at(QString::fromLatin1(key + "_wait_max")),
                        verdict(save.at(QString::fromLatin1(key + "_max")) <= 50, &ok));
        }
        std::printf("  three other programs saving 120 contacts each, about two a second each, another program idle "
                    "on the file merging: the queue from %g rows at most %g rows (limit 300)%s, %g at the end; the slowest "
                    "of six searches opened meanwhile %.1f (limit 15)%s\n",
                    save.at("three_queue_first"), save.at("three_queue_max"),
                    verdict(save.at("three_queue_max") <= 300, &ok),
                    save.at("three_queue_last"), save.at("three_search_ms"),
                    verdict(save.at("three_search_ms") <= 15, &ok));
        line("  their saves, the worst of the three (plain SQLite's: three writers on one copy)", "three");
        std::printf("%s\n", verdict(withinPlain("three"), &ok));
        std::printf("  this program's merging: %g steps during the first saves, the longest step %.1f ms\n",
                    save.at("steps_first"), save.at("step_max_ms"));
        std::printf("  this program then idle on the file: %g rows left waiting after %.1f s; the same searches %.1f\n",
                    save.at("left_rows"), save.at("drain_s"), save.at("search_ms"));
        std::printf("  the index finds what the scan finds afterwards: %s\n", save.at("equal") ? "yes" : "NO");
        ok = ok && save.at("equal");
    }
    std::printf("%s\n", ok ? "Every figure within its limit." : "Some figures are over their limits.");
    plat::forms::unloadOthers(nullptr, {});
    return 0;
}
