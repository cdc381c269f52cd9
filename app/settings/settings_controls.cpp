/*
 * Builds the controls that the settings pages share. Each helper creates a named widget through
 * forms::make at a rectangle given in twips, then sets one look: right-to-left layout for a check
 * box, right-to-left text for a line box, or the Tahoma 8.25 font for a button.
 */
#include "app/settings/settings_controls.h"

#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace plat;

namespace settings {

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, const QRectF& at)
{
    auto* c = forms::make<QCheckBox>(parent, name, at, caption);
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

QLineEdit* lineBox(QWidget* parent, const QString& name, const QRectF& at)
{
    auto* e = forms::make<QLineEdit>(parent, name, at);
    forms::rightToLeftText(e);
    return e;
}

forms::XPButton* button(QWidget* parent, const QString& name, const QString& caption, const QRectF& at)
{
    auto* b = forms::make<forms::XPButton>(parent, name, at, caption);
    b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    return b;
}

} // namespace settings
