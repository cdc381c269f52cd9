#pragma once
// Page controls.
//
// XTab: pages without captions, switched by code.
//   auto* STab = new plat::forms::XTab(3, this);        // three pages
//   new QLabel("...", STab->page(0));                    // controls go on a page
//   STab->setCurrentPage(2);  STab->currentPage() == 2
//
// TabStrip: the grey selector strip (&H00C0C0C0) of the message centre, the
// settings window, the directory and the contact card: one picture box with
// a label inside it per page, over a page control whose own headers are
// hidden (or over anything the window switches itself).
//   Picture1 = make<TabStrip>(this, "Picture1", {2790, 2640, 4980, 435});
//   Picture1->addTab("PT", "LT", texts::TabNumbers);    // a row: the first stands rightmost
//   Picture1->addTab("PA", "LA", texts::TabAddresses, {30, 30, 2445, 375});  // or at the design's place
//   Picture1->setPages(XTab);                            // choosing a tab shows its page
//   connect(Picture1, &TabStrip::chosen, this, [this](int i) { ... });
//   Picture1->select(0);                                 // from code: no chosen()
//   Picture1->setTabEnabled(2, rights.has(Right::P_Monasebat));
// A click on a tab's picture or on its label chooses it; so do the arrow keys
// (and Home, End) while the strip has the focus, skipping disabled tabs. The
// chosen tab's label is bold in &H000040C0& on a picture of the button-face
// colour; the others are plain black on &H00C0C0C0& (grey text while
// disabled). chosen(i) follows every choice by the user, also of the tab
// that was chosen already, after the look and the page have followed it.
// Tabs start unchosen (current() == -1) until one is chosen or selected.
// Tabs added without a place share the strip evenly, 30 twips apart, in a row
// from right to left (left to right in a left-to-right window) or in a column.
#include "platform/forms/picture.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStackedWidget>

namespace plat::forms {

class XTab : public QStackedWidget {
    Q_OBJECT
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)

public:
    explicit XTab(int pages = 0, QWidget* parent = nullptr);

    int pageCount() const { return count(); }
    void setPageCount(int n);
    QWidget* page(int i) const { return widget(i); }
    int currentPage() const { return currentIndex(); }
    void setCurrentPage(int i);

signals:
    void currentPageChanged(int page);
};

class TabStrip : public PictureBox {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);
    TabStrip(Qt::Orientation orientation, QWidget* parent);

    // Adds a tab: the picture box `pictureName` with the label `labelName`
    // inside it, placed at `at` (twips, in the strip) or laid out with the
    // other tabs added without a place. Returns its index.
    int addTab(const QString& pictureName, const QString& labelName, const QString& text, const QRectF& at = {});
    int count() const { return int(tabs_.size()); }
    PictureBox* picture(int i) const;
    Label* label(int i) const;

    // The page control that follows the chosen tab (its page i for tab i).
    void setPages(XTab* pages);

    int current() const { return current_; }
    // Shows tab i chosen and its page, as a choice of the user does, without chosen().
    void select(int i);

    void setTabEnabled(int i, bool on);
    bool isTabEnabled(int i) const;

signals:
    // The user chose tab i (a click, or a key while the strip has the focus).
    void chosen(int index);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Tab {
        PictureBox* picture;
        Label* label;
        bool laidOut; // placed by the strip, not by the design
    };
    void choose(int i);
    void paintTabs();
    void layOut();
    // The next enabled tab from i in steps of `step`; -1 when there is none.
    int enabledFrom(int i, int step) const;

    Qt::Orientation orientation_;
    QList<Tab> tabs_;
    QPointer<XTab> pages_;
    int current_ = -1;
};

} // namespace plat::forms
