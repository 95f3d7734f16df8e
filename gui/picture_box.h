// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPixmap>

namespace gui {

// A bordered box that shows a picture from its top-left corner inside the
// border; what does not fit is clipped. It takes the keyboard focus in the
// tab order and shows a focus frame when it has it.
class PictureBox : public QFrame {
  Q_OBJECT

 public:
  PictureBox(const QPixmap& picture, QWidget* parent = nullptr);

  const QPixmap& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

}  // namespace gui
