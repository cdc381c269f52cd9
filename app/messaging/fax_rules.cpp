#include "app/messaging/fax_rules.h"

#include "app/mdDate.h"
#include "platform/fax/fax.h"
#include "platform/forms/textboxes.h"

#include <QTextDocument>

namespace faxes {

std::optional<QString> dialableNumber(const QString& typed)
{
    const QString number = plat::forms::foldDigits(typed);
    if (!plat::fax::isFaxNumber(number))
        return std::nullopt;
    return number;
}

bool sendAllowed(bool pageHasContent, const QString& name, const QString& number, bool maySend)
{
    return pageHasContent && !name.isEmpty() && !number.isEmpty() && maySend;
}

QString plainText(const QTextDocument& page)
{
    QString text = page.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

LogRow logRow(const QDateTime& when, const QString& name, const QString& number, const QString& text)
{
    const QString blank = QStringLiteral(" ");
    return {blank + ToShamsi(when.date(), 0), blank + when.time().toString(QStringLiteral("hh:mm:ss")),
            blank + name, blank + number, text};
}

} // namespace faxes
