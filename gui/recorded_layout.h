// SPDX-License-Identifier: GPL-3.0-or-later
// What the layout records about the windows that programs outside the GUI
// also need: the tests, the start-up benchmark and the end-to-end scripts
// (through CMake, which reads this file) take them from here. Plain C++, so
// that a program without Qt can include it.
#pragma once

#include <string_view>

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

// The controls that end-to-end tests and the benchmark click or read, in
// their window's client area.
inline constexpr Rectangle kEnterButtonGeometry{384, 432, 169, 41};  // welcome: "Είσοδος"
inline constexpr Rectangle kCreditsButtonGeometry{656, 520, 233, 49};  // welcome: "Συντελεστές εφαρμογής"
inline constexpr Rectangle kDeponButtonGeometry{336, 224, 97, 209};  // calculator: "DEPON"
inline constexpr Rectangle kWeightBoxGeometry{528, 136, 177, 57};    // calculator: the weight
inline constexpr Rectangle kDoseLabelGeometry{544, 504, 137, 33};    // calculator: the dose
inline constexpr Rectangle kDoseUnitGeometry{672, 504, 73, 25};      // calculator: "c c"
inline constexpr Rectangle kHomeButtonGeometry{904, 480, 145, 49};   // calculator: "Aρχική"
inline constexpr Rectangle kExitButtonGeometry{920, 552, 113, 49};   // calculator: "Έξοδος"
inline constexpr Rectangle kSiteButtonGeometry{432, 416, 289, 57};   // credits: the site's address

// The order in which Tab visits the calculator's controls, by objectName.
inline constexpr std::string_view kCalculatorTabOrder[] = {"Picture1", "Command1", "Text1",    "Command2",
                                                           "Command3", "Command4", "Command5", "Command6",
                                                           "Command7", "Command8", "Command9"};

// The objectName of the calculator's dose label, by which tools find it.
inline constexpr char kDoseLabelName[] = "Label4";

}  // namespace gui
