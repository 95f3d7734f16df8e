// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <span>

#include "gui/recorded_layout.h"

class QLabel;
class QWidget;

namespace gui {

// A rectangle of the recorded layout, as Qt takes it.
inline QRect ToQRect(Rectangle r) { return {r.left, r.top, r.width, r.height}; }

// Draws every control in the style the layout was made in, the same on every
// system: a native style may ignore the layout's face colours, as Windows'
// own does. Called once, before any window is made.
void UseLayoutStyle();

// Gives a top-level window of the layout its objectName, title, background
// and fixed client size, places it at its recorded position (the geometries
// are in gui/layout.json; placing them on a screen is window_placement.h's)
// and presents it to screen readers as a frame named by its title.
void SetUpWindow(QWidget* window, const LayoutWindow& layout, const QString& title, const QColor& background);

// Gives a control its objectName and its rectangle in the layout.
void PlaceControl(QWidget* control, const LayoutControl& layout);

// A label of the layout: static text, wrapped at word boundaries, clipped at
// its edges, aligned to the top. Transparent unless given a background.
QLabel* MakeLabel(QWidget* parent, const LayoutControl& layout, const QString& text, const QFont& font,
                  Qt::Alignment alignment);

// A push button of the layout; never a default button, so Enter in the
// window activates nothing.
QPushButton* MakeButton(QWidget* parent, const LayoutControl& layout, const QString& text, const QFont& font);

// The order in which Tab visits the controls of `window`, by objectName.
void SetTabOrder(QWidget* window, std::span<const char* const> order);

// Shows a Greek warning over `parent` and waits until the parent closes it
// with its one button, "Εντάξει". With `selectable`, the text can be selected
// and copied (an address to open by hand).
void ShowWarning(QWidget* parent, const QString& title, const QString& text, bool selectable = false);

// Emits `signal` of `window` at each click of `button`. The button itself
// receives the click: Qt tells screen readers that a button controls any
// other widget its click is connected to, and these buttons only ask for
// another window.
template <typename Window>
void RelayClicks(QPushButton* button, Window* window, void (Window::*signal)()) {
  QObject::connect(button, &QPushButton::clicked, button, [window, signal] { emit(window->*signal)(); });
}

void SetTextColour(QWidget* widget, const QColor& colour);
void SetBackground(QWidget* widget, const QColor& colour);

}  // namespace gui
