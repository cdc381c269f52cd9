/*
 * Declares the contact list's grid columns once, in display order. Each column joins a
 * tbl_Contacts field with its grid heading, its box and caption on the settings window's column
 * page, and its two fields of the settings row. The settings row's fields say whether the column
 * is shown and how wide it is.
 */
#include "app/contacts/contact_columns.h"

#include "app/contacts/contact_texts.h"

namespace contacts {

const std::vector<GridColumn>& gridColumns()
{
    // This is a function-local static, so it is built on the first call and then shared by every
    // caller. The text pointers must therefore stay valid for the life of the program. Every
    // column is shown by default. The last number is the default width in twips: V_FName, for
    // example, is 1500 twips wide until the settings row stores a width of its own.
    static const std::vector<GridColumn> columns = {
        {"V_FName", &texts::ColFName, "Check3", &texts::ShowFName, {"C_FName", true}, {"C_FName_W", 1500}},
        {"V_LName", &texts::ColLName, "Check1", &texts::ShowLName, {"C_LName", true}, {"C_LName_W", 1900}},
        {"Full_Name", &texts::ColFull, "Check4", &texts::ShowFull, {"C_Full", true}, {"C_Full_W", 2700}},
        {"V_Company", &texts::ColCompany, "Check6", &texts::ShowCompany, {"C_Company", true}, {"C_Company_W", 2200}},
        {"V_Group", &texts::ColGroup, "Check7", &texts::ShowGroup, {"C_Group", true}, {"C_Group_W", 1500}},
        {"V_Sex", &texts::ColSex, "Check5", &texts::ShowSex, {"C_Sex", true}, {"C_Sex_W", 900}},
        {"V_H_Tel", &texts::ColHTel, "Check8", &texts::ShowHTel, {"C_H_Tel", true}, {"C_H_Tel_W", 2550}},
        {"V_H_Tel1", &texts::ColHTel1, "Check9", &texts::ShowHTel1, {"C_H_Tel1", true}, {"C_H_Tel1_W", 2550}},
        {"V_W_Tel", &texts::ColWTel, "Check10", &texts::ShowWTel, {"C_W_Tel", true}, {"C_W_Tel_W", 2550}},
        {"V_W_Tel1", &texts::ColWTel1, "Check11", &texts::ShowWTel1, {"C_W_Tel1", true}, {"C_W_Tel1_W", 2550}},
        {"V_Mobile", &texts::ColMobile, "Check12", &texts::ShowMobile, {"C_Mobile", true}, {"C_Mobile_W", 2550}},
        {"V_Mobile1", &texts::ColMobile1, "Check13", &texts::ShowMobile1, {"C_Mobile1", true}, {"C_Mobile1_W", 2550}},
    };
    // The reference stays valid after the call, because it points at the static vector and not at
    // a copy.
    return columns;
}

} // namespace contacts
