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

// A range of Shamsi dates as typed ("____/__/__" left unfilled matches no date).
struct DateRange {
    QString from;
    QString to;
};

// The received messages whose R_Date lies between the two typed dates, both
// included. R_Date is stored behind one blank, so each bound gets one too; the
// texts compare character by character, so a "_" left in a date box matches no
// stored date.
plat::report::Selection receivedBetween(const QString& from, const QString& to);

// The reminders whose R_Date lies between the two typed dates, both included;
// reminder dates carry no blank.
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
