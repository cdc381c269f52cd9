#pragma once
// What the two read-only viewers share (the message viewer frm_View_Msg and
// the fax viewer frm_View_Fax): the caption strip, whose close picture ends
// the view as the close button does; the theme painted at load; the record
// read again at each activation inside the error guard; the record sets
// closed at unload.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QRectF>

namespace plat::forms {
class XPButton;
}

namespace messaging {

class RecordViewer : public plat::forms::Form {
    Q_OBJECT

public:
    plat::forms::Frame frame;

    // The record to show (its ID as text), set by the opener; read at each activation.
    QString recordId;

protected:
    // Sized in twips, with the caption strip and its close picture.
    RecordViewer(const QString& name, const QString& caption, double widthTw, double heightTw);

    // The close button at `where` (twips): it ends the view.
    plat::forms::XPButton* closeButton(const QRectF& where, const QString& text);

    // Reads the record named now and shows it; runs at each activation.
    virtual void showRecord() = 0;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void endView();
};

} // namespace messaging
