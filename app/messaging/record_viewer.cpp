/*
 * Gives the read-only viewer forms a shared life cycle. The constructor builds the caption strip,
 * load paints the theme, and each activation calls the subclass's showRecord. Unload closes the
 * record set of each DataControl child.
 */
#include "app/messaging/record_viewer.h"

#include "app/common/activation.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/xpbutton.h"

using namespace plat;

namespace messaging {

RecordViewer::RecordViewer(const QString& name, const QString& caption, double widthTw, double heightTw)
    : Form(name)
{
    setWindowTitle(caption);
    setSizeTw(widthTw, heightTw);
    frame = forms::buildFrame(this, caption);
    // The strip's close picture and the button from closeButton both go through endView, so each
    // resets the idle count before unloading.
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &RecordViewer::endView);
}

forms::XPButton* RecordViewer::closeButton(const QRectF& where, const QString& text)
{
    auto* b = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Close"), where, text);
    connect(b, &forms::XPButton::clicked, this, &RecordViewer::endView);
    return b;
}

void RecordViewer::endView()
{
    ResetIdle();
    unload();
}

void RecordViewer::onLoad()
{
    common::paintTheme(this);
}

void RecordViewer::onActivate()
{
    // The first activation reads the record under the plain error guard. Later activations go
    // through readOnReturn, which gets its own description of the step.
    if (common::activationOf(this) == common::Activation::First)
        common::guard(this, [this] { showRecord(); });
    else
        common::readOnReturn(this, "reading the record", [this] { showRecord(); });
}

void RecordViewer::onUnload()
{
    // The search covers data controls a subclass adds, so no record set is left open after the
    // view ends.
    for (data::DataControl* c : findChildren<data::DataControl*>())
        c->recordset()->close();
}

} // namespace messaging
