// The settings window's plain rules and the deletion of a user.
#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "app/settings/user_store.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"

#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace settings;

// Accepted: digits only after outer blanks are trimmed, in Latin, Persian or Arabic-Indic form,
// with leading zeros ("007" gives 7). Refused: signs, fractions, inner blanks, blank text,
// anything above 546 and a twenty-digit number.
TEST(SettingsRules, LockMinutesAreWholeNumbersFromZeroTo546)
{
    // Each text is paired with what lockMinutes must return; std::nullopt means the text is
    // refused.
    const struct {
        const char* text;
        std::optional<int> minutes;
    } cases[] = {
        {"0", 0},          {"1", 1},          {"546", 546},       {" 15 ", 15},  {"007", 7},
        {"۱۲", 12},        {"٥", 5},          {"۵۴۶", 546},       {"547", std::nullopt},
        {"600", std::nullopt},  {"1.5", std::nullopt},  {"1/5", std::nullopt}, {"-1", std::nullopt},
        {"+5", std::nullopt},   {"abc", std::nullopt},  {"5a", std::nullopt},  {"", std::nullopt},
        {"   ", std::nullopt},  {"1 2", std::nullopt},  {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockMinutes(QString::fromUtf8(c.text)), c.minutes) << c.text;
    // The largest count of idle seconds still fits the 16-bit counter.
    EXPECT_LE(MaxLockMinutes * 60, 32767);
    // 547 * 60 = 32820 is over 32767, so MaxLockMinutes is the largest count that fits, not just
    // one that does.
    EXPECT_GT((MaxLockMinutes + 1) * 60, 32767);
}

// Emptiness is judged on the trimmed name but the untrimmed password, so a blank-only name is
// Missing and a one-blank password passes. Quotes and percent signs pass untouched.
TEST(SettingsRules, UserEntries)
{
    // Judging by the TooLong rows, longer than both limits; the last row holds each limit at its
    // exact length, which is still Ok.
    const QString longText(301, QLatin1Char('x'));
    const struct {
        QString name, password;
        UserEntryCheck check;
    } cases[] = {
        {"علی", "۱۲۳رمز", UserEntryCheck::Ok},
        {"it's 100%", "\"'%_", UserEntryCheck::Ok},
        {" علی ", " ", UserEntryCheck::Ok}, // a blank is a password like any other
        {"", "x", UserEntryCheck::Missing},
        {"   ", "x", UserEntryCheck::Missing},
        {"علی", "", UserEntryCheck::Missing},
        {longText, "x", UserEntryCheck::TooLong},
        {"علی", longText, UserEntryCheck::TooLong},
        {QString(MaxUserNameLength, u'ن'), QString(MaxPasswordLength, u'ر'), UserEntryCheck::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkUserEntry(c.name, c.password), c.check) << c.name.toStdString() << " / " << c.password.toStdString();
}

// backupStamp joins the date without its slashes, "S" plus the serial, and the time as four
// digits, with underscores between.
TEST(SettingsRules, BackupNamesAndStamp)
{
    // "1402/08/15" becomes "14020815", "12345" becomes "S12345", 14:30 becomes "1430".
    EXPECT_EQ(backupStamp("1402/08/15", "12345", QTime(14, 30)), "14020815_S12345_1430");
    // Hours and minutes are zero-padded, so 9:05 gives "0905"; the serial keeps its own leading
    // zeros.
    EXPECT_EQ(backupStamp("1403/01/02", "00007", QTime(9, 5)), "14030102_S00007_0905");
    // The extension is added unless the path already ends with it in some letter case; ".bak"
    // stays and gets ".CDB" after it.
    const struct {
        const char* chosen;
        const char* written;
    } names[] = {
        {"/b/Contact_14020815_S12345_1430", "/b/Contact_14020815_S12345_1430.CDB"},
        {"/b/x.CDB", "/b/x.CDB"},
        {"/b/x.cdb", "/b/x.cdb"},
        {"/b/x.Cdb", "/b/x.Cdb"},
        {"/b/x.bak", "/b/x.bak.CDB"},
        {"/b.CDB/x", "/b.CDB/x.CDB"},
    };
    // Only the end of the whole path counts, so ".CDB" on a folder name does not stop the
    // extension being added.
    for (const auto& n : names)
        EXPECT_EQ(withExtension(QString::fromUtf8(n.chosen), ContactsBackupExtension), QString::fromUtf8(n.written));
    EXPECT_EQ(withExtension("/b/s", SettingsBackupExtension), "/b/s.SDB");
}

// Latin, Persian and Arabic-Indic digits, "." or the Arabic decimal sign, a sign and outer blanks
// are read. Commas, exponents, a lone sign, inner blanks and "nan" are refused, as is any value
// beyond the limit; the limit itself is valid.
TEST(SettingsRules, Cities)
{
    const struct {
        const char* text;
        std::optional<double> longitude; // limit 180
    } coords[] = {
        {"51.39", 51.39}, {" 51.39 ", 51.39}, {"۵۱٫۳۹", 51.39}, {"٥١.٣٩", 51.39}, {"-181", std::nullopt},
        {"-180", -180},   {"180", 180},       {"180.01", std::nullopt},              {"+48", 48},
        {"35,7", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},           {"1e2", std::nullopt},
        {"51.", 51},      {".5", 0.5},        {"-", std::nullopt}, {"5 1", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& c : coords)
        EXPECT_EQ(coordinate(QString::fromUtf8(c.text), 180), c.longitude) << c.text;

    // Stored coordinates are shown with "." as the point, numbers and texts alike.
    const struct {
        QVariant stored;
        const char* shown;
    } stored[] = {
        {51.39, "51.39"}, {-0.5, "-0.5"}, {48, "48"}, {QString::fromUtf8("۵۱٫۳۹"), "51.39"},
        {QString::fromUtf8("51٫39"), "51.39"}, {"abc", "abc"}, {QVariant(), ""},
    };
    // Numbers print with "." and no trailing zeros (48 gives "48"). Texts have their digits and
    // decimal sign converted, unreadable text is passed through, and null shows as empty.
    for (const auto& c : stored)
        EXPECT_EQ(coordinateText(c.stored), QString::fromUtf8(c.shown)) << c.shown;

    // One over MaxCityNameLength; a later row cuts it back to exactly the limit, which must pass.
    const QString longName(MaxCityNameLength + 1, u'ش');
    const struct {
        QString name, lon, lat;
        // Whether the name is already held by another city; the check is told this rather than
        // looking it up.
        bool taken;
        CityCheck check;
    } cities[] = {
        {"تهران", "51.39", "35.69", false, CityCheck::Ok},
        {"  ", "51", "35", false, CityCheck::NameMissing},
        {QString(200, u'ش'), "51", "35", false, CityCheck::NameTooLong},
        {longName, "51", "35", false, CityCheck::NameTooLong},
        {longName.left(MaxCityNameLength), "51", "35", false, CityCheck::Ok},
        {"قم", "abc", "35", false, CityCheck::BadLongitude},
        {"قم", "-181", "35", false, CityCheck::BadLongitude},
        {"قم", "50", "91", false, CityCheck::BadLatitude},
        {"قم", "50", "35,7", false, CityCheck::BadLatitude},
        {"قم", "50", "-90", false, CityCheck::Ok},
        {"تهران", "51", "35", true, CityCheck::NameTaken},
    };
    for (const auto& c : cities)
        EXPECT_EQ(checkCity(c.name, c.lon, c.lat, c.taken), c.check) << c.name.left(10).toStdString() << " " << c.lon.toStdString() << " " << c.lat.toStdString();
}

// Month and day each take two Latin digits around a slash. Month 6 takes 31 days, while months 7
// and 12 stop at 30. Placeholder underscores, a missing zero, blanks and Persian digits are
// refused.
TEST(SettingsRules, OccasionDates)
{
    for (const char* ok : {"01/01", "06/31", "07/30", "12/29", "12/30", "10/15"})
        EXPECT_TRUE(validOccasionDate(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"00/10", "13/01", "01/00", "01/32", "07/31", "12/31", "__/__", "1/01", "01/1_",
                            "0101", " 01/01", "01/01 ", "", "۰۱/۰۱"})
        EXPECT_FALSE(validOccasionDate(QString::fromUtf8(bad))) << bad;
}

// Every box of the column page inside its frame and clear of the others,
// whatever the number of the grid's columns; twelve stand where they always did.
TEST(SettingsRules, ColumnBoxesFitTheirFrame)
{
    constexpr double width = 8820, height = 2700;
    // Counts below, at and above twelve; every layout must stay inside the frame with no two boxes
    // overlapping.
    for (int count : {1, 12, 13, 16, 18}) {
        QList<QRectF> boxes;
        for (int i = 0; i < count; ++i)
            boxes << columnBoxTw(i, count, width, height);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(QRectF(0, 0, width, height).contains(boxes[i])) << count << " boxes: " << i;
            for (int j = i + 1; j < count; ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << count << " boxes: " << i << " and " << j;
        }
    }
    // With twelve boxes, boxes 0 and 3 share x 5820, from y 420 down to y 2040, and box 11 ends at
    // x 180, y 2040. Each box is 2760 by 300.
    EXPECT_EQ(columnBoxTw(0, 12, width, height), QRectF(5820, 420, 2760, 300)) << "rightmost, at the top";
    EXPECT_EQ(columnBoxTw(3, 12, width, height), QRectF(5820, 2040, 2760, 300));
    EXPECT_EQ(columnBoxTw(11, 12, width, height), QRectF(180, 2040, 2760, 300));
}

// swatchOf gives the index of a swatch with exactly that colour, or -1 when none has it.
TEST(SettingsRules, PaletteAndMarker)
{
    EXPECT_EQ(swatches()[0].color, 0x00404040);
    EXPECT_EQ(swatches()[0].leftTw, 150);
    EXPECT_EQ(swatches()[11].color, 0x00808000) << "C12 is the design colour";
    // Swatches stand 480 apart from 150 on, so the sixteenth is at 150 + 15 * 480 = 7350.
    EXPECT_EQ(swatches()[15].leftTw, 150 + 15 * 480);
    EXPECT_EQ(swatchOf(0x00808000), 11);
    EXPECT_EQ(swatchOf(0x00FF0000), 12);
    EXPECT_EQ(swatchOf(0x00123456), -1);
}

// gtest builds a new fixture for each test, so each test works on the phone database of its own
// folder.
class DeleteUserTest : public ::testing::Test {
protected:
    // The new user's ID is read back as max(ID), which needs the new row to have the largest ID.
    qint64 addUser(const QString& name)
    {
        folder.phone()->execute("INSERT INTO tbl_User (U_Name, Password) VALUES (?, '')", {name});
        return folder.phone()->scalar("SELECT max(ID) FROM tbl_User").toLongLong();
    }
    // Both messages are tied to the user through ID1, which is what deleteUser must clear.
    void addMessages(qint64 id)
    {
        folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, Matn) VALUES (?, 'in')", {id});
        folder.phone()->execute("INSERT INTO tbl_Message_Sent (ID1, Matn) VALUES (?, 'out')", {id});
    }
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return folder.phone()->scalar(sql, params).toLongLong();
    }

    testsupport::ProgramFolder folder;
};

// The first user is logged in and the new one is deleted; both have one message of each kind, so
// only the new user's rows may go.
TEST_F(DeleteUserTest, RemovesHisMessagesAndHisRowOnly)
{
    const qint64 first = folder.phone()->scalar("SELECT min(ID) FROM tbl_User").toLongLong();
    const qint64 id = addUser("رضا");
    addMessages(id);
    addMessages(first);
    // Arguments: the connection, the ID to delete, and the logged-in user's ID as text.
    EXPECT_EQ(deleteUser(modMain.Con_Phone, id, QString::number(first)), DeleteUserResult::Deleted);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_User WHERE ID = ?", {id}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_Message_Receive WHERE ID1 = ?", {id}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_Message_Sent WHERE ID1 = ?", {id}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_Message_Receive"), 1) << "other users' messages stay";
    EXPECT_EQ(count("SELECT count(*) FROM tbl_Message_Sent"), 1);

    // Deleted meanwhile: nothing to do.
    EXPECT_EQ(deleteUser(modMain.Con_Phone, id, QString::number(first)), DeleteUserResult::Gone);
}

