/*
 * Pure checks and conversions behind the settings pages: typed lock minutes, group, user and city
 * entries, coordinates, occasion dates, the swatch palette, the column boxes' layout, backup names
 * and reports, and the occasion search query. None of the functions keeps state except the palette
 * and the compiled patterns, each built once on first use. The coordinate readers share
 * coordinate(), so typed and stored values follow one set of rules.
 */
#include "app/settings/settings_rules.h"

#include "platform/core/persian_text.h"
#include "platform/data/search/fold.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace settings {

std::optional<int> lockMinutes(const QString& text)
{
    // asciiDigits turns Persian and Arabic-Indic digits into ASCII first, so "١٢٠ " reads as 120.
    const QString s = plat::asciiDigits(text).trimmed();
    // Nine digits at most keep value below 10^9, so the loop below cannot overflow an int.
    if (s.isEmpty() || s.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > MaxLockMinutes)
        return std::nullopt;
    return value;
}

GroupNameCheck checkGroupName(const QString& typed, bool takenByAnother)
{
    if (typed.trimmed().isEmpty())
        return GroupNameCheck::Empty;
    return takenByAnother ? GroupNameCheck::Taken : GroupNameCheck::Ok;
}

UserEntryCheck checkUserEntry(const QString& name, const QString& password)
{
    if (name.trimmed().isEmpty() || password.isEmpty())
        return UserEntryCheck::Missing;
    if (name.size() > MaxUserNameLength || password.size() > MaxPasswordLength)
        return UserEntryCheck::TooLong;
    return UserEntryCheck::Ok;
}

const std::array<Swatch, SwatchCount>& swatches()
{
    // Built once on first call; the returned reference stays valid for the program's life.
    static const std::array<Swatch, SwatchCount> table = [] {
        const qint64 colors[SwatchCount] = {0x00404040, 0x000000C0, 0x00000080, 0x000040C0, 0x00004080, 0x00404080,
                                            0x0000C0C0, 0x00008080, 0x0000C000, 0x00008000, 0x00C0C000, 0x00808000,
                                            0x00FF0000, 0x00C00000, 0x00C000C0, 0x00800080};
        std::array<Swatch, SwatchCount> t{};
        for (int i = 0; i < SwatchCount; ++i)
            t[i] = {colors[i], 150.0 + 480.0 * i};
        return t;
    }();
    return table;
}

int swatchOf(qint64 color)
{
    // Linear scan; the first match wins when a colour appears twice.
    for (int i = 0; i < SwatchCount; ++i)
        if (swatches()[i].color == color)
            return i;
    return -1;
}

QRectF columnBoxTw(int index, int count, double frameWidthTw, double frameHeightTw)
{
    constexpr int Columns = 3;
    constexpr double ColumnTw = 2820, BoxWidthTw = 2760, BoxHeightTw = 300;
    constexpr double FirstRowTw = 420, RowTw = 540, BottomTw = 60;
    // Ceiling division: 10 boxes give 4 rows, 0 boxes still give 1.
    const int rows = std::max(1, (count + Columns - 1) / Columns);
    const double room = frameHeightTw - BottomTw - BoxHeightTw - FirstRowTw;
    // Rows close up to fit: height 2000 gives room 2000 − 60 − 300 − 420 = 1220, step min(540,
    // 1220 / 3) ≈ 406.7.
    const double step = rows > 1 ? std::min(RowTw, room / (rows - 1)) : RowTw;
    // Columns fill top to bottom: with 4 rows, index 5 is column 1, row 1.
    const int column = index / rows, row = index % rows;
    return {frameWidthTw - 180 - (column + 1) * ColumnTw, FirstRowTw + row * step, BoxWidthTw, BoxHeightTw};
}

