// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_set.h"

#include <QCoreApplication>

#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/welcome_window.h"

namespace gui {

WindowSet::WindowSet(platform::ProgramStarter& starter, platform::ScreenReaderAnnouncer& announcer)
    : starter_(starter), announcer_(announcer) {}

WindowSet::~WindowSet() = default;

void WindowSet::BringToFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
  // The window may now stand under the pointer that asked for it.
  guard_.Arm(window);
}

void WindowSet::CreateWelcome() {
  welcome_ = std::make_unique<WelcomeWindow>();
  connect(welcome_.get(), &WelcomeWindow::CalculatorRequested, this, &WindowSet::ShowCalculator);
  connect(welcome_.get(), &WelcomeWindow::CreditsRequested, this, &WindowSet::ShowCredits);
}

void WindowSet::Start() {
  if (!welcome_) CreateWelcome();
  welcome_->show();
}

void WindowSet::ShowCalculator() {
  if (!calculator_) {
    calculator_ = std::make_unique<CalculatorWindow>(announcer_);
    connect(calculator_.get(), &CalculatorWindow::WelcomeRequested, this, &WindowSet::ShowWelcome);
    connect(calculator_.get(), &CalculatorWindow::EndRequested, this, &WindowSet::EndProgram);
  }
  BringToFront(calculator_.get());  // shown before the welcome window hides
  if (welcome_) welcome_->hide();
  calculator_->PutCursorInWeightBox();
}

void WindowSet::ShowWelcome() {
  if (!welcome_) CreateWelcome();
  BringToFront(welcome_.get());
  if (calculator_) calculator_->hide();
}

void WindowSet::ShowCredits() {
  if (!credits_) credits_ = std::make_unique<CreditsWindow>(starter_);
  BringToFront(credits_.get());
}

void WindowSet::EndProgram() {
  for (QWidget* window : std::initializer_list<QWidget*>{welcome_.get(), calculator_.get(), credits_.get()}) {
    if (window) window->hide();
  }
  QCoreApplication::exit(0);
}

}  // namespace gui
