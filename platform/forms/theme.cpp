/*
 * Keeps, for each window, the list of themed controls and painter callbacks it declared, in a
 * hidden child object of that Form that only declareThemed() and onTheme() create. paintTheme()
 * looks the child up without creating it, then colours each declared control and runs the painters
 * in declaration order. paintThemedWindows() repeats that for every loaded window that has such a
 * child, so windows that declared nothing are never touched.
 */
#include "platform/forms/theme.h"

#include "platform/forms/form.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QtDebug>

#include <vector>

namespace plat::forms {

namespace {

// What a window declared, kept as a hidden child of the window.
class ThemeDeclaration : public QObject {
public:
    explicit ThemeDeclaration(Form* window) : QObject(window) { setObjectName(Name); }

    static constexpr const char* Name = "themeDeclaration";

    QList<Themed> controls;
    std::vector<std::function<void(qint64)>> painters;
};

ThemeDeclaration* declarationOf(const Form* window, bool create)
{
    // The lookup covers only the window's direct children; a child of that name that is not a
    // ThemeDeclaration yields null.
    auto* d = dynamic_cast<ThemeDeclaration*>(
        window->findChild<QObject*>(QLatin1String(ThemeDeclaration::Name), Qt::FindDirectChildrenOnly));
    if (!d && create)
        d = new ThemeDeclaration(const_cast<Form*>(window));
    return d;
}

void paint(Form* window, const Themed& t, qint64 colour)
{
    // findChild() searches all descendants, so controls inside frames are found. When none
    // matches, w is null, every cast below fails, and the warning follows.
    QWidget* w = window->findChild<QWidget*>(t.name);
    bool painted = false;
    switch (t.part) {
    case ThemePart::Back:
        if (auto* p = qobject_cast<PictureBox*>(w)) {
            p->setBackColor(colour);
            painted = true;
        } else if (auto* l = qobject_cast<Label*>(w)) {
            l->setBackColor(colour);
            painted = true;
        }
        break;
    case ThemePart::Fore:
        if (auto* l = qobject_cast<Label*>(w)) {
            l->setForeColor(colour);
            painted = true;
        }
        break;
    // Button goes through setThemeColor(), which sets both the back and second colour of the
    // button.
    case ThemePart::Button:
        if (auto* b = qobject_cast<XPButton*>(w)) {
            b->setThemeColor(colour);
            painted = true;
        }
        break;
    }
    // Reached for a missing name or a widget of another kind; the remaining controls are still
    // painted.
    if (!painted)
        qWarning("theme: %s has no control %s of the declared kind", qPrintable(window->objectName()),
                 qPrintable(t.name));
}

} // namespace

void declareThemed(Form* window, std::initializer_list<Themed> controls)
{
    // Appends, so repeated calls add up in order, and a control declared twice is painted twice.
    declarationOf(window, true)->controls.append(QList<Themed>(controls));
}

void onTheme(Form* window, std::function<void(qint64)> painter)
{
    declarationOf(window, true)->painters.push_back(std::move(painter));
}

QList<Themed> themedControls(const Form* window)
{
    const ThemeDeclaration* d = declarationOf(window, false);
    // Returns a copy, or an empty list without creating the child when nothing was declared.
    return d ? d->controls : QList<Themed>();
}

void paintTheme(Form* window, qint64 storedColor)
{
    const ThemeDeclaration* d = declarationOf(window, false);
    if (!d)
        return;
    for (const Themed& t : d->controls)
        paint(window, t, storedColor);
    for (const auto& painter : d->painters)
        painter(storedColor);
}

void paintThemedWindows(qint64 storedColor)
{
    // A window that is not loaded is skipped here.
    for (Form* window : allForms())
        if (window->isLoaded() && declarationOf(window, false))
            paintTheme(window, storedColor);
}

} // namespace plat::forms
