// The prayer-time cities of the settings window's page "اوقاعات شرعي": the
// city table with its coordinates, the city whose times the main window
// announces (stored when the window closes) and the preview of its five
// times for a chosen month and day, on this computer's clock.
//
// A city is stored with its name trimmed, unique, at most
// settings::MaxCityNameLength characters, and with a longitude and latitude
// that are numbers in range; the boxes take "." or "٫" as the decimal point
// and Persian digits.
#include "app/settings/settings_cities.h"

#include "app/azan_clock.h"
#include "app/common/guard.h"
#include "app/common/setting_changes.h"
#include "app/common/settings_row.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/prayer_place.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/clock.h"
#include "platform/core/shamsi_months.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

namespace {

template <class Combo = QComboBox>
Combo* dropDown(QWidget* parent, const QString& name, const QRectF& at)
{
    auto* c = forms::make<Combo>(parent, name, at);
    c->setEditable(false);
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

// The Gregorian date of a Shamsi month and day of this Shamsi year; a day the
// month does not have (the 31st of the seventh month) counts on into the next.
QDate previewDate(int month, int day)
{
    const int year = ToShamsi(plat::today(), 0).left(4).toInt();
    const QDate first = DateOfShamsi(year, month, 1);
    return first.isValid() ? first.addDays(day - 1) : QDate();
}

} // namespace

CitiesPage::CitiesPage(forms::Form* window, QWidget* page, data::DataControl* setting)
    : QObject(window), window_(window), setting_(setting)
{
    Ogat = forms::named(new data::DataControl(window), QStringLiteral("Ogat"));

    Frame8 = forms::titledFrame(page, QStringLiteral("Frame8"), tx::CoordinatesFrame, {4500, 0, 4320, PageHeightTw});
    Frame7 = forms::titledFrame(page, QStringLiteral("Frame7"), tx::CityFrame, {0, 0, 4380, PageHeightTw});
    LAzan = forms::label(Frame7, QStringLiteral("LAzan"), tx::AnnounceAt, {180, PageHeightTw - 480, 3660, 300});
    LAzan->setElideMode(Qt::ElideRight);
    Azan = forms::make<QCheckBox>(Frame7, QStringLiteral("Azan"), {3900, PageHeightTw - 480, 300, 300});
    Azan->setLayoutDirection(Qt::RightToLeft);

    // The city table (Frame8, at the right).
    LstOgat = forms::make<QListWidget>(Frame8, QStringLiteral("LstOgat"), {180, 420, 3960, 2520});
    LstOgat->setLayoutDirection(Qt::RightToLeft);
    forms::storedTextList(LstOgat);
    forms::caption(Frame8, QStringLiteral("Label19"), tx::CityNameLabel, {3180, 3120, 960, 315});
    T3 = forms::make<QLineEdit>(Frame8, QStringLiteral("T3"), {180, 3120, 2940, 315});
    forms::rightToLeftText(T3);
    T3->setMaxLength(settings::MaxCityNameLength * 4); // longer names are refused with a message
    forms::caption(Frame8, QStringLiteral("Label20"), tx::LongitudeLabel, {3180, 3540, 960, 315});
    T4 = forms::make<forms::DigitEdit>(Frame8, QStringLiteral("T4"), {1560, 3540, 1560, 315});
    forms::caption(Frame8, QStringLiteral("Label21"), tx::LatitudeLabel, {3180, 3960, 960, 315});
    T5 = forms::make<forms::DigitEdit>(Frame8, QStringLiteral("T5"), {1560, 3960, 1560, 315});
    for (QLineEdit* e : {T4, T5}) {
        e->setLayoutDirection(Qt::LeftToRight); // numbers read left to right
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaxLength(32);
        // The Persian decimal separator, taken as the point, is shown as ".":
        // "٫" looks like the "," that the boxes refuse.
        connect(e, &QLineEdit::textEdited, e, [e](QString text) {
            if (!text.contains(QChar(0x066B)))
                return;
            const int at = e->cursorPosition();
            e->setText(text.replace(QChar(0x066B), QLatin1Char('.')));
            e->setCursorPosition(at);
        });
    }
    cmd_Add_O = forms::make<forms::XPButton>(Frame8, QStringLiteral("cmd_Add_O"), {2880, 4620, 1260, 420}, tx::Create);
    cmd_Edit_O = forms::make<forms::XPButton>(Frame8, QStringLiteral("cmd_Edit_O"), {1530, 4620, 1260, 420}, tx::Edit);
    cmd_Del_O = forms::make<forms::XPButton>(Frame8, QStringLiteral("cmd_Del_O"), {180, 4620, 1260, 420}, tx::Delete);
    for (forms::XPButton* b : {cmd_Add_O, cmd_Edit_O, cmd_Del_O})
        b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));

    // The city choice and the preview (Frame7, at the left).
    forms::caption(Frame7, QStringLiteral("Label22"), tx::CityNameLabel, {3120, 420, 1080, 315});
    CboCity = dropDown<data::ElidingCombo>(Frame7, QStringLiteral("CboCity"), {180, 420, 2880, 330});
    forms::storedTextPicker(CboCity);
    forms::caption(Frame7, QStringLiteral("Label23"), tx::MonthLabel, {3120, 900, 1080, 315});
    cmbMonth = dropDown(Frame7, QStringLiteral("cmbMonth"), {1500, 900, 1560, 330});
    cmbMonth->addItems(plat::shamsiMonthNames());
    forms::caption(Frame7, QStringLiteral("Label24"), tx::DayLabel, {3120, 1380, 1080, 315});
    cmbDays = dropDown(Frame7, QStringLiteral("cmbDays"), {1500, 1380, 1560, 330});
    for (int day = 1; day <= 31; ++day)
        cmbDays->addItem(QString::number(day));
    const QString* captions[] = {&tx::SobhLabel, &tx::ToloLabel, &tx::ZohrLabel, &tx::GorobLabel, &tx::MagrebLabel};
    for (int i = 0; i < 5; ++i) {
        const double top = 2100 + i * 540;
        forms::caption(Frame7, QStringLiteral("Label%1").arg(25 + i), *captions[i], {2400, top, 1800, 315});
        forms::Label* l = forms::label(Frame7, QStringLiteral("L%1").arg(i + 1), tx::NoTime, {900, top, 1440, 315});
        forms::leftToRightText(l); // a time reads left to right
        l->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75, true));
        l->setForeColor(forms::TitleBlue);
        L[size_t(i)] = l;
    }

    connect(LstOgat, &QListWidget::itemClicked, this, &CitiesPage::LstOgat_Click);
    connect(CboCity, &QComboBox::currentIndexChanged, this, [this] {
        if (!refilling_)
            CboCity_Click();
    });
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, &CitiesPage::dateChanged);
    connect(cmbDays, &QComboBox::currentIndexChanged, this, &CitiesPage::dateChanged);
    for (QLineEdit* e : {T3, T4, T5})
        connect(e, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(cmd_Add_O, &forms::XPButton::clicked, this, &CitiesPage::cmd_Add_O_Click);
    connect(cmd_Edit_O, &forms::XPButton::clicked, this, &CitiesPage::cmd_Edit_O_Click);
    connect(cmd_Del_O, &forms::XPButton::clicked, this, &CitiesPage::cmd_Del_O_Click);
}

