// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace windows {

// Keeps a window of the layout usable on a screen too small for it, as on a
// laptop scaled to 175 %: when the window and its frame do not fit the
// screen's available area, its controls move, unchanged and in the same
// order, onto a page inside a scroll area, and the window shrinks to fit.
// The keyboard focus scrolls each control into view. A window that fits is
// left exactly as it is.
void FitToScreen(QWidget* window);

// Scrolls the window's page, if it has one, so that the control is in view.
void ScrollIntoView(QWidget* control);

}  // namespace windows
