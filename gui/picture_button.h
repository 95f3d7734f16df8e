// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace gui {

// A push button that shows a picture centred in it and its caption centred
// along its bottom edge. A picture wider than the button is clipped at the
// button's sides. The caption is also the button's accessible name.
class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  PictureButton(const QString& caption, const QPixmap& picture, QWidget* parent = nullptr);

  const QPixmap& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

}  // namespace gui
