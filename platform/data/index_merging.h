#pragma once
// The merging of full-text tables (search_index.h), in small steps while the
// program is idle.
//
// Each write of such a table adds a small piece to it; when sixteen pieces of
// one level have gathered, the engine merges them into one in the write that
// adds the next, however large they are, holding the file's write lock all the
// while. Merged here a step at a time (a hundred pages, each step a short
// transaction of its own, skipped when another connection holds the lock, the
// file looked at four times a second), a level gathers that many only when
// saves follow each other faster than that, and then only the smallest pieces,
// a few saves' worth, are merged in a write:
//
//     plat::data::IndexMerging::watch(Con_Phone, {"tbl_X_Find"});   // from now on, when idle
//
// The shared connection (database.h) merges, so its page cache stays warm. A
// step runs when the program is idle and the file has changed since the last
// step that found nothing to do, by this program or any other.
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace plat::data {

class Database;

class IndexMerging : public QObject {
    Q_OBJECT
public:
    // Merges the tables of the file a connection text names from now on
    // (one file at a time; a second call replaces the first), until the
    // application ends.
    static void watch(const QString& connectionText, const QStringList& tables);
    // Stops the merging (the file is closed or replaced).
    static void stop();
    // The one instance, while something is watched; for tests and benchmarks.
    static IndexMerging* current();

    // One step on each table: merges up to `pages` pages where pieces wait to be
    // merged. Returns true when a table had work. Does not wait for another
    // connection's lock: a locked file counts as no work done now.
    static bool mergeStep(Database& db, const QStringList& tables, int pages = DefaultPages);
    static constexpr int DefaultPages = 100;

    // The longest step so far, in milliseconds, and the steps taken.
    double longestStepMs() const { return longestMs_; }
    int steps() const { return steps_; }
    // True while steps follow each other (the last one found work).
    bool merging() const;

private:
    IndexMerging(const QString& connectionText, const QStringList& tables);
    void look();
    void step();

    QString conn_;
    QStringList tables_;
    QTimer* poll_;
    QTimer* next_;
    // The file's version after the last step that found nothing to do.
    qint64 seen_ = -1;
    qint64 seenOthers_ = -1;
    double longestMs_ = 0;
    int steps_ = 0;
};

} // namespace plat::data
