/*
 * Builds the rights window: a bold, elided label bound to the user's U_Name and, inside a titled
 * frame, one right-to-left check box per entry of common::allRights(), each bound to that right's
 * field of Users. The window height, the frame rectangle and the button row come from layoutFor,
 * which derives them from the count of rights. Layout::boxTw places each box by its index. onLoad
 * calls openSelectedUser and paints the theme. Saving writes the row, announces a Rights change
 * through settingChanges and unloads; a failed write leaves the window open.
 */
#include "app/settings/frm_Access.h"

#include "app/common/setting_changes.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "app/settings/settings_texts.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"

#include <QCheckBox>

using namespace plat;
namespace tx = settings::texts;

RURAR_REGISTER_FORM(frm_Access);

namespace {

// Design sizes in twips: the window width, the frame's top, the width of one column of boxes and
// the height of one row.
constexpr double WidthTw = 9750;
constexpr double FrameTopTw = 960;
constexpr double ColumnTw = 3000;
constexpr double RowTw = 345;
constexpr int Columns = 3;

} // namespace

frm_Access::Layout frm_Access::layoutFor(int rights)
{
    // Rows round up: 30 rights make (30 + 2) / 3 = 10 rows, 31 make 11, and zero rights make zero
    // rows.
    const int rows = (rights + Columns - 1) / Columns;
    // The frame keeps 300 twips above the first row for its title and 150 below the last; 10 rows
    // give 300 + 3450 + 150 = 3900.
    const double frameHeight = 300 + rows * RowTw + 150;
    // The buttons sit 90 twips below the frame: 960 + 3900 + 90 = 5040 for 10 rows. The window
    // height then adds 630 for the buttons, which gives 5670.
    const double buttonsTop = FrameTopTw + frameHeight + 90;
    // The frame is 150 twips from the left and 9750 - 330 = 9420 wide.
    return {buttonsTop + 630, {150, FrameTopTw, WidthTw - 330, frameHeight}, buttonsTop};
}

QRectF frm_Access::Layout::boxTw(int index) const
{
    // Columns count from the frame's right edge. In a 9420-wide frame, index 0 has its left edge
    // at 9420 - 120 - 3000 = 6300. Index 4 is row 1, column 1, with its left edge at 9420 - 120 -
    // 6000 = 3300 and its top at 300 + 345 = 645.
    const int row = index / Columns, column = index % Columns;
    return {frameTw.width() - 120 - (column + 1) * ColumnTw, 300.0 + row * RowTw, ColumnTw - 60, 300};
}

frm_Access::frm_Access()
    : UserForm(QStringLiteral("frm_Access"), tx::AccessCaption, WidthTw, layoutFor(common::RightCount).heightTw)
{
    // The same layout the base constructor's height came from, computed again for the frame and
    // the boxes.
    const Layout layout = layoutFor(common::RightCount);
    forms::caption(this, QStringLiteral("Label1"), tx::UserNameLabel, {WidthTw - 1380, 540, 1170, 360});
    lbl_User = forms::label(this, QStringLiteral("lbl_User"), QString(), {180, 540, WidthTw - 1620, 360});
    lbl_User->setFont(forms::designFont(QStringLiteral("B Yekan"), 11, true));
    lbl_User->setForeColor(forms::TitleBlue);
    lbl_User->setElideMode(Qt::ElideRight); // a long user name ends with an ellipsis
    data::bind(lbl_User, Users, QStringLiteral("U_Name"));

    // Rows of three, read from the right; the right edges of each column aligned.
    Frame2 = forms::titledFrame(this, QStringLiteral("Frame2"), tx::AccessFrame, layout.frameTw);
    for (int i = 0; i < common::RightCount; ++i) {
        const common::RightInfo& r = common::allRights()[size_t(i)];
        // The object names count from 1 (Chk1 for index 0), while the index and the Chk array
        // count from 0.
        QCheckBox* c = forms::make<QCheckBox>(Frame2, QStringLiteral("Chk%1").arg(i + 1), layout.boxTw(i), r.caption);
        // Right to left puts each box's square at its right edge, to suit the columns aligned on
        // the right.
        c->setLayoutDirection(Qt::RightToLeft);
        data::bind(c, Users, r.field);
        connect(c, &QCheckBox::clicked, this, [] { ResetIdle(); });
        Chk[size_t(i)] = c;
    }
    placeButtons(layout.buttonsTopTw);
}

void frm_Access::openFor(const QString& userId)
{
    openModalFor<frm_Access>(userId);
}

void frm_Access::onLoad()
{
    openSelectedUser();
    common::paintTheme(this);
}

void frm_Access::cmd_Save_Click()
{
    // When the write fails, the window stays open with the boxes as edited, and no change is
    // announced.
    if (!writeUser())
        return;
    // Other windows are told only after a successful write, so whatever they read is the stored
    // rights.
    emit common::settingChanges().changed(common::Change::Rights);
    unload();
}
