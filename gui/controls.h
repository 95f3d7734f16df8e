// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "gui/recorded_layout.h"

class QLabel;
class QPushButton;
class QWidget;

namespace gui {

// Gives a top-level window of the layout its title, background and fixed
// client size, places it at its recorded position (see window_placement.h)
// and presents it to screen readers as a frame named by its title.
void SetUpWindow(QWidget* window, const char* name, const QString& title, Rectangle client_geometry,
                 const QColor& background);

// A label of the layout: static text, wrapped at word boundaries, clipped at
// its edges, aligned to the top. Transparent unless given a background.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, const QFont& font,
                  Qt::Alignment alignment);

// A push button of the layout; never a default button, so Enter in the
// window activates nothing.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry,
                        const QFont& font);

void SetTextColour(QWidget* widget, const QColor& colour);
void SetBackground(QWidget* widget, const QColor& colour);

}  // namespace gui
