#include "platform/forms/fonts.h"

#include <QFontMetrics>
#include <QHash>

namespace plat::forms {

namespace {

// Persian families first, then a family for the Latin letters and digits
// that the Persian ones lack.
const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> t = {
        {"tahoma", {"Noto Sans Arabic", "DejaVu Sans"}},
        {"verdana", {"DejaVu Sans", "Noto Sans Arabic"}},
        {"b nazanin", {"Nazli", "Noto Naskh Arabic", "DejaVu Sans"}},
        {"b yekan", {"Noto Sans Arabic", "DejaVu Sans"}},
        {"b mitra", {"Noto Naskh Arabic", "Nazli", "DejaVu Serif"}},
        {"b titr", {"Titr", "Noto Kufi Arabic", "DejaVu Sans"}},
        {"b zar", {"Noto Naskh Arabic", "Nazli", "DejaVu Serif"}},
        {"b traffic", {"Noto Kufi Arabic", "Homa", "DejaVu Sans"}},
        {"farnaz", {"Homa", "Noto Naskh Arabic", "DejaVu Sans"}},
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
