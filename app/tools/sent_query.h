#pragma once
// The query of the tools window's sent-messages report.
//
//     const auto s = tools::sentMessages(Opt6->isChecked(), T5->text(), T6->text());
//     Sent->setRecordSource(s.sql, s.params);
//     Sent->refresh();
//
// Every sent message of every user (drafts left out), or those whose S_Date
// lies between the two typed dates, both included. S_Date is stored with one
// leading blank, so each bound gets one too; the dates go in only as
// parameters and are compared as text. A bound still holding the date box's
// prompt character "_" is no date, and the range selects nothing, as in the
// other reports of a range (reports::isUnfinishedDate).
#include "app/tools/need_search.h"

#include <QString>

namespace tools {

inline const QString AllSentMessages = QStringLiteral("SELECT * FROM tbl_Message_Sent WHERE Draft = 0");

Statement sentMessages(bool dateRange, const QString& from, const QString& to);

} // namespace tools
