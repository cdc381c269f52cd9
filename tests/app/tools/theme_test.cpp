// The colour theme of the calendar window, the directory and the tools
// window: painted from the settings row when they load, and repainted when a
// stored colour is told, through what each window declares.
#include "app/common/setting_changes.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "platform/forms/registry.h"
#include "platform/forms/theme.h"
#include "platform/forms/xpbutton.h"
#include "tools_fixture.h"

#include <functional>

using namespace toolstest;
namespace forms = plat::forms;

namespace {

class Theme : public ToolsTest {
protected:
    // Stores a colour and tells it, as the settings window does.
    void storeColour(qint64 k)
    {
        folder.setting()->execute("UPDATE tbl_Setting SET Color_Theme = ?", {k});
        emit common::settingChanges().changed(common::Change::Theme);
    }
};

TEST_F(Theme, WindowsTakeTheColourAtLoadAndFollowARepaint)
{
    constexpr qint64 stored = 0x00336699, chosen = 0x00004080;
    folder.setting()->execute("UPDATE tbl_Setting SET Color_Theme = ?", {stored});
    struct Case {
        const char* name;
        std::function<forms::Form*()> open;
        std::function<const forms::Frame&(forms::Form*)> frame;
    };
    const Case cases[] = {
        {"frm_Calander", [] { return forms::instance<frm_Calander>(); },
         [](forms::Form* w) -> const forms::Frame& { return static_cast<frm_Calander*>(w)->frame; }},
        {"frm_Need", [] { return forms::instance<frm_Need>(); },
         [](forms::Form* w) -> const forms::Frame& { return static_cast<frm_Need*>(w)->frame; }},
        {"frm_Tools", [] { return forms::instance<frm_Tools>(); },
         [](forms::Form* w) -> const forms::Frame& { return static_cast<frm_Tools*>(w)->frame; }},
    };
    for (const Case& c : cases) {
        forms::Form* w = c.open();
        w->show();
        const forms::Frame& f = c.frame(w);
        for (forms::PictureBox* p : {f.S1, f.S2, f.S3, f.S4, f.cmd_Exit})
            EXPECT_EQ(p->backColor(), stored) << c.name << " " << p->objectName().toStdString();
        storeColour(chosen);
        EXPECT_EQ(f.S1->backColor(), chosen) << c.name;
        EXPECT_EQ(f.cmd_Exit->backColor(), chosen) << c.name;
        storeColour(stored);
    }
    // The tools window's calendar button takes both of its colours.
    auto* tools = forms::find<frm_Tools>();
    ASSERT_TRUE(tools);
    storeColour(chosen);
    EXPECT_EQ(tools->cmd_Calander->backColor(), chosen);
    EXPECT_EQ(tools->cmd_Calander->secondColor(), chosen);
    storeColour(stored);
    EXPECT_EQ(tools->cmd_Calander->backColor(), stored);
    EXPECT_EQ(tools->cmd_Calander->secondColor(), stored);
}

} // namespace
