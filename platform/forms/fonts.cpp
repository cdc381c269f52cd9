#include "platform/forms/fonts.h"

#include <QFontMetrics>
#include <QHash>

namespace plat::forms {

namespace {

// Latin letters and digits come first from a sans-serif face without Persian
// letters, so that the Persian faces' own Latin letters and digits (serif in
// most of them) are never used: a time, a phone number or a Latin name looks
// the same in every window. The Persian letters come from the families after
// it.
const QString kLatin = QStringLiteral("Noto Sans");

// Persian families first, then a family for anything they lack.
const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> t = {
        {"tahoma", {kLatin, "Noto Sans Arabic", "DejaVu Sans"}},
        {"verdana", {"DejaVu Sans", "Noto Sans Arabic"}},
        {"b nazanin", {kLatin, "Nazli", "Noto Naskh Arabic", "DejaVu Sans"}},
        {"b yekan", {kLatin, "Noto Sans Arabic", "DejaVu Sans"}},
        {"b mitra", {kLatin, "Noto Naskh Arabic", "Nazli", "DejaVu Sans"}},
        {"b titr", {kLatin, "Titr", "Noto Kufi Arabic", "DejaVu Sans"}},
        {"b zar", {kLatin, "Noto Naskh Arabic", "Nazli", "DejaVu Sans"}},
        {"b traffic", {kLatin, "Noto Kufi Arabic", "Homa", "DejaVu Sans"}},
        {"farnaz", {kLatin, "Homa", "Noto Naskh Arabic", "DejaVu Sans"}},
    };
    return t;
}

const QStringList& fallbacks()
{
    static const QStringList f = {"Noto Sans Arabic", "DejaVu Sans"};
    return f;
}

} // namespace

QStringList fontFamilies(const QString& designName)
{
    const auto it = table().constFind(designName.trimmed().toLower());
    if (it != table().constEnd())
        return *it;
    QStringList out{designName.trimmed()};
    for (const QString& f : fallbacks())
        if (!out.contains(f))
            out.append(f);
    return out;
}

QStringList printFontFamilies(const QString& designName)
{
    return ownFaceFirst(fontFamilies(designName));
}

QStringList ownFaceFirst(QStringList families)
{
    if (families.size() > 1 && families.first() == kLatin)
        families.move(0, 1);
    return families;
}

void installFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static const QStringList designNames = {"Tahoma", "Verdana", "B Nazanin", "B Yekan", "B Mitra",
                                            "B Titr", "B Zar", "B Traffic", "Farnaz"};
    for (const QString& n : designNames)
        QFont::insertSubstitutions(n, fontFamilies(n));
}

QFont designFont(const QString& designName, double pointSize, bool bold, bool italic, bool underline)
{
    installFontSubstitutes();
    QFont f;
    f.setFamilies(fontFamilies(designName));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

void warmFonts()
{
    // The first use of a family reads its file and prepares its shaping: done here
    // for every family of the designs, in their plain and bold forms.
    QStringList families;
    for (const QStringList& list : table())
        for (const QString& f : list)
            if (!families.contains(f))
                families << f;
    for (const QString& family : families) {
        for (const bool bold : {false, true}) {
            QFont f(family, 10);
            f.setBold(bold);
            (void)QFontMetrics(f).horizontalAdvance(QStringLiteral("آزمایش فارسی ۱۲۳ Latin 123"));
        }
    }
}

} // namespace plat::forms
