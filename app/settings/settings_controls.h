#pragma once
// The controls the settings window's pages share: check boxes and Persian
// boxes read from the right, and buttons in the window's font.
#include <QRectF>
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace plat::forms {
class XPButton;
}

namespace settings {

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, const QRectF& at);
QLineEdit* lineBox(QWidget* parent, const QString& name, const QRectF& at);
plat::forms::XPButton* button(QWidget* parent, const QString& name, const QString& caption, const QRectF& at);

} // namespace settings
