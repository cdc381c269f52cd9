#pragma once
// The merging of full-text tables (search_index.h), and the taking in of the
// rows that changed, in small steps while the file is quiet.
//
// Each write of such a table adds a small piece to it; when sixteen pieces of
// one level have gathered, the engine merges them into one in the write that
// adds the next, however large they are, holding the file's write lock all the
// while, and the merged piece may fill the next level in turn. So the writes of
// a program's saves do not reach the full-text tables at all: the keys of the
// rows that changed wait in a queue (its triggers write it, a small table), and
// the searches read the queued rows as the scan does. Here, a step at a time,
// a batch of queued rows is taken in, the old values out of the index and the
// new ones in, and pieces are merged; a batch is taken in only while the
// smallest level has room, so the engine never merges on its own:
//
//     plat::data::IndexMerging::watch(Con_Phone, feed);   // from now on, when quiet
//
// The merging runs on a thread and a connection of its own, so the window never
// waits for it, nor for another PC's lock on the file. It gives way to every
// writer, of this program or any other PC: it looks at the file four times a
// second and takes a step only when no other connection has written since the
// last look; each step is short (a few milliseconds of work, a short
// transaction of its own, given up at once when another connection holds the
// lock), and the steps are spaced a few times wider than they last, and
// wider than the pauses between the tries of a writer that found a step in its
// way (a few milliseconds while it has waited less than a step's length), so
// that such a writer gets the lock right after the step.
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/search/index_build.h"

#include <functional>
#include <memory>

namespace plat::data {

class Database;

// Full-text tables fed through a queue. `queue` holds the keys (one column,
// `key`) of the rows of `source` whose indexed values changed since the index
// took them in; `values` (`key` and every column of the tables) holds the
// values the index holds, as the tables' content. Without a queue the tables
// are only merged.
struct IndexFeed {
    std::vector<FullTextTable> tables;
    QString source;
    QString key;
    QString queue;
    QString values;
    // The judge of the file's schema, for the merging's own connection
    // (Database::setSchemaJudge()); none when empty.
    SchemaJudge judge;
    // With both: true when the file holds the tables whole, as the program
    // writes them; else the merging builds them again (on its own thread,
    // when the file is quiet) instead of stepping.
    std::function<bool(Database&)> ready;
    std::function<void(Database&)> rebuild;
    // Told when a step meets tables that are not as the engine writes them
    // (an error of the file's contents, not a lock): the tables are damaged.
    std::function<void(Database&, const DbError&)> damaged;

    IndexFeed() = default;
    IndexFeed(const QStringList& tableNames); // merged only
};

class IndexMerging : public QObject {
    Q_OBJECT
public:
    // Merges the tables of the file a connection text names from now on
    // (one file at a time; a second call replaces the first), until the
    // application ends.
    static void watch(const QString& connectionText, const IndexFeed& feed);
    // Stops the merging (the file is closed or replaced); a step under way ends
    // first, unless it waits for the file longer than a moment (a share that
    // does not answer): the thread then ends on its own, when it can.
    static void stop();
    // The one instance, while something is watched; for tests and benchmarks.
    static IndexMerging* current();

    // One step: takes in up to `rows` queued rows while the smallest level of
    // each table has room, else merges up to `pages` pages of each table where
    // pieces wait to be merged. Returns true when there was work. Does not wait
    // for another connection's lock: a locked file counts as no work done now.
    static bool mergeStep(Database& db, const IndexFeed& feed, int pages = DefaultPages, int rows = DefaultRows);
    static constexpr int DefaultPages = 100;
    static constexpr int DefaultRows = 256;

    // The longest step so far, in milliseconds, and the steps taken (any thread).
    double longestStepMs() const;
    int steps() const;
    // True while there is work left: the file changed since the last step that
    // found nothing to do.
    bool merging() const;

    ~IndexMerging() override;

private:
    struct State;
    IndexMerging(const QString& connectionText, const IndexFeed& feed);

    // Shared with the merging's thread, which may outlive this object: a step
    // that waits for a share that does not answer is never waited for here.
    std::shared_ptr<State> state_;
};

} // namespace plat::data
