#pragma once
// What the fax window tests share: a program folder with the first user
// logged in, scripted dialogs, a fake fax service that works, a stopped clock,
// and helpers for the log table and the rights.
#include "app/modMain.h"
#include "fixture/program_folder.h"
#include "platform/core/clock.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/script.h"
#include "platform/fax/fake_fax.h"
#include "platform/forms/registry.h"
#include "support/ui.h"

#include <QImage>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace faxtest {

using testsupport::click;
using testsupport::settle;
using testsupport::type;

class FaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
        modMain.User_Name = folder.values().firstUserName;
        fax.installed = true;
    }

    // The window shown, its activation done.
    template <class W>
    W* openWindow()
    {
        auto* w = plat::forms::instance<W>();
        w->show();
        settle();
        return w;
    }

    void setRight(const char* column, bool on)
    {
        folder.phone()->execute(QStringLiteral("UPDATE tbl_User SET %1 = ?").arg(QString::fromLatin1(column)), {on});
    }

    int logCount() { return folder.phone()->scalar("SELECT COUNT(*) FROM tbl_Fax").toInt(); }

    // The log's rows by ID, each as field -> value.
    QList<QVariantMap> logRows()
    {
        plat::data::Recordset rs;
        rs.open(folder.phone(), "SELECT * FROM tbl_Fax ORDER BY ID");
        QList<QVariantMap> rows;
        for (; !rs.eof(); rs.moveNext()) {
            QVariantMap row;
            for (int f = 0; f < rs.fieldCount(); ++f)
                row.insert(rs.field(f).name, rs.value(f));
            rows << row;
        }
        return rows;
    }

    qlonglong addLogRow(const QString& date, const QString& time, const QString& name, const QString& number,
                        const QString& text)
    {
        folder.phone()->execute("INSERT INTO tbl_Fax (F_Date, F_Time, Girande, Fax_No, F_Matn) VALUES (?, ?, ?, ?, ?)",
                                {date, time, name, number, text});
        return folder.phone()->scalar("SELECT MAX(ID) FROM tbl_Fax").toLongLong();
    }

    // A picture file of the given size in the test's folder.
    QString pictureFile(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 200));
        image.save(folder.file(name));
        return folder.file(name);
    }

    testsupport::ProgramFolder folder;
    plat::dialogs::Script script;
    plat::fax::FakeFaxService fax;
    plat::FakeClock clock{QDateTime(QDate(2023, 8, 8), QTime(9, 5, 7))};
};

} // namespace faxtest
