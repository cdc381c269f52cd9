/*
 * Finds a free place for a pop-up on the desktop and moves it there. popupPlace tries the centre
 * and the eight neighbours around it, each one pop-up size plus a gap apart, and otherwise falls
 * back to a diagonal step. placeBesideOthers collects the visible, loaded forms with the same
 * object name and passes their rectangles in as the taken places.
 */
#include "app/common/popups.h"

#include "platform/forms/form.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"

#include <algorithm>

namespace common {

QPoint popupPlace(const QRect& area, const QSize& size, const QList<QRect>& taken)
{
    constexpr int Gap = 6;
    constexpr int Step = 30; // about the caption strip's height
    const auto inside = [&](QPoint p) {
        // The upper bound never drops below the left edge, so clamp always gets lo <= hi. With an
        // area from 0 to 1023 and a width of 1200, the bound is max(0, -176) = 0, so x becomes 0.
        p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        return p;
    };
    const QPoint centre(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    const QPoint ring[] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const QPoint& r : ring) {
        const QRect place(centre + QPoint(r.x() * (size.width() + Gap), r.y() * (size.height() + Gap)), size);
        // Neighbours that stick out of the area are skipped, but the centre is tried even when it
        // does not fit.
        if (!area.contains(place) && r != QPoint(0, 0))
            continue;
        if (std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& t) { return t.intersects(place); }))
            return inside(place.topLeft());
    }
    const int n = int(taken.size());
    // With 3 pop-ups open, the place is 90 px left of and 90 px below the centre, then clamped
    // into the area.
    return inside(centre + QPoint(-Step * n, Step * n));
}

void placeBesideOthers(plat::forms::Form* popup)
{
    QList<QRect> taken;
    for (const plat::forms::Form* f : plat::forms::instances(popup->objectName()))
        if (f != popup && f->isVisible() && !f->isUnloaded())
            taken << f->geometry();
    popup->move(popupPlace(plat::forms::desktopArea(), popup->size(), taken));
}

} // namespace common