void CitiesPage::open()
{
    Ogat->setConnectionString(modMain.Con_Phone);
    Ogat->setRecordSource(QStringLiteral("SELECT * FROM tbl_City_Oghat"));
    Ogat->refresh();
    Ogat->recordset()->setSort(QStringLiteral("City"));
}

void CitiesPage::load()
{
    Prayer_Calc = NewPrayerCalc();
    refillCities();
    // Today's month and day (each choice shows the times of the city chosen so far).
    const QString today = ToShamsi(plat::today(), 0);
    cmbMonth->setCurrentIndex(today.mid(5, 2).toInt() - 1);
    cmbDays->setCurrentIndex(today.mid(8, 2).toInt() - 1);
    // The saved city in both lists, its times and the announcement's label.
    selectSavedCity();
}

void CitiesPage::unload()
{
    Prayer_Calc.reset();
}

void CitiesPage::beforeSave()
{
    common::SettingRow(setting_).set(common::setting::Ogat_City, CboCity->currentText());
}

// Reads the cities again, sorted by name, into both lists; nothing is selected.
bool CitiesPage::refillCities()
{
    refilling_ = true;
    LstOgat->clear();
    CboCity->clear();
    const bool read = common::guard(window_, [this] {
        Ogat->refresh();
        Ogat->recordset()->setSort(QStringLiteral("City"));
        const data::Recordset* rs = Ogat->recordset();
        const int field = rs->fieldIndex(QStringLiteral("City"));
        QStringList names;
        for (int i = 0; i < rs->recordCount(); ++i)
            names << rs->valueAt(i, field).toString();
        LstOgat->addItems(names);
        CboCity->addItems(names);
        CboCity->setCurrentIndex(-1);
    });
    refilling_ = false;
    return read;
}

