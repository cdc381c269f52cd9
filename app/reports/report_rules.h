#pragma once
// The report windows' rules as plain functions: which rows a date range selects,
// which contact the profile prints, and how the contact list's sort choice and the
// chooser's orientation pick the sort field, the layout, the zoom and the title.
//
//   report.setSelection(reports::receivedBetween(T3->text(), T4->text()));
//   if (auto field = reports::contactSortField(Cbo->currentIndex())) report.addSortField(*field);
//   const reports::ContactListStyle style = reports::contactListStyle(Opt2->isChecked());
#include "platform/report/report.h"

#include <QString>

#include <optional>

namespace reports {

// A range of Shamsi dates as typed into two date boxes ("yyyy/mm/dd").
struct DateRange {
    QString from;
    QString to;
};

// One rule for every report of a date range: a date box that still holds its
// prompt character "_" (left unfilled, or typed in part) is no date, and a
// range with such a bound selects nothing.
bool isUnfinishedDate(const QString& typed);

// The received messages whose R_Date lies between the two typed dates, both
// included, compared as text. R_Date is stored behind one blank, so each bound
// gets one too. An unfinished bound selects nothing.
plat::report::Selection receivedBetween(const QString& from, const QString& to);

// The reminders whose R_Date lies between the two typed dates, both included;
// reminder dates carry no blank. An unfinished bound selects nothing.
plat::report::Selection remindersBetween(const QString& from, const QString& to);

// The contact whose ID is the hand-over text; a text that is no number selects no row.
plat::report::Selection contactWithId(const QString& id);

// The field position (from 1) of the contact-list layouts for the list's sort
// choice: none 1 (ID), first name 2, last name 4, full name 7, organisation 9;
// nothing for an index outside 0..4 (no choice made).
std::optional<int> contactSortField(int sortIndex);

struct ContactListStyle {
    QString layout; // under the program folder
    int zoom = 150;
    QString title;
};
// Portrait (the chooser's Opt1) or landscape (Opt2).
ContactListStyle contactListStyle(bool landscape);

} // namespace reports
