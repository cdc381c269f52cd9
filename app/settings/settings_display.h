#pragma once
// The settings window's page "نمايشي": the colour theme (fram_Skin), the
// automatic lock and the start with the desktop session (fram_Lock), and the
// contact grid's columns (fram_Col).
//
//   Display = new settings::DisplayPage(this, XTab->page(1), Setting);
//   Display->open();              // in the window's load: the lock minutes of the row
//   Display->stageLockMinutes();  // before a write: the minutes into the row
//   Display->rowWritten();        // after a write
// A colour chosen is told by colorChosen; the window repaints and stores it.
#include <QObject>

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Form;
class PictureBox;
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace settings {

class DisplayPage : public QObject {
    Q_OBJECT

public:
    // Builds the page into `page` of `window`; `setting` is the window's settings row.
    DisplayPage(plat::forms::Form* window, QWidget* page, plat::data::DataControl* setting);

    // Colour theme.
    plat::forms::TitledFrame* fram_Skin = nullptr;
    std::array<plat::forms::PictureBox*, 16> C{}; // C1 .. C16
    plat::forms::PictureBox* Select_Color = nullptr;
    plat::forms::XPButton* cmd_Color = nullptr;
    // Automatic lock and start with the desktop session.
    plat::forms::TitledFrame* fram_Lock = nullptr;
    QCheckBox* Auto_Lock = nullptr;
    QLineEdit* txtTime = nullptr;
    QCheckBox* Startup = nullptr;
    // The contact grid's columns.
    plat::forms::TitledFrame* fram_Col = nullptr;
    std::vector<QCheckBox*> ColumnBoxes; // one per column of contacts::gridColumns(), in its order

    // Shows the lock minutes of the settings row.
    void open();
    // Puts the lock minutes, when changed, into the row; false when they are no valid minutes.
    bool stageLockMinutes();
    // The row was written.
    void rowWritten();
    // Marks swatch `swatch`; none for -1.
    void placeMarker(int swatch);

signals:
    // The user chose colour k (stored form): swatch `swatch`, or -1 for another colour.
    void colorChosen(qint64 k, int swatch);

private:
    void swatchClick(int index);
    void cmd_Color_Click();

    plat::forms::Form* window_;
    plat::data::DataControl* setting_;
    QString lockTimeShown_; // the lock box's text as last read or written
};

} // namespace settings