// The entry of the saved city in the lists, else the first; -1 with no cities.
int CitiesPage::savedCityEntry() const
{
    const QString saved = common::SettingRow(setting_).get(common::setting::Ogat_City);
    const int entry = CboCity->findText(saved, Qt::MatchExactly);
    return entry >= 0 ? entry : (CboCity->count() > 0 ? 0 : -1);
}

// Selects an entry of the city combo; its choice runs also when it was selected already.
void CitiesPage::chooseCity(int entry)
{
    if (entry < 0)
        return;
    if (CboCity->currentIndex() == entry)
        CboCity_Click();
    else
        CboCity->setCurrentIndex(entry);
}

// The saved city in both lists, else their first entry; with no cities nothing.
void CitiesPage::selectSavedCity()
{
    const int entry = savedCityEntry();
    LstOgat->setCurrentRow(entry);
    pickCity(entry);
    chooseCity(entry);
}

void CitiesPage::LstOgat_Click()
{
    ResetIdle();
    pickCity(LstOgat->currentRow());
}

// The city of list entry `entry` becomes the list's current row and fills the boxes.
void CitiesPage::pickCity(int entry)
{
    data::Recordset* rs = Ogat->recordset();
    if (!rs->isOpen() || rs->recordCount() == 0) {
        cmd_Add_O->setEnabled(true);
        cmd_Edit_O->setEnabled(false);
        cmd_Del_O->setEnabled(false);
        T3->clear();
        T4->clear();
        T5->clear();
        return;
    }
    cmd_Add_O->setEnabled(true);
    cmd_Edit_O->setEnabled(true);
    cmd_Del_O->setEnabled(true);
    if (entry < 0 || entry >= rs->recordCount()) {
        // The list and its rows disagree: both lists take their first entry.
        LstOgat->setCurrentRow(0);
        CboCity->setCurrentIndex(0);
        entry = 0;
    }
    rs->setAbsolutePosition(entry + 1);
    T3->setText(rs->value(QStringLiteral("City")).toString());
    T4->setText(settings::coordinateText(rs->value(QStringLiteral("Tol"))));
    T5->setText(settings::coordinateText(rs->value(QStringLiteral("Arz"))));
}

void CitiesPage::CboCity_Click()
{
    ResetIdle();
    LAzan->setText(tx::AnnounceAt + CboCity->currentText());
    previewCity(CboCity->currentText());
}

void CitiesPage::dateChanged()
{
    ResetIdle();
    if (CboCity->currentIndex() < 0) {
        for (forms::Label* l : L)
            l->setText(tx::NoTime);
        return;
    }
    previewCity(CboCity->currentText());
}

// The times of the city named `name`, found as the main window finds its city.
void CitiesPage::previewCity(const QString& name)
{
    Coordinates at;
    common::guard(window_, [&] { at = cityCoordinates(name); });
    showTimes(at);
}

// L1 .. L5: the five times at that place for the chosen month and day of this
// Shamsi year, on this computer's clock; "00:00:00" for a time that cannot be
// computed (no such city, coordinates that are no numbers, a day without it).
void CitiesPage::showTimes(const Coordinates& at)
{
    const int month = cmbMonth->currentIndex() + 1;
    const int day = cmbDays->currentIndex() + 1;
    std::array<QString, 5> times;
    if (at.known() && month >= 1 && day >= 1)
        times = PrayerTimesOnLocalClock(Prayer_Calc.get(), month, day, *at.longitude, *at.latitude,
                                        previewDate(month, day));
    for (int i = 0; i < 5; ++i)
        L[size_t(i)]->setText(times[size_t(i)].isEmpty() ? tx::NoTime : times[size_t(i)]);
}

