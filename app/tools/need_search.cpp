/*
 * Holds the directory's four tab descriptions, built once on first use in NeedTab order, and turns
 * a tab, a picker index and typed text into a parameterised Statement. needTab indexes that table.
 * needSearchField maps a picker index to a field and falls back to S_Code. needSearch combines
 * both with containsPattern and picks the cursor type from the trimmed length of the text.
 */
#include "app/tools/need_search.h"

#include "platform/data/search/fold.h"

namespace tools {

namespace {

const QString kName = QStringLiteral("S_Name");
const QString kCode = QStringLiteral("S_Code");

// The push order must match NeedTab's values, because needTab indexes the vector by them. Cities
// is the only tab with three search fields, and it starts on entry 1.
std::vector<NeedTabInfo> makeTabs()
{
    std::vector<NeedTabInfo> t;
    t.push_back({QStringLiteral("شماره هاي ضروري"),
                 QStringLiteral("DataGrid"),
                 QStringLiteral("tbl_Need"),
                 {{QStringLiteral("Name"), QStringLiteral("  نام سازمان"), 4700},
                  {QStringLiteral("Code"), QStringLiteral("  شماره تلفن"), 1900}},
                 {QStringLiteral("جستجو بر اساس نام سازمان"), QStringLiteral("جستجو بر اساس کد سازمان")},
                 {kName, kCode},
                 0,
                 kName});
    t.push_back({QStringLiteral("کد شهرها"),
                 QStringLiteral("DataGrid1"),
                 QStringLiteral("tbl_City"),
                 {{QStringLiteral("Ostan"), QStringLiteral("  نام استان"), 2500},
                  {QStringLiteral("Shahr"), QStringLiteral("  نام شهر"), 2500},
                  {QStringLiteral("Code"), QStringLiteral("  کد شهر"), 1600}},
                 {QStringLiteral("جستجو بر اساس نام استان"), QStringLiteral("جستجو بر اساس نام شهر"),
                  QStringLiteral("جستجو بر اساس کد شهر")},
                 {QStringLiteral("S_Ostan"), QStringLiteral("S_Shahr"), kCode},
                 1,
                 QStringLiteral("S_Ostan")});
    t.push_back({QStringLiteral("کد کشورها"),
                 QStringLiteral("DataGrid2"),
                 QStringLiteral("tbl_Country"),
                 {{QStringLiteral("Name"), QStringLiteral("  نام کشور"), 4700},
                  {QStringLiteral("Code"), QStringLiteral("  کد کشور"), 1900}},
                 {QStringLiteral("جستجو بر اساس نام کشور"), QStringLiteral("جستجو بر اساس کد کشور")},
                 {kName, kCode},
                 0,
                 kName});
    t.push_back({QStringLiteral("پيامک هاي ضروري"),
                 QStringLiteral("DataGrid3"),
                 QStringLiteral("tbl_Payamak"),
                 {{QStringLiteral("Name"), QStringLiteral("  عنوان خدمت"), 4700},
                  {QStringLiteral("Code"), QStringLiteral("  شماره پيامک"), 1900}},
                 {QStringLiteral("جستجو بر اساس عنوان خدمت"), QStringLiteral("جستجو بر اساس شماره پيامک")},
                 {kName, kCode},
                 0,
                 kName});
    return t;
}

} // namespace

const NeedTabInfo& needTab(NeedTab tab)
{
    static const std::vector<NeedTabInfo> tabs = makeTabs();
    // There is no range check, so tab must be one of the four NeedTab values.
    return tabs[size_t(tab)];
}

QString needSearchField(NeedTab tab, int pickerIndex)
{
    const NeedTabInfo& t = needTab(tab);
    // The code is the last entry of every tab and the field of any other index.
    if (pickerIndex < 0 || pickerIndex >= t.searchFields.size())
        return kCode;
    return t.searchFields.at(pickerIndex);
}

Statement needWholeTable(NeedTab tab)
{
    return {QStringLiteral("SELECT * FROM ") + needTab(tab).table, {}};
}

Statement needSearch(NeedTab tab, int pickerIndex, const QString& text)
{
    // The table and field names come from the fixed table above, never from input.
    return {QStringLiteral("SELECT * FROM %1 WHERE fold(%2) LIKE ? ESCAPE '\\'")
                .arg(needTab(tab).table, needSearchField(tab, pickerIndex)),
            {containsPattern(text)},
            text.trimmed().size() <= 1 ? plat::data::CursorType::Keyset : plat::data::CursorType::Static};
}

QString containsPattern(const QString& text)
{
    const QString folded = plat::data::fold(text.trimmed());
    QString p;
    p.reserve(folded.size() + 2);
    p += u'%';
    for (const QChar c : folded) {
        // Each \, % or _ gets a backslash in front of it, so "a_b", if fold leaves it as it is,
        // becomes %a\_b% and matches only a literal underscore.
        if (c == u'\\' || c == u'%' || c == u'_')
            p += u'\\';
        p += c;
    }
    p += u'%';
    return p;
}

} // namespace tools
