#pragma once
// The contact list's grid columns, declared once: the list shows them in this
// order and the settings window's column page offers one box for each.
//
//   for (const contacts::GridColumn& c : contacts::gridColumns())
//       DataGrid->addColumn(c.name(), *c.heading, 1500, false);
//   if (row.get(c.shown)) ...;  row.set(c.width, w);         // the settings row (settings_row.h)
//
// A column's two fields of the settings row, whether it is shown and its
// width in twips, are declared with it.
#include "app/common/settings_row.h"

#include <QString>

#include <vector>

namespace contacts {

struct GridColumn {
    const char* field;      // the column of tbl_Contacts shown
    const QString* heading; // the grid's heading
    const char* box;        // its box on the settings window's column page
    const QString* choice;  // that box's caption
    common::SettingField<bool> shown;
    common::SettingField<double> width;

    QString name() const { return QString::fromLatin1(field); }
};

const std::vector<GridColumn>& gridColumns();

} // namespace contacts