// Shows why the boxes cannot be stored as a city; true when they can.
bool CitiesPage::cityAccepted(bool ownName)
{
    const QString name = T3->text().trimmed();
    bool taken = false;
    if (!ownName && !common::guard(window_, [&] {
            const auto db = data::Database::open(modMain.Con_Phone);
            taken = db->scalar(QStringLiteral("SELECT count(*) FROM tbl_City_Oghat WHERE City = ?"), {name})
                        .toLongLong() > 0;
        }))
        return false;
    QString refusal;
    QLineEdit* box = T3;
    switch (settings::checkCity(T3->text(), T4->text(), T5->text(), taken)) {
    case settings::CityCheck::Ok: return true;
    case settings::CityCheck::NameMissing: refusal = tx::CityNameRequired; break;
    case settings::CityCheck::NameTooLong: refusal = tx::CityNameTooLong; break;
    case settings::CityCheck::NameTaken: refusal = tx::CityNameTaken; break;
    case settings::CityCheck::BadLongitude: refusal = tx::BadLongitude; box = T4; break;
    case settings::CityCheck::BadLatitude: refusal = tx::BadLatitude; box = T5; break;
    }
    if (!dialogs::errorBox(window_, refusal).ownerGone)
        box->setFocus();
    return false;
}

void CitiesPage::cmd_Add_O_Click()
{
    ResetIdle();
    if (!cityAccepted(false))
        return;
    const QString name = T3->text().trimmed();
    data::Recordset* rs = Ogat->recordset();
    const bool added = common::guard(window_, [&] {
        rs->addNew();
        rs->setValue(QStringLiteral("City"), name);
        rs->setValue(QStringLiteral("Tol"), *settings::coordinate(T4->text(), 180));
        rs->setValue(QStringLiteral("Arz"), *settings::coordinate(T5->text(), 90));
        rs->update();
    }, tx::NotSaved);
    if (!added) {
        rs->cancelUpdate();
        return;
    }
    emit common::settingChanges().changed(common::Change::Cities);
    if (!refillCities())
        return;
    showEditedCity(name);
}

// After an add or an edit: the city in the list, the saved city in the combo.
void CitiesPage::showEditedCity(const QString& name)
{
    const int entry = CboCity->findText(name, Qt::MatchExactly);
    LstOgat->setCurrentRow(entry);
    pickCity(entry);
    chooseCity(savedCityEntry());
}

// Changes the city picked in the list (the list's current row).
void CitiesPage::cmd_Edit_O_Click()
{
    ResetIdle();
    data::Recordset* rs = Ogat->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return;
    const QString name = T3->text().trimmed();
    if (!cityAccepted(name == rs->value(QStringLiteral("City")).toString()))
        return;
    const bool changed = common::guard(window_, [&] {
        rs->setValue(QStringLiteral("City"), name);
        rs->setValue(QStringLiteral("Tol"), *settings::coordinate(T4->text(), 180));
        rs->setValue(QStringLiteral("Arz"), *settings::coordinate(T5->text(), 90));
        rs->update();
    }, {tx::NotSaved, tx::CityChanged});
    if (changed)
        emit common::settingChanges().changed(common::Change::Cities);
    else
        rs->cancelUpdate();
    if (!refillCities())
        return;
    showEditedCity(changed ? name : QString());
}

void CitiesPage::cmd_Del_O_Click()
{
    ResetIdle();
    data::Recordset* rs = Ogat->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return;
    if (dialogs::question(window_, tx::DeleteQuestion, dialogs::texts::QuestionTitle) != dialogs::Answer::Yes)
        return;
    if (common::guard(window_, [rs] { rs->deleteRow(); }, {tx::NotSaved, tx::CityChanged}))
        emit common::settingChanges().changed(common::Change::Cities);
    if (refillCities())
        selectSavedCity();
}

} // namespace settings