QString backupStamp(const QString& shamsiDate, const QString& programCode, const QTime& time)
{
    // Takes fixed positions, so "1402/08/15" gives "14020815"; other shapes give other slices.
    const QString ymd = shamsiDate.left(4) + shamsiDate.mid(5, 2) + shamsiDate.mid(8, 2);
    // "HH" is the 24-hour clock: 09:05 gives "..._0905".
    return ymd + QStringLiteral("_S") + programCode + u'_' + time.toString(QStringLiteral("HHmm"));
}

QString withExtension(const QString& chosen, const QString& extension)
{
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

QString copyReport(const QList<CopyResult>& steps)
{
    if (steps.isEmpty())
        return QString();
    const bool alike = std::all_of(steps.cbegin(), steps.cend(),
                                   [&](const CopyResult& r) { return r.text == steps.front().text; });
    if (alike)
        return steps.front().text;
    QStringList lines;
    for (const CopyResult& r : steps) {
        // A leading full stop is dropped, then put before the step, so ".Done" under step "X"
        // becomes ".X: Done".
        const QString text = r.text.startsWith(u'.') ? r.text.mid(1) : r.text;
        lines << u'.' + r.step + QStringLiteral(": ") + text;
    }
    return lines.join(u'\n');
}

std::optional<double> coordinate(const QString& text, double limit)
{
    QString s = plat::asciiDigits(text).trimmed();
    s.replace(QChar(0x066B), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"));
    // The pattern needs at least one digit and allows no exponent or comma, so "35,7" and "1e2"
    // fail here.
    if (s.size() > 32 || !number.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || v < -limit || v > limit)
        return std::nullopt;
    return v;
}

namespace {

bool storedAsNumber(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return true;
    default: return false;
    }
}

} // namespace

std::optional<double> storedCoordinate(const QVariant& stored, double limit)
{
    if (stored.isNull() || !stored.isValid())
        return std::nullopt;
    if (!storedAsNumber(stored))
        return coordinate(stored.toString(), limit);
    const double v = stored.toDouble();
    // Written negated so a NaN, which fails both comparisons, is rejected too.
    if (!(v >= -limit && v <= limit))
        return std::nullopt;
    return v;
}

QString coordinateText(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    if (storedAsNumber(stored))
        return QString::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest);
    const QString text = stored.toString();
    const std::optional<double> v = coordinate(text, 180);
    // A text kept as stored is checked with limit 180 even for latitudes.
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : text;
}

CityCheck checkCity(const QString& name, const QString& longitude, const QString& latitude, bool nameTaken)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return CityCheck::NameMissing;
    if (n.size() > MaxCityNameLength)
        return CityCheck::NameTooLong;
    if (!coordinate(longitude, 180))
        return CityCheck::BadLongitude;
    if (!coordinate(latitude, 90))
        return CityCheck::BadLatitude;
    // Name problems are reported before coordinates, and a taken name only after both coordinates
    // pass.
    return nameTaken ? CityCheck::NameTaken : CityCheck::Ok;
}

bool validOccasionDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{2})/([0-9]{2})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    const int month = m.captured(1).toInt();
    const int day = m.captured(2).toInt();
    // "07/31" fails because months 7 to 12 stop at 30; "00/10" fails on the month.
    return month >= 1 && month <= 12 && day >= 1 && day <= (month <= 6 ? 31 : 30);
}

Query occasionSearch(bool byDate, const QString& typed)
{
    const QString t = typed.trimmed();
    if (byDate)
        return {QStringLiteral("SELECT * FROM tbl_Shamsi WHERE Left(fold(Date), ?) = fold(?)"),
                {qlonglong(plat::data::fold(t).size()), t}};
    // "%" and "_" typed match themselves: the folded text, escaped, between two wildcards.
    QString pattern = QStringLiteral("%");
    for (const QChar c : plat::data::fold(t)) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return {QStringLiteral("SELECT * FROM tbl_Shamsi WHERE fold(Des) LIKE ? ESCAPE '\\'"), {pattern}};
}

} // namespace settings
