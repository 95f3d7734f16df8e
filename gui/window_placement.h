// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace gui {

// Where windows stand on the screen, and how a window of the layout stays
// usable on a screen too small for it.

// The frame assumed around a window's client area until the window manager
// has drawn the real one: a title bar and thin borders.
inline constexpr QMargins kAssumedFrame{8, 32, 8, 8};

// The part of `screen` a window's client area may take inside `frame`.
QRect AvailableClientArea(const QScreen& screen, const QMargins& frame = kAssumedFrame);

// `placed` moved inside `available` where it sticks out; one too large for it
// keeps its top-left corner inside.
QRect PlacedInside(QRect placed, const QRect& available);

// Puts the window's client area at `client_geometry`, the layout's recorded
// position and size, moved inside the primary screen where it sticks out.
void PlaceWindow(QWidget* window, QRect client_geometry);

// Keeps a window of the layout usable on a screen too small for it, as on a
// laptop scaled to 175 %: when the window and its frame do not fit the
// screen's available area, its controls move, unchanged and in the same
// order, onto a page inside a scroll area, and the window shrinks to fit.
// The keyboard focus scrolls each control into view. A window that fits is
// left exactly as it is. Once the window manager has drawn the window's real
// frame, the window is fitted and placed again with that frame.
void FitToScreen(QWidget* window);

// Scrolls the window's page, if it has one, so that the control is in view.
void ScrollIntoView(QWidget* control);

}  // namespace gui
