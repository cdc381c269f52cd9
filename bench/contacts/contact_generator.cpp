/*
 * Fills a database with count random contacts and the fixed group names, all between one BEGIN and
 * COMMIT; the same seed gives the same rows. The insert's column list is the fixed columns plus
 * every other field that derivedFields reports for a probe record. Each row is built twice, as a
 * QVariantMap of column values and as an EditorValues v. derivedFields then computes the remaining
 * fields from v and the map, and the row is written in column order.
 */
#include "contact_generator.h"

#include "app/contacts/contact_record.h"
#include "platform/data/storage/database.h"

#include <QRandomGenerator>
#include <QVariantMap>

namespace benchcontacts {

namespace {

const QStringList kMen = {"علی", "محمد", "حسین", "رضا", "مهدی", "امیر", "حسن", "سعید", "مجید", "کاوه", "بهرام",
                          "داریوش", "کوروش", "مصطفی", "یاسر", "فرهاد", "پیمان", "جواد", "علی‌رضا", "محمدرضا",
                          "امیرحسین", "سینا", "بابک", "نیما", "پژمان", "چنگیز", "ژوبین", "کامران", "اکبر", "هادی"};
const QStringList kWomen = {"زهرا", "فاطمه", "مریم", "سارا", "نرگس", "پروین", "ژاله", "گلناز", "لیلا", "شیرین",
                            "مهسا", "نازنین", "سمیه", "الهام", "فرشته", "پریسا", "کتایون", "آزاده", "نگین", "یاسمن",
                            "هانیه", "طاهره", "معصومه", "شهلا"};
const QStringList kLast = {"احمدی", "محمدی", "حسینی", "رضایی", "کریمی", "موسوی", "جعفری", "کاظمی", "صادقی",
                           "رحیمی", "قاسمی", "حیدری", "نوری", "بهرامی", "یزدانی", "گلپایگانی", "چمنی", "پورمحمد",
                           "ژیان", "شریفی", "طاهری", "امیری", "کرمانی", "تهرانی", "شیرازی", "اصفهانی", "زمانی",
                           "فرهادی", "نجفی", "سلیمانی", "میرزایی", "خسروی", "عباسی", "اکبری", "هاشمی",
                           "نیک‌نام", "پاک‌نژاد", "خوش‌رو"};
const QStringList kCompanyKinds = {"شرکت", "گروه صنعتی", "فروشگاه", "موسسه", "دفتر فنی", "کارخانه", "بیمارستان",
                                   "آموزشگاه", "بانک"};
const QStringList kCompanyNames = {"پارس", "آریا", "نوین", "سپهر", "البرز", "دماوند", "کیان", "ایران‌خودرو",
                                   "پیشگامان", "آسیا", "تجارت", "سامان", "نگین", "زاگرس", "خلیج فارس"};
const QStringList kCities = {"تهران", "مشهد", "اصفهان", "شیراز", "تبریز", "کرج", "قم", "اهواز", "کرمانشاه",
                             "رشت", "یزد", "کرمان", "همدان", "اراک", "زنجان"};
const QStringList kStreets = {"ولیعصر", "انقلاب", "آزادی", "شریعتی", "مطهری", "بهشتی", "فردوسی", "حافظ",
                              "سعدی", "جمهوری", "امام خمینی", "کارگر", "نیاوران", "پاسداران"};
const QStringList kMobilePrefix = {"0912", "0935", "0919", "0901", "0936", "0917", "0915", "0939"};
const QStringList kAreaCodes = {"021", "051", "031", "071", "041", "026", "025", "061"};
const QStringList kLatin = {"ali", "reza", "sara", "maryam", "hossein", "mehdi", "zahra", "kaveh", "nima", "sina"};

// Older keyboards typed the Arabic yeh and kaf.
QString olderKeyboard(QString s)
{
    // Every Persian yeh and keheh is swapped for its Arabic form: U+06CC becomes U+064A and U+06A9
    // becomes U+0643.
    s.replace(QChar(0x06CC), QChar(0x064A));
    s.replace(QChar(0x06A9), QChar(0x0643));
    return s;
}

} // namespace

const QStringList& groupNames()
{
    static const QStringList g = {"دوستان", "همکاران", "خانواده", "مشتریان", "تامین کنندگان", "همکاران قدیم"};
    return g;
}

void generateContacts(plat::data::Database& db, int count, quint32 seed)
{
    QRandomGenerator r(seed);
    // bounded(n) gives 0..n-1, so pick returns any entry with equal odds; the list must not be
    // empty.
    auto pick = [&r](const QStringList& l) { return l[int(r.bounded(quint32(l.size())))]; };
    auto digits = [&r](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(r.bounded(10u)));
        return s;
    };
    // chance(30) is true when a draw in 0..99 is below 30, which happens about 30% of the time.
    auto chance = [&r](int percent) { return int(r.bounded(100u)) < percent; };

    db.executeScript("BEGIN");
    for (const QString& g : groupNames())
        db.execute("INSERT INTO tbl_Group (G_Name) VALUES (?)", {g});

