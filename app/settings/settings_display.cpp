// The colour theme, the automatic lock and the grid's columns of the settings
// window's page "نمايشي". The options are bound to the settings row and
// written when the window closes; a colour is stored at once by the window.
#include "app/settings/settings_display.h"

#include "app/common/settings_row.h"
#include "app/contacts/contact_columns.h"
#include "app/modMain.h"
#include "app/settings/settings_controls.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/units.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/builders.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

// Stacks three frames down the page with a 120-twip gap between them: the skin frame from 0 to
// 1680, the lock frame from 1800 to 3360 and the column frame from 3480 to 6180.
DisplayPage::DisplayPage(forms::Form* window, QWidget* page, data::DataControl* setting)
    : QObject(window), window_(window), setting_(setting)
{
    fram_Skin = forms::titledFrame(page, QStringLiteral("fram_Skin"), tx::SkinFrame, {0, 0, PageWidthTw, 1680});
    // Select_Color is the marker for the chosen swatch. It starts hidden with no geometry until
    // placeMarker gives it a place.
    Select_Color = forms::make<forms::PictureBox>(fram_Skin, QStringLiteral("Select_Color"), {});
    Select_Color->setBackColor(forms::White);
    Select_Color->hide();
    for (int i = 0; i < settings::SwatchCount; ++i) {
        const settings::Swatch& s = settings::swatches()[size_t(i)];
        auto* c = forms::make<forms::PictureBox>(fram_Skin, QStringLiteral("C%1").arg(i + 1),
                                                 {s.leftTw, settings::SwatchTopTw, settings::SwatchSizeTw,
                                                  settings::SwatchSizeTw});
        c->setBackColor(s.color);
        c->setHandCursor(true);
        // Each swatch captures its own index, so a click tells swatchClick which entry of
        // swatches() to report.
        connect(c, &forms::PictureBox::clicked, this, [this, i] { swatchClick(i); });
        C[size_t(i)] = c;
    }
    // The button is aligned to the right with a 150-twip margin, so its left edge is at
    // PageWidthTw minus 3750.
    cmd_Color = button(fram_Skin, QStringLiteral("cmd_Color"), tx::OtherColor, {PageWidthTw - 150 - 3600, 960, 3600, 480});
    cmd_Color->setForeColor(forms::White);
    connect(cmd_Color, &forms::XPButton::clicked, this, &DisplayPage::cmd_Color_Click);

    fram_Lock = forms::titledFrame(page, QStringLiteral("fram_Lock"), tx::LockFrame, {0, 1800, PageWidthTw, 1560});
    Auto_Lock = checkBox(fram_Lock, QStringLiteral("Auto_Lock"), tx::AutoLock, {5700, 420, 2940, 300});
    txtTime = forms::make<forms::DigitEdit>(fram_Lock, QStringLiteral("txtTime"), {4920, 420, 720, 315});
    txtTime->setAlignment(Qt::AlignCenter);
    // The box shows "1" only until open() replaces it with the stored minutes.
    txtTime->setText(QStringLiteral("1"));
    forms::label(fram_Lock, QStringLiteral("Label4"), tx::Minutes, {4020, 420, 840, 315});
    Startup = checkBox(fram_Lock, QStringLiteral("Startup"), tx::Startup, {4020, 900, 4620, 300});

    fram_Col = forms::titledFrame(page, QStringLiteral("fram_Col"), tx::ColumnsFrame, {0, 3480, PageWidthTw, 2700});
    // One box per column of the grid, in its order, read from the right.
    const auto& columns = contacts::gridColumns();
    // The frame's size is read once so that columnBoxTw can place box i from its index and the
    // column count. ColumnBoxes[i] therefore pairs with gridColumns()[i].
    const QRectF frameTw = forms::geometryTw(fram_Col);
    for (int i = 0; i < int(columns.size()); ++i)
        ColumnBoxes.push_back(checkBox(fram_Col, QString::fromLatin1(columns[size_t(i)].box), *columns[size_t(i)].choice,
                                       settings::columnBoxTw(i, int(columns.size()), frameTw.width(), frameTw.height())));
}

void DisplayPage::open()
{
    // The text shown here is remembered so that stageLockMinutes can tell whether the user edited
    // it.
    txtTime->setText(QString::number(common::SettingRow(setting_).get(common::setting::Time_Lock)));
    lockTimeShown_ = txtTime->text();
}

// Text the user did not change passes without being parsed, so a stored value goes through as it
// is. Changed text is written into the row only when lockMinutes accepts it; otherwise this
// returns false.
bool DisplayPage::stageLockMinutes()
{
    if (txtTime->text() == lockTimeShown_)
        return true;
    const std::optional<int> minutes = settings::lockMinutes(txtTime->text());
    if (!minutes)
        return false;
    common::SettingRow(setting_).set(common::setting::Time_Lock, *minutes);
    return true;
}

// The shown text becomes the new baseline only when lockMinutes accepts it. Text it refuses keeps
// differing from the baseline, so stageLockMinutes refuses it again.
void DisplayPage::rowWritten()
{
    // Minutes the row could not take are still refused at the close.
    if (settings::lockMinutes(txtTime->text()))
        lockTimeShown_ = txtTime->text();
}

// A negative index hides the marker. Any other index moves the marker up and left of that swatch
// by MarkerInsetTw. It is then lowered below its siblings so the swatches are drawn over it.
void DisplayPage::placeMarker(int swatch)
{
    if (swatch < 0) {
        Select_Color->hide();
        return;
    }
    const double left = settings::swatches()[size_t(swatch)].leftTw - settings::MarkerInsetTw;
    forms::place(Select_Color, left, settings::SwatchTopTw - settings::MarkerInsetTw, settings::MarkerSizeTw,
                 settings::MarkerSizeTw);
    Select_Color->show();
    Select_Color->lower();
}

// Emits the swatch's colour together with its index. The page itself stores nothing.
void DisplayPage::swatchClick(int index)
{
    ResetIdle();
    emit colorChosen(settings::swatches()[size_t(index)].color, index);
}

// A cancelled dialog emits nothing. A chosen colour is converted to its stored form and sent with
// index -1, because it matches no swatch.
void DisplayPage::cmd_Color_Click()
{
    ResetIdle();
    // The dialog opens on the skin's colour as the settings row holds it.
    const QColor current = storedColor(common::SettingRow(setting_).get(common::setting::Color_Theme));
    const dialogs::Choice<QColor> c = dialogs::chooseColor(window_, tx::ColorDialogTitle, current);
    if (!c)
        return;
    emit colorChosen(toStoredColor(c.value), -1);
}

} // namespace settings
