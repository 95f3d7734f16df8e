// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace gui {

// The font families of the layout. Each asks first for the named family, so
// a system that has it uses it, then for a stand-in from Debian's fonts that
// covers Greek in the same spirit, then for DejaVu. Each window gives each of
// its controls a face and a size where it makes the control.
enum class Face { SegoePrint, SegoeScript, Cambria, TrebuchetMS };

// The families `face` asks for, in order of preference.
QStringList FamiliesFor(Face face);
// The first of `families` installed here, or all of them if none is.
QStringList FamiliesToAskFor(const QStringList& families);
// A font of the layout: `face` at `points`, bold or regular.
QFont LayoutFont(Face face, qreal points, bool bold);

// `font`, made just small enough that `text`, centred in a box `box_width`
// pixels wide, lies whole within the box's first `visible_width` pixels; a
// text that already does keeps `font` unchanged. Shrinks in quarter points.
QFont FontToFit(const QFont& font, const QString& text, int box_width, int visible_width);

}  // namespace gui