    const QStringList columns = {"FName", "LName", "Company", "Email", "Email1", "Website", "H_Tel", "W_Tel",
                                 "W_Fax", "Mobile", "Mobile1", "Fax", "H_P_Code", "H_Address", "W_Address",
                                 "Picture"};
    QStringList all = columns;
    QStringList derived;
    // The probe has only a first name and a picture, and its lookup returns nothing. Each field it
    // yields that is not already listed is appended to all.
    contacts::EditorValues probe;
    probe.first = "x";
    probe.picture = "x";
    for (const auto& [f, v] : contacts::derivedFields(probe, [](const QString&) { return QVariant(); }))
        if (!all.contains(f))
            all << f;
    QStringList quoted, marks;
    // The names are double-quoted and one ? is made per column, so all and the placeholders keep
    // the same order.
    for (const QString& c : all) {
        quoted << u'"' + c + u'"';
        marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO tbl_Contacts (%1) VALUES (%2)").arg(quoted.join(u','), marks.join(u','));

    for (int i = 0; i < count; ++i) {
        QVariantMap row;
        contacts::EditorValues v;
        // A single draw decides the kind: 0..11 is an organisation (sex Other, no names), 12..49 a
        // woman, and 50..99 a man.
        const int kind = int(r.bounded(100u));
        const bool organisation = kind < 12;
        const bool woman = !organisation && kind < 50;
        v.sex = organisation ? contacts::Sex::Other : woman ? contacts::Sex::Woman : contacts::Sex::Man;
        const bool older = chance(10);
        if (!organisation) {
            v.first = pick(woman ? kWomen : kMen);
            v.last = pick(kLast);
            // About 8% of people get a second last name after a space.
            if (chance(8))
                v.last += u' ' + pick(kLast);
            if (older) {
                v.first = olderKeyboard(v.first);
                v.last = olderKeyboard(v.last);
            }
            row["FName"] = v.first;
            row["LName"] = v.last;
        }
        // Organisations always get a company; other contacts get one 30% of the time.
        if (organisation || chance(30)) {
            v.company = pick(kCompanyKinds) + u' ' + pick(kCompanyNames);
            if (older)
                v.company = olderKeyboard(v.company);
            row["Company"] = v.company;
        }
        v.group = chance(85) ? pick(groupNames()) : QString();
        // The birth date has a year from 1330 to 1389, a zero-padded month 01..12 and a day
        // 01..29; draws of 5, 2 and 0 give 1335/03/01. Otherwise it is the empty mask text. It is
        // set only on v, so the row gets it only through what derivedFields returns.
        v.birthDate = chance(40) ? QStringLiteral("13%1/%2/%3")
                                       .arg(30 + int(r.bounded(60u)))
                                       .arg(1 + int(r.bounded(12u)), 2, 10, QChar(u'0'))
                                       .arg(1 + int(r.bounded(29u)), 2, 10, QChar(u'0'))
                                 : QStringLiteral("____/__/__");
        // Every contact has a mobile number: a prefix and 7 digits, 11 characters in all.
        row["Mobile"] = pick(kMobilePrefix) + digits(7);
        if (chance(20))
            row["Mobile1"] = pick(kMobilePrefix) + digits(7);
        const QString area = pick(kAreaCodes);
        if (chance(60))
            row["H_Tel"] = area + u'-' + digits(8);
        if (chance(45))
            row["W_Tel"] = area + u'-' + digits(8);
        if (chance(15))
            row["W_Fax"] = area + u'-' + digits(8);
        if (chance(10))
            row["Fax"] = area + u'-' + digits(8);
        // The row index i in each email and website keeps them distinct between rows.
        if (chance(55))
            row["Email"] = pick(kLatin) + QString::number(i) + QStringLiteral("@example.ir");
        if (chance(10))
            row["Email1"] = pick(kLatin) + QString::number(i) + QStringLiteral("@mail.example.com");
        if (chance(10))
            row["Website"] = QStringLiteral("www.example%1.ir").arg(i);
        if (chance(35))
            row["H_P_Code"] = digits(10);
        const QString city = pick(kCities);
        if (chance(50))
            row["H_Address"] = city + QStringLiteral("، خیابان ") + pick(kStreets) + QStringLiteral("، کوچه ")
                               + QString::number(1 + r.bounded(40u)) + QStringLiteral("، پلاک ")
                               + QString::number(1 + r.bounded(300u));
        if (chance(25))
            row["W_Address"] = city + QStringLiteral("، بلوار ") + pick(kStreets) + QStringLiteral("، ساختمان ")
                               + pick(kCompanyNames) + QStringLiteral("، طبقه ") + QString::number(1 + r.bounded(12u));
        if (chance(5)) {
            v.picture = QStringLiteral("/home/user/Pictures/contact%1.jpg").arg(i);
            row["Picture"] = v.picture;
        }
        // This runs after every column of row is set, so the lookup sees them all; its values
        // overwrite any entry of the same name.
        for (const auto& [f, value] : contacts::derivedFields(v, [&row](const QString& c) { return row.value(c); }))
            row[f] = value;
        QVariantList params;
        // value() yields an empty QVariant for any column that was never set.
        for (const QString& c : all)
            params << row.value(c);
        db.execute(insert, params);
    }
    db.executeScript("COMMIT");
}

} // namespace benchcontacts
