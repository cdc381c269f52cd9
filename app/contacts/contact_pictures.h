#pragma once
// The pictures of the contact windows, drawn here: the command pictures of the
// list and the card, the dial icon, the picture-removal button and the
// built-in portraits; and the portraits shown for a contact.
//
//     auto* cmd_Add = new contacts::PictureCommand(contacts::Glyph::Add, 360, this);
//     Male1->setPicture(contacts::builtInPortrait(contacts::Sex::Man));
//     QPixmap p = contacts::loadPicture(storedPath);      // null: not a picture
#include "app/contacts/contact_record.h"
#include "platform/forms/picture.h"

#include <QPixmap>
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

namespace contacts {

enum class Glyph { Add, Edit, Delete, Profile, Print, Email, Fax, Refresh, Dial, Website, RemovePicture };

// A command picture `sizePx` square; `disabled` gives its grey form.
QPixmap glyph(Glyph g, int sizePx, bool disabled = false);

// The portrait the program carries for a man (also for the other sex) or a woman.
QPixmap builtInPortrait(Sex sex);
// The default portrait file of the program folder ("\Database\Image\male.jpg"
// or "female.jpg"); the built-in portrait when the file is missing or unreadable.
QPixmap defaultPortraitFile(Sex sex);
// A picture file, or a null pixmap when the path is empty or names no readable
// picture. Only a regular file is read: a path naming a FIFO or a device (it
// may come from a shared file) gives a null pixmap at once.
QPixmap loadPicture(const QString& path);

// A picture used as a command button: hand pointer, a grey picture while
// disabled, clicked() as any picture.
class PictureCommand : public plat::forms::Image {
    Q_OBJECT
public:
    PictureCommand(Glyph g, double sizeTw, QWidget* parent);

protected:
    void changeEvent(QEvent* e) override;

private:
    void refresh();

    Glyph glyph_;
    int sizePx_;
};

// One picture command of a row: where it goes, its picture, name, tooltip and click.
struct CommandPicture {
    PictureCommand** member;
    Glyph glyph;
    const char* name;
    const QString* tip;
    std::function<void()> click;
};

// A row of square picture commands `size` twips wide, the first at `first`
// (twips), each next one `step` twips further to the right (to the left when
// `step` is negative).
void placeCommandRow(QWidget* parent, const std::vector<CommandPicture>& row, QPointF first, double size, double step);

} // namespace contacts
