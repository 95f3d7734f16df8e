// SPDX-License-Identifier: GPL-3.0-or-later
// What the layout records about the windows that programs outside the GUI
// also need: the tests, the start-up benchmark and the end-to-end scripts
// (through CMake, which reads this file) take them from here. Plain C++, so
// that a program without Qt can include it.
#pragma once

namespace gui {

// A rectangle in pixels at 96 dpi.
struct Rectangle {
  int left;
  int top;
  int width;
  int height;
};

// Each window's client area: where on the screen it is first placed, and its size.
inline constexpr Rectangle kWelcomeWindowGeometry{273, 108, 899, 580};
inline constexpr Rectangle kCalculatorWindowGeometry{167, 69, 1062, 622};
inline constexpr Rectangle kCreditsWindowGeometry{499, 212, 746, 486};

// The objectName of the calculator's dose label, by which tools find it.
inline constexpr char kDoseLabelName[] = "Label4";

}  // namespace gui
