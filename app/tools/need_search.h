#pragma once
// The directory's four tables and their searches.
//
//     const auto s = tools::needSearch(NeedTab::Cities, Cbo->currentIndex(), TFind->text());
//     Needs->recordset()->setCursorType(s.cursor);
//     Needs->setRecordSource(s.sql, s.params);
//     Needs->refresh();
//     Needs->recordset()->setSort(tools::needTab(NeedTab::Cities).sortField);
//
// A search finds the rows whose search field contains the typed text, blanks at
// its ends removed. Both sides are folded (fold(): ی/ي, ک/ك as one, ZWNJ
// ignored, Persian and ASCII digits as one), so text typed on today's keyboard
// finds the shipped rows and a code typed with Persian digits finds the code.
// The text goes in only as a parameter, with % and _ escaped so that they
// match themselves. Rows whose search field is null are never found; an empty
// text finds every other row.
//
// A whole table, and the search of a text of one character, find much of a
// table: their record set holds only the keys and the grid reads the rows it
// shows (a keyset). A longer text finds few rows, read at once (a snapshot).
#include "platform/data/storage/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tools {

enum class NeedTab { Numbers = 0, Cities = 1, Countries = 2, Sms = 3 };
inline constexpr int NeedTabCount = 4;

struct GridColumn {
    QString field;
    QString caption;
    double widthTw;
};

struct NeedTabInfo {
    QString label;              // the selector's caption
    QString grid;               // the grid's name
    QString table;
    std::vector<GridColumn> columns;
    QStringList entries;        // the search picker's entries, index 0 first
    QStringList searchFields;   // the field of each entry
    int entryOnSwitch;          // the entry chosen when the tab is chosen
    QString sortField;
};

const NeedTabInfo& needTab(NeedTab tab);

// The field a search compares: the picker's entry of the tab; an index past
// the tab's entries (or none, -1) searches the code.
QString needSearchField(NeedTab tab, int pickerIndex);

struct Statement {
    QString sql;
    QVariantList params;
    plat::data::CursorType cursor = plat::data::CursorType::Keyset; // the record set to read it into
};

// The whole table of a tab.
Statement needWholeTable(NeedTab tab);
// The rows of the tab's table whose chosen field contains `text`.
Statement needSearch(NeedTab tab, int pickerIndex, const QString& text);

// The LIKE pattern "contains `text`": the folded, trimmed text with \, % and _
// escaped by \, between two %. Use it with "LIKE ? ESCAPE '\'".
QString containsPattern(const QString& text);

} // namespace tools
