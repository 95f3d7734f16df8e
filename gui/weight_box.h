// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace gui {

// The calculator's weight box. The weight is read with a point, but the
// Greek keyboard layout puts a comma on the numeric keypad's decimal key (on
// Windows, and on Linux through xkb's kpdl(comma)), so "12,5" typed on the
// keypad would read as 12. That key types a point here; a comma from the
// main keyboard stays a comma, as the hint beside the box says.
class WeightBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit WeightBox(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace gui
