// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/picture_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace gui {

PictureButton::PictureButton(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent), picture_(picture) {
  setAutoDefault(false);
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  // Everything inside the bevel, so a wide picture never covers the frame.
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  const QRect inside = rect().adjusted(frame, frame, -frame, -frame);
  QPoint shift;
  if (isDown()) {
    shift = {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)};
  }

  painter.save();
  painter.setClipRect(inside);
  // A flat face in the button colour, on which the pictures' own background
  // disappears; pressed, the style's sunken face shows instead.
  if (!isDown()) painter.fillRect(inside, palette().color(QPalette::Button));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);  // only scales between 1x and 2x
  const QSize size = picture_.deviceIndependentSize().toSize();
  painter.drawPixmap(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) + shift, picture_);
  painter.restore();

  painter.setFont(font());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(inside.translated(shift), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, text());

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = inside.adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Button);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace gui
