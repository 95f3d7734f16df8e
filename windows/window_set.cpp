// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/window_set.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

namespace windows {

// Creates each window when first asked for, then reuses it by showing and hiding. Every switch
// goes through BringToFront, which also arms the click guard; Start shows the welcome window
// without it.
WindowSet::WindowSet(ProgramStarter& starter) : starter_(starter) {}

// Defined here, where the form classes are complete, as unique_ptr needs to delete them.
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
  form1_->show();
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
  // The list type is spelled out because the three pointers differ in type; a window not yet
  // created is null and skipped.
  for (QWidget* window : std::initializer_list<QWidget*>{form1_.get(), form2_.get(), form3_.get()}) {
    if (window) window->hide();
  }
  QCoreApplication::exit(0);
}

}  // namespace windows
