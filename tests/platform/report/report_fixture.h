#pragma once
// A fresh contacts file with the program's tables, the shipped layouts, and the text
// of PDF pages as a reader sees it.
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "pdf_text.h"
#include "support/temp_dir.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace reporttest {

using testsupport::has;
using testsupport::inOrder;
using testsupport::pdfImages;
using testsupport::pdfText;
using testsupport::pdfTypedText;

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString conn() const { return plat::data::connectionText(dir.file("phone.db"), "pa'ss;word"); }
    // Adds a row; returns its ID.
    qint64 insert(const QString& table, const QVariantMap& values);

    // Opens the shipped layout, reads its data and lays it out.
    plat::report::Report open(const QString& layout) const;
    // Writes the pages of a report to a PDF in the test's folder; returns its path.
    // With RURAR_REPORT_PDFS set to a folder, a copy goes there too.
    QString pdfOf(plat::report::Report& report, const QString& name = "out.pdf") const;

    testsupport::TempDir dir;
    std::shared_ptr<plat::data::Database> db;
};

// The path of a layout shipped in data/Report.
QString layoutPath(const QString& name);

} // namespace reporttest