TEST_F(DeleteUserTest, NeverTheLastUserNorTheLoggedInOne)
{
    const qint64 first = folder.phone()->scalar("SELECT min(ID) FROM tbl_User").toLongLong();
    addMessages(first);
    // The only user, also when somebody else is logged in: the last-user check comes first.
    EXPECT_EQ(deleteUser(modMain.Con_Phone, first, QString::number(first)), DeleteUserResult::LastUser);
    EXPECT_EQ(deleteUser(modMain.Con_Phone, first, QStringLiteral("999")), DeleteUserResult::LastUser);
    const qint64 other = addUser("رضا");
    // Now two users: the logged-in one is refused, and the checks below show that nothing was
    // removed.
    EXPECT_EQ(deleteUser(modMain.Con_Phone, first, QString::number(first)), DeleteUserResult::CurrentUser);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_User"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_Message_Receive"), 1);
    EXPECT_EQ(deleteUser(modMain.Con_Phone, other, QString::number(first)), DeleteUserResult::Deleted);
}

// Each connection deletes one of two users at once; one user must remain, so the count and the
// delete have to share one write transaction.
TEST_F(DeleteUserTest, TwoPcsDeletingTheTwoLastUsersAtOnceLeaveOne)
{
    const qint64 first = folder.phone()->scalar("SELECT min(ID) FROM tbl_User").toLongLong();
    const qint64 second = addUser("رضا");

    // The other PC deletes the first user and holds its transaction open a moment.
    const QString other = plat::data::connectionText(folder.phonePath(), folder.values().contactsDbPassword);
    // Set once the other thread holds the write lock and has deleted, so this thread's call starts
    // while that transaction is still open.
    std::promise<void> begun;
    std::thread otherPc([&] {
        auto db = plat::data::Database::openSeparate(other);
        db->execute("BEGIN IMMEDIATE");
        db->execute("DELETE FROM tbl_User WHERE ID = ?", {first});
        begun.set_value();
        // Holding the lock for 300 ms makes deleteUser wait for the commit rather than finish
        // first.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        db->execute("COMMIT");
    });
    begun.get_future().wait();
    // Meanwhile this PC deletes the second: it waits for the other's write and then counts one user.
    const DeleteUserResult r = deleteUser(modMain.Con_Phone, second, QStringLiteral("0"));
    otherPc.join();
    // LastUser shows the count was taken after the other commit; a count taken before it would
    // have seen two users.
    EXPECT_EQ(r, DeleteUserResult::LastUser);
    EXPECT_EQ(count("SELECT count(*) FROM tbl_User"), 1);
}
