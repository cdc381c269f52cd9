#pragma once
// One contact: the columns of tbl_Contacts that the windows choose by lists,
// and the derived columns both contact editors write at every save.
//
//     contacts::EditorValues v;
//     v.first = T1->text();  v.last = T2->text();  v.company = T4->text();
//     v.group = groupText();  v.birthDate = T5->text();  v.sex = Sex::Woman;
//     v.sexWidth = 7;                                     // the new-contact editor
//     contacts::writeDerivedFields(*Contact->recordset(), v);
//
// The derived columns: Full_Name (a title by sex and the two names), Full_Search
// and QFull_Name (only when a name is typed), the display copies V_... behind one
// blank (the six phone copies only where the row holds a value), Sex and V_Sex
// (right-aligned to the editor's width), T_Tavalod, Group and, when a picture was
// chosen, Picture. Nothing is trimmed: blanks typed into a box count as text.
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace plat::data {
class Recordset;
}

namespace contacts {

enum class Sex { Man, Woman, Other };

// "مرد", "زن" or "ديگر".
QString sexWord(Sex sex);
// The sex of a stored Sex value; anything but the woman's and the other word
// (no value included) counts as a man.
Sex sexOf(const QVariant& stored);
// One blank, the title by sex ("آقاي ", "خانم ", none for the other), the first
// name, one blank, the last name.
QString composeFullName(Sex sex, const QString& first, const QString& last);
// The sex word right-aligned with leading blanks to `width` characters.
QString sexDisplay(Sex sex, int width);
// What the birth-date box shows for a stored T_Tavalod: the stored text when it
// has the box's shape (digits or "_" around the two "/"), else the empty mask.
QString birthDateForBox(const QVariant& stored);

// What an editor holds at save.
struct EditorValues {
    QString first;     // T1
    QString last;      // T2
    QString company;   // T4
    QString group;     // the chosen group's name; empty for none (never the picker's "no choice" entry)
    QString birthDate; // T5, prompt characters included
    Sex sex = Sex::Man;
    QString picture;   // the chosen file; empty when none is chosen
    int sexWidth = 7;  // 7 in the new-contact editor, 6 in the editor of an existing contact
};

using FieldValues = std::vector<std::pair<QString, QVariant>>;

// The derived columns with their values, in the order they are written; a
// column that keeps what it holds is not in the list. `rowValue` gives the
// value the row being saved holds in a column (the phone columns).
FieldValues derivedFields(const EditorValues& v, const std::function<QVariant(const QString&)>& rowValue);
// Sets the derived columns on the current row of a record set (not written yet).
void writeDerivedFields(plat::data::Recordset& rs, const EditorValues& v);

// An item of a field selector: its caption and the column it binds.
struct FieldItem {
    QString caption;
    QString field;
};

// The lists of the editors' selectors Cbo1 (e-mail), Cbo2 (web), Cbo3..Cbo6
// (phone and fax), Cbo7 (postal code) and Cbo8 (address). The contact list's
// phone search and the card's code and address lists use the same columns.
const std::vector<FieldItem>& emailFields();
const std::vector<FieldItem>& webFields();
const std::vector<FieldItem>& phoneFields();
const std::vector<FieldItem>& postCodeFields();
const std::vector<FieldItem>& addressFields();

} // namespace contacts
