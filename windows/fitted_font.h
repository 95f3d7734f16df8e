// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace windows {

// `font`, made just small enough that `text`, centred in a box `box_width`
// pixels wide, lies whole within the box's first `visible_width` pixels; a
// text that already does keeps `font` unchanged. Shrinks in quarter points.
QFont FontToFit(const QFont& font, const QString& text, int box_width, int visible_width);

}  // namespace windows
