#pragma once
// Report layout files: what a printed report looks like and which table it prints.
//
// A layout is a JSON file (the ".rpt" files in the program's "Report" folder):
//
//   {
//     "format": "rurar-report-layout",          the marker: nothing else is read as a layout
//     "version": 1,                              the only version this program reads
//     "page": { "size": "A4",                    A3, A4, A5, Letter or Legal
//               "orientation": "portrait",       or "landscape"
//               "margins": [12, 10, 12, 10] },   top, right, bottom, left in millimetres
//     "direction": "rtl",                        "rtl": columns and boxes run from the right edge
//     "font": { "family": "B Nazanin", "size": 11 },   the report's font (points)
//     "table": { "name": "tbl_Contacts",         the table the rows come from, and its fields
//                "fields": ["ID", "FName", ...] },   in order; sort fields are named by
//                                                     their position here, from 1
//     "formulas": ["Name-Gozaresh", "Date"],     the formula fields the program fills by name
//     "page_header": { "height": 30, "items": [ ... ] },   printed at the top of every page
//     "page_footer": { "height": 10, "items": [ ... ] },   printed at the bottom of every page
//     "details": { ... }                         the rows: a list or a form, below
//   }
//
// Details as a list (one line per row, its column headings repeated on every page):
//
//     { "kind": "list",                                  (1 to 32 columns)
//       "columns": [ { "title": "نام", "field": "FName", "width": 3, "align": "start" }, ... ],
//       "header_font": { "size": 10, "bold": true },   the headings (unset keys: the report's font)
//       "header_fill": "#D9D9D9",                      background of the headings
//       "font": { "size": 10 },                        the cells
//       "padding": 1.2,                                millimetres around each cell's text
//       "grid": true }                                 lines around the cells
//
//   The columns follow each other from the start edge (the right edge in "rtl") and share
//   the width between the margins in proportion to their "width". A cell's text wraps
//   inside its column; a row is as high as its highest cell and never split across pages.
//
// Details as a form (a section of items for each row, never split across pages):
//
//     { "kind": "form", "name": "D", "height": 150, "items": [ ... ] }
//
// Items (in bands and forms), each with a box [x, y, width, height] in millimetres, x from
// the start edge of the band (the right edge in "rtl") and y from the band's top:
//
//     { "kind": "text", "text": "...", "box": [...] }             a fixed text
//     { "kind": "formula", "name": "Company", "box": [...] }      a formula field's value
//     { "kind": "page_number", "text": "صفحه {page} از {pages}", "box": [...] }
//     { "kind": "line", "box": [...] }                            a line along the box's top
//     { "kind": "field", "name": "Picture", "field": "Picture", "box": [...] }   the row's
//           value of a field of the table (forms only); "visible": false keeps it unprinted;
//           "unfilled": "____/__/__" names what a box left unfilled stores, printed as nothing
//     { "kind": "picture", "name": "Pic", "field": "Picture", "box": [...] }   the picture
//           file the row's field names, scaled into the box keeping its proportions; nothing
//           when the file is missing or unreadable (forms only)
//
//   Text items may also give "font", "align" ("start", "center" or "end"), "color"
//   ("#RRGGBB") and "frame" (true: a thin frame around the box). Texts wrap inside their box.
//   Numbers, dates and Latin texts keep the order they were typed in.
#include "platform/report/error.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace plat::report {

inline constexpr auto LayoutFormat = "rurar-report-layout";
inline constexpr int LayoutVersion = 1;

struct FontSpec {
    QString family = QStringLiteral("Tahoma");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
};

enum class Align { Start, Center, End };

struct Item {
    enum class Kind { Text, Formula, PageNumber, Line, Field, Picture };
    Kind kind = Kind::Text;
    QString name;  // the object's name (formula field, field object, picture object)
    QString text;  // fixed text; the page number's pattern
    QString field; // the table's field (field and picture items)
    QString unfilled; // a field's value that stands for nothing entered: printed as nothing
    QRectF box;    // millimetres, x from the start edge
    FontSpec font;
    Align align = Align::Start;
    QColor color = Qt::black;
    bool frame = false;
    bool visible = true;
};

struct Band {
    double height = 0; // millimetres
    QList<Item> items;
};

struct Column {
    QString title;
    QString field;
    double width = 1; // share of the width between the margins
    Align align = Align::Start;
};

struct Details {
    enum class Kind { List, Form };
    Kind kind = Kind::List;
    QString name; // the form's section name
    // List
    QList<Column> columns;
    FontSpec headerFont;
    QColor headerFill = QColor(0xD9, 0xD9, 0xD9);
    FontSpec font;
    double padding = 1.0; // millimetres
    bool grid = true;
    // Form
    double height = 0; // millimetres
    QList<Item> items;
};

struct Layout {
    QString fileName; // "TelBook.rpt"
    int version = LayoutVersion;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // millimetres: left, top, right, bottom
    Qt::LayoutDirection direction = Qt::RightToLeft;
    FontSpec font;
    QString table;
    QStringList fields;
    QStringList formulas;
    Band pageHeader;
    Band pageFooter;
    Details details;

    QPageLayout pageLayout() const;
    // The position (from 1) of a field in the table's field list, 0 when it is not there.
    int fieldPosition(const QString& field) const;
    // The form's item of that name, or nullptr.
    const Item* formItem(const QString& name) const;
};

// Reads a layout file. Throws ReportError: LayoutMissing, LayoutDamaged (not a layout,
// a value of the wrong kind, a column or item naming a field the table does not list, a
// formula item naming an undeclared formula), LayoutVersion.
Layout readLayout(const QString& path);
// The same from the file's bytes; `fileName` names it in errors.
Layout parseLayout(const QByteArray& json, const QString& fileName);

} // namespace plat::report
