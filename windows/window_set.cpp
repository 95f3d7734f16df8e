// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/window_set.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

namespace windows {

WindowSet::WindowSet(ProgramStarter& starter) : starter_(starter) {}

WindowSet::~WindowSet() = default;

void WindowSet::BringToFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
  // The window may now stand under the pointer that asked for it.
  guard_.Arm(window);
}

void WindowSet::Start() {
  if (!form1_) form1_ = std::make_unique<Form1>(*this);
  // Once the welcome window is painted, the calculator is prepared in the
  // idle moments before anyone can click "Είσοδος".
  form1_->installEventFilter(this);
  form1_->show();
}

bool WindowSet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form1_.get() && event->type() == QEvent::Paint) {
    form1_->removeEventFilter(this);
    preparation_ = Form2::PreparationSteps();
    std::reverse(preparation_.begin(), preparation_.end());
    // Queued behind the rest of this paint and its flush to the screen.
    QTimer::singleShot(0, this, &WindowSet::PrepareNextStep);
  }
  return false;
}

void WindowSet::PrepareNextStep() {
  if (form2_ || preparation_.empty()) {  // too late to help, or done
    preparation_.clear();
    return;
  }
  preparation_.back()();
  preparation_.pop_back();
  QTimer::singleShot(0, this, &WindowSet::PrepareNextStep);
}

void WindowSet::ShowCalculator() {
  if (!form2_) form2_ = std::make_unique<Form2>(*this);
  BringToFront(form2_.get());  // shown before the welcome window hides
  if (form1_) form1_->hide();
  form2_->Text1->setFocus(Qt::OtherFocusReason);
}

void WindowSet::ShowWelcome() {
  if (!form1_) form1_ = std::make_unique<Form1>(*this);
  BringToFront(form1_.get());
  if (form2_) form2_->hide();
}

void WindowSet::ShowCredits() {
  if (!form3_) form3_ = std::make_unique<Form3>(starter_);
  BringToFront(form3_.get());
}

void WindowSet::EndProgram() {
  for (QWidget* window : std::initializer_list<QWidget*>{form1_.get(), form2_.get(), form3_.get()}) {
    if (window) window->hide();
  }
  QCoreApplication::exit(0);
}

}  // namespace windows
