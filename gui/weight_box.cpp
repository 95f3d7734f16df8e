// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/weight_box.h"

#include <QKeyEvent>

namespace gui {

// Turns the keypad's comma into a point by handing QLineEdit an altered copy of the key event;
// other keys pass through unchanged.
WeightBox::WeightBox(QWidget* parent) : QLineEdit(parent) {}

void WeightBox::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers().testFlag(Qt::KeypadModifier) && event->text() == QStringLiteral(",")) {
    QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), QStringLiteral("."),
                    event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&point);
    // Qt reads the original event, so the copy's verdict is carried back to it.
    event->setAccepted(point.isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace gui
