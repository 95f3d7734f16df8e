// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

#include "dose/medicine.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ScreenReaderAnnouncer;
}

namespace gui {

class DoseAnnouncement;
class PictureBox;
class PictureButton;

// The calculator: the parent types the weight, clicks a medicine and reads
// one dose and the wait before the next.
class CalculatorWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CalculatorWindow(platform::ScreenReaderAnnouncer& announcer);

  // Gives the weight box the keyboard focus, as on entering the calculator.
  void PutCursorInWeightBox();

  PictureBox* doctor_picture() const { return doctor_picture_; }
  QLabel* caution() const { return caution_; }
  QLineEdit* weight_box() const { return weight_box_; }
  PictureButton* medicine_button(dose::Medicine medicine) const;
  QLabel* dose_label() const { return dose_label_; }
  QLabel* dose_unit() const { return dose_unit_; }
  QLabel* dose_heading() const { return dose_heading_; }
  QLabel* interval_message() const { return interval_message_; }
  QPushButton* home_button() const { return home_button_; }
  QPushButton* clear_button() const { return clear_button_; }
  QPushButton* exit_button() const { return exit_button_; }

 signals:
  // "Aρχική" was clicked.
  void WelcomeRequested();
  // "Έξοδος" was clicked.
  void EndRequested();

 private:
  // The constructor's parts: the controls, in the layout's order, then what joins them.
  void MakeDoctorAndInstructions();
  void MakeMedicineButtons();
  void MakeWeightEntry();
  void MakeDoseDisplay();    // the dose, its unit and heading, and the wait's message
  void MakeWindowButtons();  // "Aρχική", "Ξανά", "Έξοδος"
  // The dose is read as one with its heading and unit, and spoken when new.
  void PresentDoseToScreenReaders(platform::ScreenReaderAnnouncer& announcer);
  // What each button's click does.
  void ConnectButtons();

  // Computes the dose from the weight box and shows it with its message.
  void ShowDose(dose::Medicine medicine);
  // Shows a dose in the dose label, in a font small enough to show it whole.
  void ShowDoseText(const QString& text);
  // Empties the weight, the dose and the message; the cursor goes to the weight.
  void Clear();

  PictureBox* doctor_picture_;
  QLabel* caution_;        // the program does not replace the doctor
  QLabel* instructions_;   // what to do
  QLabel* weight_hint_;    // how to type the weight
  QLineEdit* weight_box_;  // the weight in kilograms
  QLabel* dose_label_;
  QLabel* dose_unit_;          // "c c"
  QLabel* dose_heading_;       // "Δόση φαρμάκου"
  QLabel* interval_message_;   // the wait before the next dose
  QPushButton* home_button_;   // "Aρχική"
  QPushButton* clear_button_;  // "Ξανά"
  QPushButton* exit_button_;   // "Έξοδος"
  // Indexed by dose::Medicine.
  std::array<PictureButton*, dose::kAllMedicines.size()> medicine_buttons_{};
  DoseAnnouncement* announcement_;  // speaks each new dose to screen readers
};

}  // namespace gui
