#include "platform/forms/pages.h"

#include "platform/forms/picture.h"

namespace plat::forms {

XTab::XTab(int pages, QWidget* parent) : QStackedWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setPageCount(pages);
    connect(this, &QStackedWidget::currentChanged, this, &XTab::currentPageChanged);
}

void XTab::setPageCount(int n)
{
    while (count() < n) {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("page%1").arg(count()));
        addWidget(p);
    }
    while (count() > n) {
        QWidget* p = widget(count() - 1);
        removeWidget(p);
        delete p;
    }
}

void XTab::setCurrentPage(int i)
{
    if (i >= 0 && i < count())
        setCurrentIndex(i);
}

TabSelector::TabSelector(QObject* parent) : QObject(parent) {}

int TabSelector::addTab(PictureBox* picture, Label* label)
{
    const int i = int(entries_.size());
    entries_.append({picture, label});
    auto pick = [this, i] {
        select(i);
        emit selected(i);
    };
    if (picture)
        connect(picture, &PictureBox::clicked, this, pick);
    if (label)
        connect(label, &Label::clicked, this, pick);
    if (picture)
        picture->setBackColor(0x00C0C0C0);
    if (label) {
        QFont f = label->font();
        f.setBold(false);
        label->setFont(f);
        label->setForeColor(0x00000000);
    }
    return i;
}

void TabSelector::select(int i)
{
    if (i < 0 || i >= entries_.size())
        return;
    current_ = i;
    for (int k = 0; k < entries_.size(); ++k) {
        const bool on = k == i;
        if (PictureBox* p = entries_[k].picture)
            p->setBackColor(on ? 0x8000000F : 0x00C0C0C0);
        if (Label* l = entries_[k].label) {
            QFont f = l->font();
            f.setBold(on);
            l->setFont(f);
            l->setForeColor(on ? 0x000040C0 : 0x00000000);
        }
    }
}

} // namespace plat::forms
