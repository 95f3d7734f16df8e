// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

#include "gui/click_through_guard.h"

class QWidget;

namespace platform {
class ProgramStarter;
class ScreenReaderAnnouncer;
}  // namespace platform

namespace gui {

class CalculatorWindow;
class CreditsWindow;
class WelcomeWindow;

// Owns the program's three windows for the whole run and switches between
// them when they ask. The credits window is created on first use, the
// calculator once the welcome window has been painted (or on first use, if
// that comes sooner); both are only hidden afterwards, so what they show
// survives switching.
class WindowSet : public QObject {
  Q_OBJECT

 public:
  WindowSet(platform::ProgramStarter& starter, platform::ScreenReaderAnnouncer& announcer);
  ~WindowSet() override;

  // Creates and shows the welcome window. Once it has been painted, the
  // calculator is prepared hidden, so that entering it the first time costs
  // no more than entering it again.
  void Start();

  WelcomeWindow* welcome() const { return welcome_.get(); }
  CalculatorWindow* calculator() const { return calculator_.get(); }  // null until prepared or entered
  CreditsWindow* credits() const { return credits_.get(); }           // null until first opened

 public slots:
  // Shows the calculator, hides the welcome window, puts the cursor in the weight box.
  void ShowCalculator();
  // Shows the welcome window and hides the calculator.
  void ShowWelcome();
  // Shows the credits window beside the others and brings it to the front.
  void ShowCredits();
  // Closes every window and leaves the event loop at once.
  void EndProgram();

 private:
  // Brings `window` to the front; a click still under way does not reach it.
  void BringToFront(QWidget* window);
  void CreateWelcome();
  void CreateCalculator();
  // Creates the calculator hidden, unless it exists, and draws it once off
  // screen, so that its fonts and glyphs are ready for its first paint.
  void PrepareCalculator();

  platform::ProgramStarter& starter_;
  platform::ScreenReaderAnnouncer& announcer_;
  ClickThroughGuard guard_;  // outlives the windows it watches
  std::unique_ptr<WelcomeWindow> welcome_;
  std::unique_ptr<CalculatorWindow> calculator_;
  std::unique_ptr<CreditsWindow> credits_;
};

}  // namespace gui
