// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/picture_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace windows {

// Draws the picture unscaled from the top left inside a sunken frame, cut off at the frame's inner
// edge, with a focus rectangle on top while the box has the keyboard focus.
PictureBox::PictureBox(const QPixmap& picture, QWidget* parent) : QFrame(parent), picture_(picture) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the border
  QPainter painter(this);
  const QRect inside = contentsRect();
  painter.setClipRect(inside);
  painter.drawPixmap(inside.topLeft(), picture_);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Two pixels in on each side: an inside 100 wide gives a rectangle 96 wide.
    focus.rect = inside.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace windows
