// The enabling rules of the message centre's row buttons and of the send and
// draft buttons of the composer and the draft window, as tables.
#include "app/messaging/message_rules.h"

#include <gtest/gtest.h>

using namespace messaging;

// With no rows every button is off, whatever the rights. With rows, view is always on, delete and
// print follow their rights, and send is on only in Draft with the send right.
TEST(MessageRules, RowButtonsByFolderRowsAndRights)
{
    struct Case {
        Folder folder;
        bool rows;
        MessageRights rights; // send, del, print
        RowButtons expected;  // send, view, del, print
    };
    const MessageRights all{true, true, true};
    const MessageRights none{};
    const Case cases[] = {
        {Folder::Inbox, false, all, {false, false, false, false}},
        {Folder::Sent, false, all, {false, false, false, false}},
        {Folder::Draft, false, all, {false, false, false, false}},
        {Folder::Inbox, true, all, {false, true, true, true}},
        {Folder::Sent, true, all, {false, true, true, true}},
        {Folder::Draft, true, all, {true, true, true, true}},
        {Folder::Inbox, true, none, {false, true, false, false}},
        {Folder::Draft, true, none, {false, true, false, false}},
        {Folder::Draft, true, {true, false, false}, {true, true, false, false}},
        {Folder::Sent, true, {true, false, false}, {false, true, false, false}},
        {Folder::Sent, true, {false, true, false}, {false, true, true, false}},
        {Folder::Inbox, true, {false, false, true}, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        const RowButtons b = rowButtons(c.folder, c.rows, c.rights);
        // The cases carry no index, so the trace names the failing case by its folder and whether
        // it had rows.
        SCOPED_TRACE(folderName(c.folder).toStdString() + (c.rows ? " with rows" : " empty"));
        EXPECT_EQ(b.send, c.expected.send);
        EXPECT_EQ(b.view, c.expected.view);
        EXPECT_EQ(b.del, c.expected.del);
        EXPECT_EQ(b.print, c.expected.print);
    }
}

// Both writers need a picked recipient and non-empty text. Only the composer refuses the current
// user as recipient; the draft window allows it. Blanks and a lone newline count as text, so
// nothing is trimmed before the check.
TEST(MessageRules, WritingNeedsARecipientAndTextAndTheComposerRefusesOneself)
{
    struct Case {
        bool picked;
        bool me;
        QString text;
        bool composer;
        bool draftWindow;
    };
    const Case cases[] = {
        {true, false, "سلام", true, true},
        {false, false, "سلام", false, false},
        {true, false, "", false, false},
        {true, true, "سلام", false, true},
        {true, false, "   ", true, true}, // blanks are text
        {true, false, "\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(canWrite(Writer::Composer, c.picked, c.me, c.text), c.composer);
        EXPECT_EQ(canWrite(Writer::DraftWindow, c.picked, c.me, c.text), c.draftWindow);
    }
}

// These exact names also label the failing cases of the row-button table.
TEST(MessageRules, FolderNamesAsTheCentreHandsThemOver)
{
    EXPECT_EQ(folderName(Folder::Inbox), "Inbox");
    EXPECT_EQ(folderName(Folder::Sent), "Sent");
    EXPECT_EQ(folderName(Folder::Draft), "Draft");
}
