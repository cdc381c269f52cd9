/*
 * Converts a contact's sex between the enum, its stored word and its right-aligned display form,
 * and derives the stored columns that copy or combine what the editor holds. derivedFields()
 * builds column/value pairs from the editor values and, for the phone display copies, from the
 * row's current values; writeDerivedFields() reads the row and writes the pairs back into a
 * Recordset. The field lists pair each caption with its column name and are built once, on first
 * call.
 */
#include "app/contacts/contact_record.h"

#include "app/contacts/contact_texts.h"
#include "platform/data/storage/recordset.h"

#include <QRegularExpression>

namespace contacts {

QString sexWord(Sex sex)
{
    switch (sex) {
    case Sex::Woman: return texts::SexWoman;
    case Sex::Other: return texts::SexOther;
    // Man falls through to the SexMan word, as does any value outside the enum.
    case Sex::Man: break;
    }
    return texts::SexMan;
}

Sex sexOf(const QVariant& stored)
{
    // Any stored value that is neither the woman's nor the other word, including an invalid or
    // empty one, reads as Man.
    const QString s = stored.isValid() ? stored.toString() : QString();
    if (s == texts::SexWoman)
        return Sex::Woman;
    if (s == texts::SexOther)
        return Sex::Other;
    return Sex::Man;
}

// Other gets no title. The title is joined to the first name as it stands, so any space between
// them has to be in the title's text; with empty names and Other the result is two spaces.
QString composeFullName(Sex sex, const QString& first, const QString& last)
{
    QString title;
    if (sex == Sex::Man)
        title = texts::TitleMan;
    else if (sex == Sex::Woman)
        title = texts::TitleWoman;
    return u' ' + title + first + u' ' + last;
}

QString sexDisplay(Sex sex, int width)
{
    // Leading spaces right-align the word in width characters: width 6 and a 3-character word give
    // 3 spaces first; a word longer than width is neither padded nor cut.
    const QString word = sexWord(sex);
    return QString(qMax(0, width - int(word.size())), u' ') + word;
}

QString birthDateForBox(const QVariant& stored)
{
    // Only four, two and two characters that are digits or underscores, separated by slashes,
    // pass; anything else, an invalid value included, shows as EmptyDate.
    static const QRegularExpression shape(QStringLiteral("^[0-9_]{4}/[0-9_]{2}/[0-9_]{2}$"));
    const QString s = stored.isValid() ? stored.toString() : QString();
    return shape.match(s).hasMatch() ? s : texts::EmptyDate;
}

namespace {

// The phone columns that have a display copy, and their copies.
const std::pair<const char*, const char*> kPhoneCopies[] = {
    {"H_Tel", "V_H_Tel"}, {"H_Tel1", "V_H_Tel1"}, {"W_Tel", "V_W_Tel"},
    {"W_Tel1", "V_W_Tel1"}, {"Mobile", "V_Mobile"}, {"Mobile1", "V_Mobile1"},
};

} // namespace

FieldValues derivedFields(const EditorValues& v, const std::function<QVariant(const QString&)>& rowValue)
{
    FieldValues out;
    // Each display copy starts with a space.
    out.emplace_back(QStringLiteral("V_FName"), QString(u' ' + v.first));
    out.emplace_back(QStringLiteral("V_LName"), QString(u' ' + v.last));
    out.emplace_back(QStringLiteral("V_Company"), QString(u' ' + v.company));
    out.emplace_back(QStringLiteral("V_Group"), QString(u' ' + v.group));
    for (const auto& [column, copy] : kPhoneCopies) {
        // Phone copies come from the row, not the editor, so the phone columns must hold their new
        // values before this runs; an invalid value gives an invalid copy rather than a single
        // space.
        const QVariant value = rowValue(QString::fromLatin1(column));
        out.emplace_back(QString::fromLatin1(copy), value.isValid() ? QVariant(u' ' + value.toString()) : QVariant());
    }
    // With both name parts empty, Full_Search and QFull_Name are left out, so the row keeps
    // whatever it held in them.
    if (!v.first.isEmpty() || !v.last.isEmpty()) {
        out.emplace_back(QStringLiteral("Full_Search"), QString(v.first + u' ' + v.last));
        out.emplace_back(QStringLiteral("QFull_Name"), QString(u' ' + v.first + u' ' + v.last));
    }
    // An empty picture leaves the Picture column as it was.
    if (!v.picture.isEmpty())
        out.emplace_back(QStringLiteral("Picture"), v.picture);
    out.emplace_back(QStringLiteral("Full_Name"), composeFullName(v.sex, v.first, v.last));
    out.emplace_back(QStringLiteral("T_Tavalod"), v.birthDate);
    out.emplace_back(QStringLiteral("Group"), v.group);
    out.emplace_back(QStringLiteral("Sex"), sexWord(v.sex));
    out.emplace_back(QStringLiteral("V_Sex"), sexDisplay(v.sex, v.sexWidth));
    return out;
}

void writeDerivedFields(plat::data::Recordset& rs, const EditorValues& v)
{
    // The row is read while the list is built, before any setValue, so the phone copies reflect
    // the row as it stood when this was called.
    const FieldValues values = derivedFields(v, [&rs](const QString& f) { return rs.value(f); });
    for (const auto& [field, value] : values)
        rs.setValue(field, value);
}

namespace {

std::vector<FieldItem> items(std::initializer_list<std::pair<QString, const char*>> list)
{
    std::vector<FieldItem> out;
    for (const auto& [caption, field] : list)
        out.push_back({caption, QString::fromLatin1(field)});
    return out;
}

} // namespace

const std::vector<FieldItem>& emailFields()
{
    // A function-local static: built once, then the same vector with its entries in this order on
    // every call.
    static const auto v = items({{texts::ItemEmail, "Email"}, {texts::ItemEmail1, "Email1"}, {texts::ItemEmail2, "Email2"}});
    return v;
}

const std::vector<FieldItem>& webFields()
{
    static const auto v = items({{texts::ItemWebsite, "Website"},
                                 {texts::ItemWeblog, "Weblog"},
                                 {texts::ItemFacebook, "Facebook"},
                                 {texts::ItemTwitter, "Twitter"},
                                 {texts::ItemGooglePlus, "Google+"},
                                 {texts::ItemLinkdon, "Linkdon"},
                                 {texts::ItemOtherWeb, "Other_Web"}});
    return v;
}

const std::vector<FieldItem>& phoneFields()
{
    static const auto v = items({{texts::ItemHTel, "H_Tel"},
                                 {texts::ItemHTel1, "H_Tel1"},
                                 {texts::ItemHFax, "H_Fax"},
                                 {texts::ItemWTel, "W_Tel"},
                                 {texts::ItemWTel1, "W_Tel1"},
                                 {texts::ItemWFax, "W_Fax"},
                                 {texts::ItemMobile, "Mobile"},
                                 {texts::ItemMobile1, "Mobile1"},
                                 {texts::ItemFax, "Fax"},
                                 {texts::ItemOtherTel, "Other_Tel"}});
    return v;
}

const std::vector<FieldItem>& postCodeFields()
{
    static const auto v = items(
        {{texts::ItemHPCode, "H_P_Code"}, {texts::ItemWPCode, "W_P_Code"}, {texts::ItemOtherPCode, "Other_P_Code"}});
    return v;
}

const std::vector<FieldItem>& addressFields()
{
    static const auto v = items({{texts::ItemHAddress, "H_Address"},
                                 {texts::ItemWAddress, "W_Address"},
                                 {texts::ItemOtherAddress, "Other_Address"}});
    return v;
}

} // namespace contacts
