// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace gui {

// Gives every control of the window that takes the keyboard focus a frame
// 2 px wide, black on light faces and white on dark ones, drawn whenever the
// control has the focus. The platform style draws a faint one, and only
// after the user has pressed Tab, so a keyboard user could not see where
// the focus was when a window opened or after a click.
void ShowFocusClearly(QWidget* window);

}  // namespace gui
