// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "dose/medicine.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace windows {

class DoseAnnouncement;
class PictureBox;
class PictureButton;
class WindowSet;

// The calculator: the parent types the weight, clicks a medicine and reads
// one dose and the wait before the next.
class Form2 : public QWidget {
  Q_OBJECT

 public:
  explicit Form2(WindowSet& windows);

  PictureBox* Picture1;     // cartoon doctor
  QLabel* Label1;           // caution: the program does not replace the doctor
  QLabel* Label2;           // what to do
  PictureButton* Command1;  // DEPON
  QLabel* Label3;           // how to type the weight
  QLineEdit* Text1;         // the weight in kilograms
  QLabel* Label4;           // the dose
  QLabel* Label5;           // its unit
  QLabel* Label6;           // heading of the dose
  PictureButton* Command2;  // Panadol
  QLabel* Label7;           // the wait before the next dose
  QPushButton* Command3;    // back to the welcome window
  QPushButton* Command4;    // clear
  PictureButton* Command5;  // Augmentin
  PictureButton* Command6;  // Ponstan
  PictureButton* Command7;  // Algofren
  PictureButton* Command8;  // Atarax
  QPushButton* Command9;    // end the program

 private:
  // Computes the dose from the weight box and shows it with its message.
  void ShowDose(dose::Medicine medicine);
  // Shows a dose in Label4, in a font small enough to show it whole.
  void ShowDoseText(const QString& text);
  // Empties the weight, the dose and the message; the cursor goes to the weight.
  void Clear();

  DoseAnnouncement* announcement_;  // speaks each new dose to screen readers
};

}  // namespace windows
