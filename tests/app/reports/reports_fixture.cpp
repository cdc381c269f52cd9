#include "reports_fixture.h"

#include "platform/forms/registry.h"
#include "support/ui.h"

#include <QSignalSpy>

namespace reportstest {

ToolsStandIn::ToolsStandIn() : Form("frm_Tools")
{
    // Each frame's options are a group of their own, the all-rows option chosen.
    auto option = [](QWidget* frame, const char* name) {
        auto* o = new QRadioButton(frame);
        o->setObjectName(name);
        return o;
    };
    auto box = [this](const char* name) {
        auto* b = new plat::forms::MaskEdBox(this);
        b->setObjectName(name);
        return b;
    };
    auto* reminders = new QWidget(this);
    Opt1 = option(reminders, "Opt1");
    Opt2 = option(reminders, "Opt2");
    auto* received = new QWidget(this);
    Opt3 = option(received, "Opt3");
    Opt4 = option(received, "Opt4");
    Opt1->setChecked(true);
    Opt3->setChecked(true);
    T1 = box("T1");
    T2 = box("T2");
    T3 = box("T3");
    T4 = box("T4");
    Sent = new plat::data::DataControl(this);
    Sent->setObjectName("Sent");
}

void ToolsStandIn::range(QRadioButton* option, plat::forms::MaskEdBox* from, const QString& fromText,
                         plat::forms::MaskEdBox* to, const QString& toText)
{
    option->setChecked(true);
    from->setText(fromText);
    to->setText(toText);
}

void ToolsStandIn::onLoad()
{
    Sent->setConnectionString(modMain.Con_Phone);
}

void ReportsTest::SetUp()
{
    modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
    modMain.User_Name = folder.values().firstUserName;
    standIns.replace("frm_Tools", [] { return new ToolsStandIn; });
}

qint64 ReportsTest::insert(const QString& table, const QVariantMap& values) const
{
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << '"' + it.key() + '"';
        marks << "?";
        params << it.value();
    }
    auto db = folder.phone();
    db->execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), params);
    return db->scalar("SELECT last_insert_rowid()").toLongLong();
}

reports::ReportWindow* ReportsTest::reportWindow(const QString& name)
{
    return qobject_cast<reports::ReportWindow*>(plat::forms::findByName(name));
}

namespace {

// The text of the PDF of a report window that is open.
QString textOf(reports::ReportWindow* w, const QString& pdf)
{
    if (!w->CrystalReport->isLaidOut()) {
        QSignalSpy laidOut(w->CrystalReport, &plat::report::Viewer::laidOut);
        if (!laidOut.wait(30000)) {
            ADD_FAILURE() << w->objectName().toStdString() << " laid out no pages";
            return {};
        }
    }
    if (!w->CrystalReport->exportPdf(pdf))
        ADD_FAILURE() << "no PDF of " << w->objectName().toStdString();
    return pdfText(pdf);
}

} // namespace

QString ReportsTest::printedBy(const std::function<void()>& command, const QString& window,
                               const std::function<void(reports::ReportWindow*)>& look)
{
    QString text;
    testsupport::soon([&] {
        reports::ReportWindow* w = reportWindow(window);
        if (!w) {
            ADD_FAILURE() << window.toStdString() << " did not show";
            return;
        }
        EXPECT_TRUE(w->isShownModal());
        text = textOf(w, folder.file(window + ".pdf"));
        if (look)
            look(w);
        w->unload();
    });
    command();
    testsupport::settle();
    return text;
}

QString ReportsTest::printed(const QString& window)
{
    if (!plat::forms::showByName(window)) {
        ADD_FAILURE() << "no window " << window.toStdString();
        return {};
    }
    reports::ReportWindow* w = reportWindow(window);
    if (!w) {
        ADD_FAILURE() << window.toStdString() << " did not stay open";
        return {};
    }
    return textOf(w, folder.file(window + ".pdf"));
}

} // namespace reportstest
