// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/welcome_window.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "gui/controls.h"
#include "gui/focus_frame.h"
#include "gui/fonts.h"
#include "gui/pictures.h"
#include "gui/recorded_layout.h"
#include "gui/window_placement.h"
#include "texts/texts.h"

namespace gui {

// Builds the welcome window completely in its constructor. The window itself is prepared first,
// then the picture, labels and buttons are made as its children, which Qt deletes with it. Tab
// order follows once every control has its name, and fitting to the screen comes last. A click
// opens nothing here: it leaves as CalculatorRequested or CreditsRequested, for whoever is
// connected to act on.
WelcomeWindow::WelcomeWindow() {
  SetUpWindow(this, kWelcomeWindow, QString::fromUtf8(texts::welcome::kTitle), QColor(0xE0E0E0));

  picture_ = new QLabel(this);
  PlaceControl(picture_, kWelcomePicture);
  picture_->setPixmap(LoadPicture("pouring"));
  // Replaces the label's default vertical centring, so a picture larger than the label loses its
  // right and bottom edges, not its top.
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A label showing a pixmap has no text to announce, so its name and description are given
  // explicitly.
  picture_->setAccessibleName(QString::fromUtf8(texts::welcome::picture::kName));
  picture_->setAccessibleDescription(QString::fromUtf8(texts::welcome::picture::kDescription));

  // The labels are transparent: the window's grey shows through.
  title_ = MakeLabel(this, kWelcomeHeading, QString::fromUtf8(texts::welcome::kHeading),
                     LayoutFont(Face::TrebuchetMS, kWelcomeHeading.points, true), Qt::AlignHCenter);

  greeting_ = MakeLabel(this, kGreeting, QString::fromUtf8(texts::welcome::kGreeting),
                        LayoutFont(Face::SegoeScript, kGreeting.points, true), Qt::AlignHCenter);
  // Read as 0xRRGGBB and opaque: red 192, green 0, blue 192.
  SetTextColour(greeting_, QColor(0xC000C0));

  enter_button_ = MakeButton(this, kEnterButton, QString::fromUtf8(texts::welcome::kEnter),
                             LayoutFont(Face::Cambria, kEnterButton.points, true));

  notice_ = MakeLabel(this, kNotice, QString::fromUtf8(texts::welcome::kNotice),
                      LayoutFont(Face::SegoePrint, kNotice.points, true), Qt::AlignHCenter);
  SetTextColour(notice_, QColor(0xFF8000));

  credits_button_ = MakeButton(this, kCreditsButton, QString::fromUtf8(texts::welcome::kCreditsButton),
                               LayoutFont(Face::SegoeScript, kCreditsButton.points, true));

  SetTabOrder(this, kWelcomeWindowTabOrder);

  ShowFocusClearly(this);

  RelayClicks(enter_button_, this, &WelcomeWindow::CalculatorRequested);
  RelayClicks(credits_button_, this, &WelcomeWindow::CreditsRequested);
  FitToScreen(this);
}

}  // namespace gui
