#pragma once
// Fresh encrypted database files in a temporary folder, made by each test.
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace datatest {

class DataTest : public ::testing::Test {
protected:
    void TearDown() override { plat::data::Database::closeAll(); }

    QString path(const QString& name) const { return dir.file(name); }
    QString conn(const QString& name, const QString& password = QStringLiteral("s3cret;\"key'")) const
    {
        return plat::data::connectionText(path(name), password);
    }
    // Creates the file with its tables and hands back its shared connection.
    std::shared_ptr<plat::data::Database> make(const QString& name, const QString& schema,
                                               const QString& password = QStringLiteral("s3cret;\"key'"))
    {
        auto db = plat::data::Database::create(conn(name, password));
        db->executeScript(schema);
        return db;
    }

    testsupport::TempDir dir;
};

// Runs f and returns the kind of the DbError it throws; fails the test when it throws none.
template <class F>
plat::data::ErrorKind errorOf(F&& f)
{
    try {
        f();
    } catch (const plat::data::DbError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no DbError was thrown";
    return plat::data::ErrorKind::Usage;
}

} // namespace datatest
