// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

#include "windows/click_through_guard.h"

class QWidget;

namespace windows {

class Form1;
class Form2;
class Form3;
class ProgramStarter;

// Owns the program's three windows for the whole run and switches between
// them. The calculator and the credits window are created on first use and
// only hidden afterwards, so what they show survives switching.
class WindowSet : public QObject {
  Q_OBJECT

 public:
  explicit WindowSet(ProgramStarter& starter);
  ~WindowSet() override;

  // Creates and shows the welcome window.
  void Start();

  Form1* welcome() const { return form1_.get(); }
  Form2* calculator() const { return form2_.get(); }  // null until first entered
  Form3* credits() const { return form3_.get(); }     // null until first opened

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

  ProgramStarter& starter_;
  ClickThroughGuard guard_;  // outlives the windows it watches
  std::unique_ptr<Form1> form1_;
  std::unique_ptr<Form2> form2_;
  std::unique_ptr<Form3> form3_;
};

}  // namespace windows
