/*
 * Implements the shared message helpers: the user-row query and the right test, the theme read
 * with a design-colour fallback, right-to-left box setup, the painted pop-up sheet, and the error
 * box whose text depends on the failure's type. Database errors are logged under the window's
 * object name.
 */
#include "app/messaging/message_common.h"

#include "app/messaging/message_store.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace messaging {

void openUserRow(plat::data::DataControl* users)
{
    users->setConnectionString(modMain.Con_Phone);
    users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?"), {modMain.User_ID});
    users->refresh();
}

bool right(const plat::data::DataControl* users, const char* column)
{
    const plat::data::Recordset* rs = users->recordset();
    // Checked in this order, so a closed recordset or one with no current row gives false before
    // any value is read.
    return rs->isOpen() && rs->hasCurrentRow() && rs->value(QString::fromLatin1(column)).toBool();
}

void paintTheme(plat::forms::Form* window, plat::data::DataControl* setting)
{
    // Stays the design colour when the settings read throws a DbError, when there is no row, or
    // when Color_Theme is invalid; any other exception leaves the function unpainted.
    qint64 colour = plat::forms::DesignStripColor;
    try {
        setting->setConnectionString(modMain.Con_Setting);
        setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
        setting->refresh();
        const QVariant v = setting->recordset()->hasCurrentRow()
                               ? setting->recordset()->value(QStringLiteral("Color_Theme"))
                               : QVariant();
        if (v.isValid())
            colour = v.toLongLong();
    } catch (const plat::data::DbError& e) {
        qWarning("%s: reading the colour theme: %s", qPrintable(window->objectName()), qPrintable(e.message()));
    }
    plat::forms::paintFrame(window, colour);
}

void rightToLeftText(QPlainTextEdit* box)
{
    // The widget's direction and the document's default option are set together: the alignment
    // puts lines at the right edge, and the text direction orders mixed runs.
    box->setLayoutDirection(Qt::RightToLeft);
    QTextOption o = box->document()->defaultTextOption();
    o.setAlignment(Qt::AlignRight);
    o.setTextDirection(Qt::RightToLeft);
    box->document()->setDefaultTextOption(o);
}

QPixmap popupBackground(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sheet(0, 0, 0, size.height());
    sheet.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    sheet.setColorAt(1, QColor(0xE4, 0xEC, 0xF6));
    p.fillRect(pm.rect(), sheet);
    // The envelope, faint, in the lower left corner.
    const double w = size.height() * 0.30, h = w * 0.66;
    const QRectF env(size.width() * 0.03, size.height() - h - size.height() * 0.05, w, h);
    p.setPen(QPen(QColor(0x9F, 0xB4, 0xD0), qMax(1.0, w / 40)));
    p.setBrush(QColor(0xF4, 0xF7, 0xFB));
    p.drawRoundedRect(env, w / 30, w / 30);
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    flap.lineTo(env.center().x(), env.top() + h * 0.55);
    flap.lineTo(env.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    return pm;
}

bool showFailure(QWidget* owner, std::exception_ptr e, const QString& fallback)
{
    QString prompt = fallback;
    const QByteArray where = owner ? owner->objectName().toUtf8() : QByteArrayLiteral("messages");
    try {
        // Rethrown so the handlers can sort it by type. A refusal gets its own text; any other
        // failure keeps `fallback` after a log line.
        std::rethrow_exception(e);
    } catch (const Refused& r) {
        prompt = r.reason() == Refusal::RecipientGone ? texts::RecipientGone : texts::DraftGone;
    } catch (const plat::data::DbError& d) {
        qWarning("%s: %s", where.constData(), qPrintable(d.message()));
    } catch (const std::exception& x) {
        qWarning("%s: %s", where.constData(), x.what());
    }
    return !plat::dialogs::errorBox(owner, prompt).ownerGone;
}

} // namespace messaging
