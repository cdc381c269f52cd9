#include "platform/data/sort_order.h"

#include <QByteArray>
#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace plat::data {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const QVariant& v)
{
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

std::vector<quint32> sortOrder(quint32 count, const std::vector<SortKey>& keys,
                               const std::function<QVariant(quint32 row, int field)>& value)
{
    std::vector<quint32> pos(count);
    for (quint32 i = 0; i < count; ++i)
        pos[i] = i;
    if (keys.empty())
        return pos;

    // One sort key per row and field, made once: class (null, number, text, blob),
    // then the number, the collation key of the text, or the bytes.
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    struct Item {
        int cls = 0;
        double num = 0;
        qint64 inum = 0;
        bool isInt = false;
        int text = -1;
    };
    std::vector<std::vector<Item>> items(keys.size(), std::vector<Item>(count));
    std::vector<QCollatorSortKey> texts;
    std::vector<QByteArray> blobs;
    for (size_t k = 0; k < keys.size(); ++k) {
        for (quint32 i = 0; i < count; ++i) {
            const QVariant v = value(i, keys[k].field);
            Item& it = items[k][i];
            if (!v.isValid()) {
                it.cls = 0;
            } else if (isNumber(v)) {
                it.cls = 1;
                it.isInt = isIntegral(v);
                it.inum = v.toLongLong();
                it.num = v.toDouble();
            } else if (v.typeId() == QMetaType::QByteArray) {
                it.cls = 3;
                it.text = int(blobs.size());
                blobs.push_back(v.toByteArray());
            } else {
                it.cls = 2;
                it.text = int(texts.size());
                texts.push_back(collator.sortKey(v.toString()));
            }
        }
    }
    std::stable_sort(pos.begin(), pos.end(), [&](quint32 a, quint32 b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const Item& x = items[k][a];
            const Item& y = items[k][b];
            int c = 0;
            if (x.cls != y.cls)
                c = x.cls < y.cls ? -1 : 1;
            else if (x.cls == 1)
                c = (x.isInt && y.isInt) ? (x.inum < y.inum ? -1 : x.inum > y.inum)
                                         : (x.num < y.num ? -1 : x.num > y.num);
            else if (x.cls == 2)
                c = texts[size_t(x.text)].compare(texts[size_t(y.text)]);
            else if (x.cls == 3)
                c = blobs[size_t(x.text)] < blobs[size_t(y.text)] ? -1 : blobs[size_t(x.text)] > blobs[size_t(y.text)];
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    return pos;
}

} // namespace plat::data
