// The shipped layouts hold what the report windows rely on; broken layouts are refused
// with an error that names the file.
#include "report_fixture.h"

#include "platform/report/layout.h"

#include <QFile>

using plat::report::Item;
using plat::report::Layout;
using plat::report::ReportError;

namespace {

// Reads a shipped layout by file name from the fixture's layout folder.
Layout shipped(const QString& name)
{
    return plat::report::readLayout(reporttest::layoutPath(name));
}

TEST(Layouts, ShippedLayoutsHoldWhatTheWindowsSet)
{
    // Each case names a file, its table, formulas that must be declared and a field whose position
    // must be greater than zero.
    struct Case {
        const char* file;
        const char* table;
        QStringList formulas;
        const char* selectionField;
    };
    const QStringList listFormulas{"Name-Gozaresh", "Date", "Company"};
    const QStringList contactFormulas{"Name-Gozaresh", "Date", "Company", "Header", "Foter"};
    // The two contact lists share their formulas; the profile lacks the report-name and date
    // formulas.
    const Case cases[] = {
        {"Sent.rpt", "tbl_Message_Sent", listFormulas, "S_Date"},
        {"Inbox.rpt", "tbl_Message_Receive", listFormulas, "R_Date"},
        {"Reminder.rpt", "tbl_Reminder", listFormulas, "R_Date"},
        {"Profile.rpt", "tbl_Contacts", {"Company", "Header", "Foter"}, "ID"},
        {"TelBook.rpt", "tbl_Contacts", contactFormulas, "ID"},
        {"TelBook-Landscape.rpt", "tbl_Contacts", contactFormulas, "ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Layout l = shipped(c.file);
        EXPECT_EQ(l.fileName, c.file);
        EXPECT_EQ(l.table, c.table);
        EXPECT_EQ(l.direction, Qt::RightToLeft);
        for (const QString& f : c.formulas)
            EXPECT_TRUE(l.formulas.contains(f)) << f.toStdString();
        // The selection field must be present at a position greater than zero.
        EXPECT_GT(l.fieldPosition(c.selectionField), 0);
    }

    // The contact lists sort by the fields at 1, 2, 4, 7 and 9, as the list's sort choices.
    for (const char* file : {"TelBook.rpt", "TelBook-Landscape.rpt"}) {
        const Layout l = shipped(file);
        EXPECT_EQ(l.details.kind, plat::report::Details::Kind::List);
        // Indexes 0, 1, 3, 6 and 8 are positions 1, 2, 4, 7 and 9 counted from one.
        const QStringList keys{l.fields[0], l.fields[1], l.fields[3], l.fields[6], l.fields[8]};
        EXPECT_EQ(keys, QStringList({"ID", "FName", "LName", "Full_Search", "Company"})) << file;
    }
    EXPECT_EQ(shipped("TelBook.rpt").orientation, QPageLayout::Portrait);
    EXPECT_EQ(shipped("TelBook-Landscape.rpt").orientation, QPageLayout::Landscape);

    // The profile: section "D" with the picture path "Picture" (unprinted) and the picture "Pic".
    const Layout profile = shipped("Profile.rpt");
    // The profile lays out its details as a form section instead of a list.
    EXPECT_EQ(profile.details.kind, plat::report::Details::Kind::Form);
    EXPECT_EQ(profile.details.name, "D");
    const Item* path = profile.formItem("Picture");
    const Item* pic = profile.formItem("Pic");
    ASSERT_TRUE(path && pic);
    EXPECT_EQ(path->kind, Item::Kind::Field);
    // The picture path is present as a field but is not printed; the picture item reads its image
    // from that field.
    EXPECT_FALSE(path->visible);
    EXPECT_EQ(pic->kind, Item::Kind::Picture);
    EXPECT_EQ(pic->field, "Picture");
}

TEST(Layouts, BrokenLayoutsAreRefusedNamingTheFile)
{
    testsupport::TempDir dir;
    // The shipped Inbox.rpt bytes are the base that each broken case edits.
    const QByteArray good = [] {
        QFile f(reporttest::layoutPath("Inbox.rpt"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        const char* what;
        QByteArray bytes; // empty: no file at all
        ReportError::Kind kind;
    };
    // Each edit first checks that the text to replace is present, so a change to the shipped file
    // fails here instead of quietly testing an unchanged layout.
    auto edit = [&](const char* from, const char* to) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(from)) << from;
        return b.replace(from, to);
    };
    // Each case breaks a single thing: the file, the format marker, the version, a field, a
    // formula or a box.
    const Case cases[] = {
        {"missing file", {}, ReportError::Kind::LayoutMissing},
        {"not JSON", "Crystal\x01\x02 binary", ReportError::Kind::LayoutDamaged},
        {"another format", edit("rurar-report-layout", "other-layout"), ReportError::Kind::LayoutDamaged},
        {"a later version", edit("\"version\": 1", "\"version\": 2"), ReportError::Kind::LayoutVersion},
        {"a column of an unknown field", edit("\"field\": \"Matn\"", "\"field\": \"Body\""),
         ReportError::Kind::LayoutDamaged},
        {"a formula item not declared", edit("\"name\": \"Date\"", "\"name\": \"Today\""),
         ReportError::Kind::LayoutDamaged},
        {"a box of three numbers", edit("\"box\": [0, 0, 190, 7]", "\"box\": [0, 0, 190]"),
         ReportError::Kind::LayoutDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed on every pass, so the missing-file case really has no file and
        // earlier bytes never carry over.
        const QString path = dir.file("Inbox.rpt");
        QFile::remove(path);
        // Empty bytes write nothing, which leaves the path without a file.
        if (!c.bytes.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        try {
            // Reading must throw; reaching the next line means the broken layout was accepted.
            plat::report::readLayout(path);
            ADD_FAILURE() << "read";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            // The error names the layout by its file name alone, and its prompt to the user
            // contains that same name.
            EXPECT_EQ(e.layoutName(), "Inbox.rpt");
            EXPECT_TRUE(e.prompt().contains("Inbox.rpt")) << e.prompt().toStdString();
        }
    }
}

} // namespace
