// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QScreen;
class QWidget;

namespace windows {

// The font families of the layout. Each asks first for the named family, so
// a system that has it uses it, then for a stand-in from Debian's fonts that
// covers Greek in the same spirit.
enum class Face { SegoePrint, SegoeScript, Cambria, TrebuchetMS };

QStringList FamiliesFor(Face face);
// The first of `families` installed here, or all of them if none is.
QStringList FamiliesToAskFor(const QStringList& families);
QFont LayoutFont(Face face, qreal points, bool bold);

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

// Gives a top-level window its title and fixed client size and places its
// client area at the recorded screen position, moved inside the screen
// where the screen is too small for it.
void SetUpWindow(QWidget* window, const QString& title, QRect client_geometry, const QColor& background);

// The part of `screen` a window's client area may take: room is left for a
// title bar and frame, which are not known before the window shows.
QRect AvailableClientArea(const QScreen& screen);

// `placed` moved inside `available` where it sticks out; one too large for it
// keeps its top-left corner inside.
QRect PlacedInside(QRect placed, const QRect& available);

}  // namespace windows
