#pragma once
// The first column of every row that a query reads, joined: what a test
// compares in one expectation (the engine's group_concat is not among the
// functions that a connection runs).
//
//     EXPECT_EQ(testsupport::joined(db, "SELECT Name FROM tbl_People"), "Ali,Reza");
#include "platform/data/storage/recordset.h"

#include <QStringList>

namespace testsupport {

inline QString joined(const std::shared_ptr<plat::data::Database>& db, const QString& sql, const QVariantList& params = {},
                      const QString& separator = QStringLiteral(","))
{
    plat::data::Recordset rs;
    rs.open(db, sql, params);
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        if (rs.value(0).isValid())
            out << rs.value(0).toString();
    return out.join(separator);
}

} // namespace testsupport
