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

// Builds the whole window in its constructor: first the window itself, then its picture, labels
// and buttons at fixed pixel positions, and last the steps that need those controls to exist. The
// window opens nothing itself; clicks leave as signals, which WindowSet connects to its slots.
WelcomeWindow::WelcomeWindow() {
  SetUpWindow(this, "Form1", QString::fromUtf8(texts::welcome::kTitle), kWelcomeWindowGeometry,
              QColor(0xE0E0E0));

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setGeometry(344, 16, 245, 206);
  picture_->setPixmap(LoadPicture("pouring"));
  // A pixmap smaller than the label stays in the top left corner; QLabel would otherwise centre it
  // vertically.
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->setAccessibleName(QString::fromUtf8(texts::welcome::picture::kName));
  picture_->setAccessibleDescription(QString::fromUtf8(texts::welcome::picture::kDescription));

  // The labels are transparent: the window's grey shows through.
  title_ = MakeLabel(this, "Label1", QString::fromUtf8(texts::welcome::kHeading), {304, 256, 329, 33},
                     LayoutFont(Face::TrebuchetMS, 14.25, true), Qt::AlignHCenter);

  greeting_ = MakeLabel(this, "Label2", QString::fromUtf8(texts::welcome::kGreeting), {240, 304, 481, 97},
                        LayoutFont(Face::SegoeScript, 14.25, true), Qt::AlignHCenter);
  SetTextColour(greeting_, QColor(0xC000C0));

  enter_button_ = MakeButton(this, "Command1", QString::fromUtf8(texts::welcome::kEnter),
                             ToQRect(kEnterButtonGeometry), LayoutFont(Face::Cambria, 14.25, true));

  notice_ = MakeLabel(this, "Label3", QString::fromUtf8(texts::welcome::kNotice), {24, 528, 593, 33},
                      LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(notice_, QColor(0xFF8000));

  credits_button_ = MakeButton(this, "Command9", QString::fromUtf8(texts::welcome::kCreditsButton),
                               ToQRect(kCreditsButtonGeometry), LayoutFont(Face::SegoeScript, 12, true));

  // Set before FitToScreen, which reads the focus chain and restores it if it moves the controls.
  setTabOrder(enter_button_, credits_button_);

  ShowFocusClearly(this);

  RelayClicks(enter_button_, this, &WelcomeWindow::CalculatorRequested);
  RelayClicks(credits_button_, this, &WelcomeWindow::CreditsRequested);
  // Last, because it moves only controls that already exist onto the scroll page. With the assumed
  // frame, 899 x 580 needs 915 x 620 of available screen.
  FitToScreen(this);
}

}  // namespace gui
