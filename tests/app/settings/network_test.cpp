// The server database of the settings window: the option and its enabling,
// the path, the connection test, what the close stores; and two PCs working
// on one server file.
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_index.h"
#include "app/contacts/frm_Edit.h"
#include "app/contacts_file.h"
#include "app/installation.h"
#include "app/settings/settings_texts.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/picture.h"
#include "platform/forms/xpbutton.h"
#include "settings_fixture.h"
#include "support/dead_share.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::type;
namespace tx = settings::texts;
using namespace plat;

namespace {

class NetworkTest : public SettingsTest {
protected:
    // Shows the network page with the option as stored.
    frm_Setting* openNetworkPage()
    {
        auto* w = open();
        w->selectPage(4);
        return w;
    }
    static bool showsSuccess(frm_Setting* w)
    {
        const bool ok = !w->Network->imgOK->isHidden() && !w->Network->lblOK->isHidden();
        EXPECT_NE(ok, !w->Network->imgError->isHidden() && !w->Network->lblError->isHidden()) << "one sign at a time";
        return ok;
    }
    // Neither the success nor the failure shows.
    static bool showsNoSign(frm_Setting* w)
    {
        return w->Network->imgOK->isHidden() && w->Network->lblOK->isHidden() && w->Network->imgError->isHidden()
               && w->Network->lblError->isHidden();
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(share.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A copy of this PC's contacts file in another folder, as a server file.
    QString serverFile()
    {
        const QString server = share.file("rurar-phone.mdb");
        folder.phone()->backupTo(server);
        return server;
    }

    testsupport::TempDir share;
};

} // namespace

TEST_F(NetworkTest, TheOptionEnablesThePathAndTheButtonsWithoutATest)
{
    auto* w = openNetworkPage();
    EXPECT_FALSE(w->Network->chkConnect->isChecked());
    for (QWidget* c : std::initializer_list<QWidget*>{w->Network->T8, w->Network->cmd_Path, w->Network->cmd_Test, w->Network->cmd_S_Backup})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(showsNoSign(w)) << "no sign, red or green, before a test";

    w->Network->T8->setEnabled(true);
    w->Network->T8->setText(serverFile());
    w->Network->chkConnect->click();
    for (QWidget* c : std::initializer_list<QWidget*>{w->Network->T8, w->Network->cmd_Path, w->Network->cmd_Test, w->Network->cmd_S_Backup})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(showsNoSign(w)) << "ticking runs no test";
    EXPECT_EQ(w->Network->T8->palette().color(QPalette::Base), QColor(Qt::white));

    // Choosing the page again runs the test while the option is ticked.
    w->selectPage(0);
    w->selectPage(4);
    EXPECT_TRUE(w->Network->testing());
    EXPECT_FALSE(w->Network->cmd_Test->isEnabled()) << "one test at a time";
    ASSERT_TRUE(testEnds(w));
    EXPECT_TRUE(showsSuccess(w));
    EXPECT_TRUE(w->Network->cmd_Test->isEnabled());
    w->Network->chkConnect->click();
    w->Network->T8->clear();
    w->selectPage(4);
    EXPECT_FALSE(w->Network->testing());
    EXPECT_TRUE(showsSuccess(w)) << "no test while not ticked: the last result stays";
}

// The server's share stops answering: the test runs on its own thread, the
// window answers meanwhile under the wait cursor, and at the limit the red
// sign shows; the test's buttons are back.
TEST_F(NetworkTest, AServerThatDoesNotAnswerShowsTheRedSignAtTheLimit)
{
    testsupport::DeadShare dead(share.path());
    contactsFile::setNoAnswerLimitForTests(800);
    const auto limit = qScopeGuard([] { contactsFile::setNoAnswerLimitForTests(0); });
    auto* w = openNetworkPage();
    w->Network->chkConnect->click();
    w->Network->T8->setText(serverFile());
    click(w->Network->cmd_Test);
    ASSERT_TRUE(testEnds(w));
    ASSERT_TRUE(showsSuccess(w));

    dead.stopAnswering();
    qint64 longest = 0;
    QElapsedTimer since;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { longest = qMax(longest, since.restart()); });
    since.start();
    probe.start(10);
    QElapsedTimer test;
    test.start();
    click(w->Network->cmd_Test);
    EXPECT_TRUE(w->Network->testing());
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(w->Network->cmd_Test->isEnabled());
    ASSERT_TRUE(testEnds(w));
    probe.stop();
    EXPECT_GE(test.elapsed(), 800);
    EXPECT_LT(test.elapsed(), 2500);
    EXPECT_LT(longest, 300) << "the window stood still";
    EXPECT_FALSE(showsSuccess(w));
    EXPECT_NE(w->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(w->Network->cmd_Test->isEnabled());
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(dead.windowThreadCalls(), 0);
}

// The test opens the file with the shared file's key and reads its
// occasions; it never creates a file, and never changes one.
TEST_F(NetworkTest, TheTestTellsAServerFileFromEverythingElse)
{
    testsupport::TempDir other;
    installation::install(other.path(), testsupport::sourceDir() + "/data", {});
    const QString text = write("notes.mdb", "plain text, not a database");
    const QString empty = write("empty.mdb", "");
    const QString plain = share.file("plain.mdb");
    data::Database::createSeparate(data::connectionText(plain, QString()))->executeScript("CREATE TABLE tbl_Shamsi(x);");
    const QString noOccasions = share.file("no-occasions.mdb");
    data::Database::createSeparate(data::connectionText(noOccasions, folder.values().contactsDbPassword))
        ->executeScript("CREATE TABLE tbl_Other(x);");
    QDir(share.path()).mkdir("folder.mdb");

    const std::pair<QString, const char*> refused[] = {
        {QString(), "empty path"},
        {"   ", "blanks"},
        {share.file("missing.mdb"), "missing file"},
        {share.file("folder.mdb"), "a folder"},
        {empty, "zero bytes"},
        {text, "another program's text"},
        {plain, "a database without a key"},
        {noOccasions, "a database without occasions"},
        {other.file("Database/Data/rurar-phone.mdb"), "another installation's contacts file"},
        {folder.settingPath(), "this PC's settings file"},
    };
    const auto before = testsupport::filesUnder(share.path());
    auto* w = openNetworkPage();
    w->Network->chkConnect->click();
    for (const auto& [path, what] : refused) {
        w->Network->T8->setText(path);
        click(w->Network->cmd_Test);
        ASSERT_TRUE(testEnds(w)) << what;
        EXPECT_FALSE(showsSuccess(w)) << what;
    }
    EXPECT_EQ(testsupport::filesUnder(share.path()), before) << "nothing made, nothing changed";
    EXPECT_FALSE(QFile::exists(share.file("missing.mdb")));

    // A path typed by hand, never stored, passes.
    w->Network->T8->clear();
    type(w->Network->T8, serverFile());
    click(w->Network->cmd_Test);
    ASSERT_TRUE(testEnds(w));
    EXPECT_TRUE(showsSuccess(w));
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(NetworkTest, ThePathDialogAndTheClose)
{
    auto* w = openNetworkPage();
    w->Network->chkConnect->click();
    const QString server = serverFile();
    script.answerOpen(server);
    click(w->Network->cmd_Path);
    EXPECT_EQ(script.shown().last().title, tx::ServerDialogTitle);
    EXPECT_EQ(script.shown().last().filter, tx::ServerFileFilter);
    EXPECT_EQ(script.shown().last().initDir, plat::programFolder());
    EXPECT_EQ(w->Network->T8->text(), server);
    script.cancel(dialogs::Script::Kind::Open);
    click(w->Network->cmd_Path);
    EXPECT_EQ(w->Network->T8->text(), server) << "a cancel changes nothing";

    click(w->frame.cmd_Exit);
    EXPECT_EQ(setting("R_Network").toInt(), 1);
    EXPECT_EQ(setting("Server_Path").toString(), server);

    // Ticked with a blank path: stored as not ticked, the blank kept.
    w = openNetworkPage();
    EXPECT_TRUE(w->Network->chkConnect->isChecked());
    w->Network->T8->setText("  ");
    click(w->frame.cmd_Exit);
    EXPECT_EQ(setting("R_Network").toInt(), 0);
    EXPECT_EQ(setting("Server_Path").toString(), "  ");
}

// Two PCs joined to one server file in a third folder: what one adds the
// other sees, and of two edits of one contact the second is refused with the
// message of a contact changed on another PC.
TEST_F(NetworkTest, TwoPcsShareOneServerFile)
{
    testsupport::TempDir pc2;
    ASSERT_TRUE(installation::install(pc2.path(), testsupport::sourceDir() + "/data", {}));
    const QString server = serverFile();
    QString error;
    const QString keyFrom = folder.file("installation.json");
    ASSERT_TRUE(installation::joinServer(folder.path(), server, keyFrom, &error)) << error.toStdString();
    ASSERT_TRUE(installation::joinServer(pc2.path(), server, keyFrom, &error)) << error.toStdString();
    const auto pc2Values = *plat::readInstallationFile(pc2.file("installation.json"));
    auto secondPc = testsupport::programConnection(data::connectionText(server, pc2Values.serverDbPassword));

    // This PC works on the server file, as its start-up chooses it.
    plat::resetInstallation();
    modMain.Con_Phone = data::connectionText(server, ServerDbPassword());
    data::Database::open(modMain.Con_Phone)->setSchemaJudge(contacts::contactsSchemaJudge()); // as the start does
    data::Recordset contacts;
    contacts.open(modMain.Con_Phone, "SELECT * FROM tbl_Contacts");
    contacts.addNew();
    contacts.setValue("FName", "علی");
    contacts.setValue("Full_Name", "علی احمدی");
    contacts.update();
    const qlonglong id = data::Database::open(modMain.Con_Phone)->scalar("SELECT max(ID) FROM tbl_Contacts").toLongLong();
    EXPECT_EQ(secondPc->scalar("SELECT Full_Name FROM tbl_Contacts WHERE ID = ?", {id}).toString(), "علی احمدی");
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 0) << "the local file stays as it was";

    // Both PCs edit the contact; the second PC saves first.
    auto* editor = dynamic_cast<frm_Edit*>(forms::unloaded<frm_Edit>());
    editor->contactId = QString::number(id);
    editor->show();
    type(editor->T2, "کريمي");
    data::Recordset other;
    other.open(secondPc, "SELECT * FROM tbl_Contacts WHERE ID = ?", {id});
    other.setValue("LName", "رضايي");
    other.update();
    script.answerBox(1);
    editor->cmd_Save->click();
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::RowChanged);
    EXPECT_EQ(secondPc->scalar("SELECT LName FROM tbl_Contacts WHERE ID = ?", {id}).toString(), "رضايي")
        << "never overwritten";
}
