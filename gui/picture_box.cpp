// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/picture_box.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "gui/accessible_factory.h"

namespace gui {
namespace {

// An image to screen readers, described by the box's accessible description.
class PictureBoxAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast must come before the conversion to void*: the image interface is a second base, at
    // a different address from the object's start.
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString imageDescription() const override { return box()->accessibleDescription(); }
  // Size in layout pixels, not stored ones: a 400 x 200 pixmap with a device pixel ratio of 2
  // reports 200 x 100.
  QSize imageSize() const override { return box()->picture().deviceIndependentSize().toSize(); }
  QPoint imagePosition() const override { return box()->mapToGlobal(box()->contentsRect().topLeft()); }

 private:
  PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

QAccessibleInterface* PictureBoxFactory(const QString& key, QObject* object) {
  // The class name match is what makes the static_cast below valid.
  if (key == QLatin1String(PictureBox::staticMetaObject.className())) {
    return new PictureBoxAccessible(static_cast<PictureBox*>(object));
  }
  return nullptr;
}

}  // namespace

PictureBox::PictureBox(const QPixmap& picture, QWidget* parent) : QFrame(parent), picture_(picture) {
  InstallAccessibleFactory<&PictureBoxFactory>();
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Focus comes by Tab or click; ShowFocusClearly skips widgets whose policy is NoFocus.
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::paintEvent(QPaintEvent* event) {
  // The base class opens and closes its own painter, so this call must finish before the painter
  // below starts on the same widget.
  QFrame::paintEvent(event);  // the border
  QPainter painter(this);
  const QRect inside = contentsRect();
  painter.setClipRect(inside);
  // Between ratios (1.75) the 2x picture is scaled down smoothly; at 1x and 2x it is copied as is.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(inside.topLeft(), picture_);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Keeps the frame 2 px clear of the border: a 100 x 80 interior gives a 96 x 76 frame, drawn
    // last so the picture cannot cover it.
    focus.rect = inside.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace gui
