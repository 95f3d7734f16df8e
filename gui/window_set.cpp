// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_set.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/welcome_window.h"

namespace gui {
namespace {

// Calls `prepare` on `set` once, after the first paint of `window` has been
// handed to the screen: nothing that waits may slow that paint.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget* window, WindowSet* set, void (WindowSet::*prepare)())
      : QObject(window), set_(set), prepare_(prepare) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued: the paint is flushed before the event loop comes back.
      QTimer::singleShot(0, set_, prepare_);
      deleteLater();
    }
    return false;
  }

 private:
  WindowSet* set_;
  void (WindowSet::*prepare_)();
};

}  // namespace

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

void WindowSet::CreateCalculator() {
  calculator_ = std::make_unique<CalculatorWindow>(announcer_);
  connect(calculator_.get(), &CalculatorWindow::WelcomeRequested, this, &WindowSet::ShowWelcome);
  connect(calculator_.get(), &CalculatorWindow::EndRequested, this, &WindowSet::EndProgram);
}

void WindowSet::PrepareCalculator() {
  if (calculator_) return;  // entered before it could be prepared
  CreateCalculator();
  // Drawn into a pixmap, never on screen: the window stays hidden, without a
  // native window, so neither the desktop nor a screen reader sees it yet.
  (void)calculator_->grab();
}

void WindowSet::Start() {
  if (!welcome_) CreateWelcome();
  if (!calculator_) new AfterFirstPaint(welcome_.get(), this, &WindowSet::PrepareCalculator);
  welcome_->show();
}

void WindowSet::ShowCalculator() {
  if (!calculator_) CreateCalculator();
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
