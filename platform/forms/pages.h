#pragma once
// Page controls.
//
// XTab: pages without captions, switched by code.
//   auto* STab = new plat::forms::XTab(3, this);        // three pages
//   new QLabel("...", STab->page(0));                    // controls go on a page
//   STab->setCurrentPage(2);  STab->currentPage() == 2
//
// TabSelector: the grey selector strip of the message centre, the settings
// window and the directory: one picture box with a label inside it per page.
// A click on the picture or on its label selects that entry: its label turns
// bold with fore colour &H000040C0& and its picture takes the button-face
// colour; the others are plain black on &H00C0C0C0&. selected(i) follows a
// user's click; select(i) does the same from code without the signal.
// Entries start unselected (current() == -1) until one is selected.
#include <QList>
#include <QObject>
#include <QStackedWidget>

namespace plat::forms {

class PictureBox;
class Label;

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

class TabSelector : public QObject {
    Q_OBJECT

public:
    explicit TabSelector(QObject* parent = nullptr);

    // Adds an entry; returns its index.
    int addTab(PictureBox* picture, Label* label);
    int count() const { return int(entries_.size()); }
    int current() const { return current_; }
    void select(int i);

signals:
    void selected(int index);

private:
    struct Entry {
        PictureBox* picture;
        Label* label;
    };
    QList<Entry> entries_;
    int current_ = -1;
};

} // namespace plat::forms
