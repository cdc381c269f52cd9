/*
 * Turns a JSON report layout into a Layout value and answers a few lookups on it. readLayout opens
 * the file and hands its bytes to parseLayout, whose Reader checks the format marker and version,
 * then reads page, direction, font, table, formulas, the two page bands and the details. That
 * order matters: items and columns are checked against the fields and formulas already read. Any
 * bad value throws ReportError naming only the file, as LayoutDamaged except for an unknown
 * version or an unreadable file.
 */
#include "platform/report/layout.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace plat::report {

namespace {

// Reads one layout; every complaint becomes a LayoutDamaged error naming the file.
class Reader {
public:
    // Keeps only the file name, which every error raised while reading carries as the layout's
    // name.
    explicit Reader(QString fileName) : fileName_(std::move(fileName)) {}

    // Throws rather than returns, so a typed reader such as align can end in a call to it with no
    // value to hand back.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(ReportError::Kind::LayoutDamaged, fileName_, what);
    }

    // When required is false a missing key yields an empty object, whose lookups then all fall
    // back to defaults; a key present with any other kind of value, null included, fails.
    QJsonObject object(const QJsonObject& o, const char* key, bool required = true) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return {};
        if (!v.isObject())
            fail(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(key)));
        return v.toObject();
    }

    QJsonArray array(const QJsonObject& o, const char* key, bool required = true) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        return v.toArray();
    }

    // Optional by default: a missing key gives the fallback, while a present non-string such as a
    // number or null fails.
    QString text(const QJsonObject& o, const char* key, const QString& fallback = {}, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return fallback;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }

    // Any JSON number passes the type check; a negative fails only when present, since the
    // fallback is returned unchecked.
    double number(const QJsonObject& o, const char* key, double fallback, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return fallback;
        if (!v.isDouble() || v.toDouble() < 0)
            fail(QStringLiteral("\"%1\" must be a number not below 0").arg(QLatin1String(key)));
        return v.toDouble();
    }

    bool flag(const QJsonObject& o, const char* key, bool fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // A missing list gives an empty result; each entry must be a non-empty string, so ["name", ""]
    // fails on its second entry.
    QStringList texts(const QJsonObject& o, const char* key) const
    {
        QStringList out;
        for (const QJsonValue& v : array(o, key, false)) {
            if (!v.isString() || v.toString().isEmpty())
                fail(QStringLiteral("\"%1\" must list texts").arg(QLatin1String(key)));
            out << v.toString();
        }
        return out;
    }

    // Each property not given falls back to the base font, so "font": {"bold": true} keeps the
    // base family and size and only turns bold; the size check runs after merging, so an explicit
    // 0 fails.
    FontSpec font(const QJsonObject& o, const char* key, const FontSpec& base) const
    {
        const QJsonObject f = object(o, key, false);
        FontSpec s = base;
        s.family = text(f, "family", base.family);
        s.size = number(f, "size", base.size);
        s.bold = flag(f, "bold", base.bold);
        s.italic = flag(f, "italic", base.italic);
        if (s.size <= 0)
            fail(QStringLiteral("a font size must be above 0"));
        return s;
    }

    // An empty string and a missing key both give the fallback; any other text must parse with
    // QColor::fromString, such as "#ff0000" or a named colour.
    QColor color(const QJsonObject& o, const char* key, const QColor& fallback) const
    {
        const QString t = text(o, key);
        if (t.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            fail(QStringLiteral("\"%1\" is not a colour").arg(QLatin1String(key)));
        return c;
    }

    Align align(const QJsonObject& o) const
    {
        const QString a = text(o, "align", QStringLiteral("start"));
        if (a == u"start")
            return Align::Start;
        if (a == u"center")
            return Align::Center;
        if (a == u"end")
            return Align::End;
        fail(QStringLiteral("unknown alignment \"%1\"").arg(a));
    }

    // Reads [x, y, width, height] in that order, each checked against 0, so no box has a negative
    // size or offset.
    QRectF box(const QJsonObject& o) const
    {
        const QJsonArray a = array(o, "box");
        if (a.size() != 4)
            fail(QStringLiteral("a box has four numbers"));
        double v[4];
        for (int i = 0; i < 4; ++i) {
            if (!a[i].isDouble() || a[i].toDouble() < 0)
                fail(QStringLiteral("a box has four numbers not below 0"));
            v[i] = a[i].toDouble();
        }
        return QRectF(v[0], v[1], v[2], v[3]);
    }

    // inForm is true only for a form's details items; page header and footer items pass false, so
    // field and picture items there fail.
    Item item(const QJsonValue& value, const Layout& layout, bool inForm) const
    {
        if (!value.isObject())
            fail(QStringLiteral("an item must be an object"));
        const QJsonObject o = value.toObject();
        Item it;
        const QString kind = text(o, "kind", {}, true);
        if (kind == u"text")
            it.kind = Item::Kind::Text;
        else if (kind == u"formula")
            it.kind = Item::Kind::Formula;
        else if (kind == u"page_number")
            it.kind = Item::Kind::PageNumber;
        else if (kind == u"line")
            it.kind = Item::Kind::Line;
        else if (kind == u"field")
            it.kind = Item::Kind::Field;
        else if (kind == u"picture")
            it.kind = Item::Kind::Picture;
        else
            fail(QStringLiteral("unknown item kind \"%1\"").arg(kind));
        it.name = text(o, "name");
        it.text = text(o, "text");
        it.field = text(o, "field");
        it.box = box(o);
        it.font = font(o, "font", layout.font);
        it.align = align(o);
        it.color = color(o, "color", Qt::black);
        it.frame = flag(o, "frame", false);
        it.visible = flag(o, "visible", true);
        it.unfilled = text(o, "unfilled");
        // layout.formulas is filled before any band or details is read, so a formula item may only
        // name a formula the layout declares.
        if (it.kind == Item::Kind::Formula && !layout.formulas.contains(it.name))
            fail(QStringLiteral("the formula item \"%1\" names no declared formula").arg(it.name));
        if (it.kind == Item::Kind::Field || it.kind == Item::Kind::Picture) {
            if (!inForm)
                fail(QStringLiteral("field and picture items belong to a form"));
            // An item without a "field" key has an empty field name, which texts never lets into
            // the fields list, so it fails here too.
            if (!layout.fields.contains(it.field))
                fail(QStringLiteral("the item \"%1\" names the unknown field \"%2\"").arg(it.name, it.field));
        }
        return it;
    }

    // A missing band gives height 0 and no items.
    Band band(const QJsonObject& root, const char* key, const Layout& layout) const
    {
        Band b;
        const QJsonObject o = object(root, key, false);
        b.height = number(o, "height", 0);
        for (const QJsonValue& v : array(o, "items", false))
            b.items << item(v, layout, false);
        return b;
    }

    // details is required and must be a list or a form; only the chosen kind's keys are read, the
    // others keep Details' defaults.
    Details details(const QJsonObject& root, const Layout& layout) const
    {
        const QJsonObject o = object(root, "details");
        Details d;
        const QString kind = text(o, "kind", {}, true);
        if (kind == u"list") {
            d.kind = Details::Kind::List;
            d.headerFont = font(o, "header_font", layout.font);
            d.font = font(o, "font", layout.font);
            // These start from the value Details already holds, so an absent key keeps that
            // default.
            d.headerFill = color(o, "header_fill", d.headerFill);
            d.padding = number(o, "padding", d.padding);
            d.grid = flag(o, "grid", d.grid);
            for (const QJsonValue& v : array(o, "columns")) {
                if (!v.isObject())
                    fail(QStringLiteral("a column must be an object"));
                const QJsonObject c = v.toObject();
                Column col;
                col.title = text(c, "title");
                col.field = text(c, "field", {}, true);
                // A missing width is 1; an explicit 0 passes number's check but fails the one
                // below.
                col.width = number(c, "width", 1);
                col.align = align(c);
                if (!layout.fields.contains(col.field))
                    fail(QStringLiteral("a column names the unknown field \"%1\"").arg(col.field));
                if (col.width <= 0)
                    fail(QStringLiteral("a column's width must be above 0"));
                d.columns << col;
            }
            // At most 32 columns, matching Document's per-row wrap flags held in one quint32, one
            // bit per column.
            if (d.columns.isEmpty() || d.columns.size() > 32)
                fail(QStringLiteral("a list has 1 to 32 columns"));
        } else if (kind == u"form") {
            d.kind = Details::Kind::Form;
            d.name = text(o, "name");
            // Required; since number already rejects negatives, the check below only turns away 0.
            d.height = number(o, "height", 0, true);
            if (d.height <= 0)
                fail(QStringLiteral("a form's height must be above 0"));
            for (const QJsonValue& v : array(o, "items"))
                d.items << item(v, layout, true);
        } else {
            fail(QStringLiteral("unknown details kind \"%1\"").arg(kind));
        }
        return d;
    }

    Layout read(const QByteArray& json) const
    {
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            fail(QStringLiteral("not a JSON object: %1").arg(err.errorString()));
        const QJsonObject root = doc.object();
        // A missing or non-string format reads as an empty string and fails like a wrong one.
        if (root.value(QLatin1String("format")).toString() != QLatin1String(LayoutFormat))
            fail(QStringLiteral("not a report layout"));
        const QJsonValue version = root.value(QLatin1String("version"));
        if (!version.isDouble())
            fail(QStringLiteral("no version"));
        // The version must equal LayoutVersion exactly as a double; only this mismatch raises
        // LayoutVersion instead of LayoutDamaged.
        if (version.toDouble() != LayoutVersion)
            throw ReportError(ReportError::Kind::LayoutVersion, fileName_,
                              QStringLiteral("version %1").arg(version.toDouble()));

        Layout l;
        l.fileName = fileName_;
        // The page object is optional; without it the page is A4 portrait with Layout's default
        // margins.
        const QJsonObject page = object(root, "page", false);
        const QString size = text(page, "size", QStringLiteral("A4"));
        static const QList<std::pair<QString, QPageSize::PageSizeId>> sizes = {
            {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5},         {QStringLiteral("Letter"), QPageSize::Letter},
            {QStringLiteral("Legal"), QPageSize::Legal}};
        auto found = std::find_if(sizes.begin(), sizes.end(), [&](const auto& s) { return s.first == size; });
        if (found == sizes.end())
            fail(QStringLiteral("unknown page size \"%1\"").arg(size));
        l.pageSize = QPageSize(found->second);
        const QString orientation = text(page, "orientation", QStringLiteral("portrait"));
        if (orientation == u"portrait")
            l.orientation = QPageLayout::Portrait;
        else if (orientation == u"landscape")
            l.orientation = QPageLayout::Landscape;
        else
            fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        // Read as [top, right, bottom, left] and reordered for QMarginsF(left, top, right,
        // bottom): [10, 15, 20, 25] gives left 25, top 10, right 15, bottom 20. An empty or
        // missing list keeps the default margins.
        const QJsonArray m = array(page, "margins", false);
        if (!m.isEmpty()) {
            if (m.size() != 4)
                fail(QStringLiteral("margins are four numbers"));
            for (const QJsonValue& v : m)
                if (!v.isDouble() || v.toDouble() < 0)
                    fail(QStringLiteral("margins are four numbers not below 0"));
            l.margins = QMarginsF(m[3].toDouble(), m[0].toDouble(), m[1].toDouble(), m[2].toDouble());
        }
        const QString direction = text(root, "direction", QStringLiteral("rtl"));
        if (direction == u"rtl")
            l.direction = Qt::RightToLeft;
        else if (direction == u"ltr")
            l.direction = Qt::LeftToRight;
        else
            fail(QStringLiteral("unknown direction \"%1\"").arg(direction));
        l.font = font(root, "font", FontSpec{});

        const QJsonObject table = object(root, "table");
        l.table = text(table, "name", {}, true);
        l.fields = texts(table, "fields");
        if (l.table.isEmpty() || l.fields.isEmpty())
            fail(QStringLiteral("the table needs a name and fields"));
        // removeDuplicates returns how many entries it dropped, so any repeated field name fails.
        if (l.fields.removeDuplicates() != 0)
            fail(QStringLiteral("the table lists a field twice"));
        // Optional, and read before the bands and details because item() rejects formula items
        // naming an undeclared formula.
        l.formulas = texts(root, "formulas");

        l.pageHeader = band(root, "page_header", l);
        l.pageFooter = band(root, "page_footer", l);
        l.details = details(root, l);
        return l;
    }

private:
    QString fileName_;
};

} // namespace

QPageLayout Layout::pageLayout() const
{
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

// One-based: the first field gives 1 and an unknown one gives 0, since indexOf returns -1.
int Layout::fieldPosition(const QString& field) const
{
    return int(fields.indexOf(field)) + 1;
}

// Returns the first form item with that name, or nullptr; the pointer is into details.items and
// stays valid only while this layout is neither changed nor destroyed.
const Item* Layout::formItem(const QString& name) const
{
    for (const Item& it : details.items)
        if (it.name == name)
            return &it;
    return nullptr;
}

Layout parseLayout(const QByteArray& json, const QString& fileName)
{
    return Reader(fileName).read(json);
}

Layout readLayout(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!QFileInfo(path).isFile())
        throw ReportError(ReportError::Kind::LayoutMissing, name, QStringLiteral("no such file"));
    // A file that exists but cannot be opened is also reported as LayoutMissing, with the system's
    // reason as detail; problems in its content raise LayoutDamaged or LayoutVersion from Reader.
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::Kind::LayoutMissing, name, f.errorString());
    return parseLayout(f.readAll(), name);
}

} // namespace plat::report
