#pragma once
// The merging of full-text tables (search_index.h), in small steps while the
// file is quiet.
//
// Each write of such a table adds a small piece to it; when sixteen pieces of
// one level have gathered, the engine merges them into one in the write that
// adds the next, however large they are, holding the file's write lock all the
// while. Merged here a step at a time, a level gathers that many only when
// saves follow each other faster than that, and then only the smallest pieces,
// a few saves' worth, are merged in a write:
//
//     plat::data::IndexMerging::watch(Con_Phone, {"tbl_X_Find"});   // from now on, when quiet
//
// The merging runs on a thread and a connection of its own, so the window never
// waits for it, nor for another PC's lock on the file. It gives way to every
// writer, of this program or any other PC: it looks at the file four times a
// second and takes a step only when no other connection has written since the
// last look; each step is short (a few milliseconds of work, a short
// transaction of its own, given up at once when another connection holds the
// lock), and the steps are spaced wider than a waiting writer's longest pause
// between two tries, so that a writer that found a step in its way gets the
// lock right after it.
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat::data {

class Database;

class IndexMerging : public QObject {
    Q_OBJECT
public:
    // Merges the tables of the file a connection text names from now on
    // (one file at a time; a second call replaces the first), until the
    // application ends.
    static void watch(const QString& connectionText, const QStringList& tables);
    // Stops the merging (the file is closed or replaced); a step under way ends first.
    static void stop();
    // The one instance, while something is watched; for tests and benchmarks.
    static IndexMerging* current();

    // One step on each table: merges up to `pages` pages where pieces wait to be
    // merged. Returns true when a table had work. Does not wait for another
    // connection's lock: a locked file counts as no work done now.
    static bool mergeStep(Database& db, const QStringList& tables, int pages = DefaultPages);
    static constexpr int DefaultPages = 100;

    // The longest step so far, in milliseconds, and the steps taken (any thread).
    double longestStepMs() const { return longestUs_ / 1000.0; }
    int steps() const { return steps_; }
    // True while there is work left: the file changed since the last step that
    // found nothing to do.
    bool merging() const { return pending_; }

    ~IndexMerging() override;

private:
    IndexMerging(const QString& connectionText, const QStringList& tables);
    void run();
    // Waits `ms` unless stopped meanwhile; false when stopped.
    bool pause(int ms);

    QString conn_;
    QStringList tables_;
    std::mutex m_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> pending_{true};
    std::atomic<qint64> longestUs_{0};
    std::atomic<int> steps_{0};
    std::thread worker_;
};

} // namespace plat::data
