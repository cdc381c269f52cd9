/*
 * Plain functions behind the fax windows: checking the typed number, the send rule, the log row's
 * fields, and reading a picture to insert. readPicture sizes a picture in two separate steps. The
 * decoded pixels are capped to the printable area at fax resolution, and the displayed size is the
 * picture's own pixel size capped to the printable area at editor resolution. Both page sizes come
 * from the rtf page's millimetre constants, converted through inches.
 */
#include "app/messaging/fax_rules.h"

#include "app/mdDate.h"
#include "app/messaging/fax_texts.h"
#include "platform/core/persian_text.h"
#include "platform/fax/fax.h"
#include "platform/rtf/page.h"

#include <QImageReader>
#include <QTextDocument>

namespace faxes {

std::optional<QString> dialableNumber(const QString& typed)
{
    // Digits are converted before the check, so a number typed in other digit forms is tested, and
    // returned, as ASCII digits.
    const QString number = plat::asciiDigits(typed);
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
    // Each field except the text gets a leading blank. The date uses format 0 ("1392/01/01",
    // zero-padded), so it sorts as text in date order, which LogStatement relies on.
    const QString blank = QStringLiteral(" ");
    return {blank + ToShamsi(when.date(), 0), blank + when.time().toString(QStringLiteral("hh:mm:ss")),
            blank + name, blank + number, text};
}

namespace {

constexpr double EditorDpi = 96.0;
constexpr double FaxDpi = 200.0;
constexpr double MmPerInch = 25.4;

QSizeF fitted(QSizeF size, const QSizeF& box)
{
    // Only shrinks, keeping the aspect ratio; a size already inside the box is returned unchanged.
    if (size.width() > box.width() || size.height() > box.height())
        size.scale(box, Qt::KeepAspectRatio);
    return size;
}

double usableHeightMm()
{
    // The top margin is taken off twice, once for the top of the page and once for the bottom.
    return plat::rtf::PageHeightMm - 2 * plat::rtf::TopMarginMm;
}

} // namespace

double pageWidthPixels()
{
    // For the 16 cm usable width this is 160/25.4×96, about 605 editor pixels; at fax resolution
    // the same width is about 1260 pixels.
    return plat::rtf::UsableWidthMm / MmPerInch * EditorDpi;
}

double pageHeightPixels()
{
    return usableHeightMm() / MmPerInch * EditorDpi;
}

Picture readPicture(const QString& path)
{
    Picture p;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        p.problem = Picture::Problem::NotAPicture;
        return p;
    }
    const QSize size = reader.size();
    if (size.isValid()) {
        const QSizeF faxBox(plat::rtf::UsableWidthMm / MmPerInch * FaxDpi, usableHeightMm() / MmPerInch * FaxDpi);
        const QSizeF kept = fitted(size, faxBox);
        // Scaling during decoding keeps a very large file from being decoded at full size.
        // expandedTo keeps a very thin picture from rounding to zero pixels on a side.
        if (kept != QSizeF(size))
            reader.setScaledSize(kept.toSize().expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        p.problem = Picture::Problem::Unreadable;
        return p;
    }
    // When the reader cannot tell the size beforehand, nothing was capped while decoding, and the
    // decoded image's own size is used for display.
    const QSizeF natural = size.isValid() ? QSizeF(size) : QSizeF(image.size());
    p.shown = fitted(natural, QSizeF(pageWidthPixels(), pageHeightPixels()));
    p.image = std::move(image);
    return p;
}

QString handOverMark(const QVariant& sent)
{
    if (sent.isNull())
        return {};
    // Any non-null value other than 1, including text that does not convert, counts as not handed.
    return sent.toLongLong() == 1 ? texts::Handed : texts::NotHanded;
}

} // namespace faxes
