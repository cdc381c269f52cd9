#pragma once
// A report: a layout with its data, its formula values and its sort order.
//
//     auto report = plat::report::Report::open(plat::programPath("\\Report\\TelBook.rpt"));
//     report.setRows(contactList->Contact->recordset());   // copies the rows now
//     report.setFormula("Name-Gozaresh", title);
//     report.addSortField(2);                                // the layout's second field
//     report.fetch();                                        // reads and sorts; may throw
//
// or, reading the layout's table from a database file with a selection:
//
//     report.setDatabase(connectionText(file, password));
//     report.setSelection(Selection::between("R_Date", " " + from, " " + to));
//
// Rows handed over are copied (the layout's fields of every row, in the record set's
// present order): the report does not keep the record set, so the window that asked
// may close. A selection compares the stored values with the given ones as they
// stand, texts by their characters (not by the collation, which would pass over
// blanks and punctuation), both ends of a range included; the values are parameters.
// A sort field sorts the rows stably, by the rule of sorted record sets (Persian
// collation for texts), ascending. Formula values are plain texts, printed as they are.
//
// Failures throw ReportError naming the layout: an unknown formula field or sort
// position (LayoutDamaged), a database file that cannot be opened or read, or a
// record set without one of the layout's fields (DataUnreadable).
#include "platform/report/layout.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace plat::data {
class Recordset;
}

namespace plat::report {

// Which rows of the layout's table are read from the database file.
struct Selection {
    QString field;
    QVariant from;
    QVariant to;
    bool range = false;

    // The rows whose field equals the value.
    static Selection equals(const QString& field, const QVariant& value);
    // The rows whose field lies between the two values, both included.
    static Selection between(const QString& field, const QVariant& from, const QVariant& to);
};

// The rows of a report: the layout's fields, in its order, for each row.
struct Rows {
    QStringList fields;
    std::vector<QVariantList> rows;
};

class Report {
public:
    explicit Report(Layout layout);
    // Reads the layout file (readLayout); throws ReportError.
    static Report open(const QString& layoutPath);

    const Layout& layout() const { return layout_; }
    const QString& layoutName() const { return layout_.fileName; }

    // The database file the layout's table is read from when no rows are handed over.
    void setDatabase(const QString& connectionText);
    void setSelection(const Selection& selection);
    // Copies the record set's rows now, in its present order.
    void setRows(const plat::data::Recordset& recordset);

    void setFormula(const QString& name, const QString& value);
    QString formula(const QString& name) const;
    // A sort field by its position (from 1) in the layout's table; ascending.
    void addSortField(int position);

    // Reads the rows from the database file unless they were handed over, and sorts
    // them. Runs once; later calls do nothing. Throws ReportError.
    void fetch();
    bool isFetched() const { return fetched_; }
    // The rows to print (after fetch()).
    const Rows& rows() const { return *rows_; }
    std::shared_ptr<const Rows> sharedRows() const { return rows_; }
    const QHash<QString, QString>& formulas() const { return formulas_; }

private:
    [[noreturn]] void fail(ReportError::Kind kind, const QString& detail) const;

    Layout layout_;
    QString connection_;
    std::optional<Selection> selection_;
    bool handedOver_ = false;
    bool fetched_ = false;
    std::shared_ptr<Rows> rows_;
    QHash<QString, QString> formulas_;
    std::vector<int> sortFields_; // 0-based field indexes
};

} // namespace plat::report
