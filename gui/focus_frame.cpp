// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace gui {
namespace {

// Draws a solid focus frame, this many pixels thick, on top of the application's style.
// ShowFocusClearly gives one shared proxy style to the focusable controls; the proxy replaces the
// usual focus rectangle and adds a frame to focused line edits and push buttons. The proxy takes
// the application style's name when it is first made, so UseLayoutStyle has to run before the
// first window is set up.
constexpr int kWidth = 2;

class FocusFrameStyle : public QProxyStyle {
 public:
  // Over the application's style: left to itself, a proxy would draw over
  // the desktop's, which on Windows ignores the layout's face colours.
  FocusFrameStyle() : QProxyStyle(QApplication::style()->name()) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_FrameFocusRect: {
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        // A caller that leaves backgroundColor unset, as PictureBox does, gets its ink chosen from
        // the palette's button colour.
        const QColor face = focus && focus->backgroundColor.isValid()
                                ? focus->backgroundColor
                                : option->palette.color(QPalette::Button);
        DrawFrame(painter, option->rect, face);
        return;
      }
      case PE_PanelLineEdit:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (option->state & State_HasFocus) {
          const int border = pixelMetric(PM_DefaultFrameWidth, option, widget);
          // Drawn after the panel and inside its border: with a border of 1, a 100 x 20 field gets
          // a 98 x 18 frame at (1, 1).
          DrawFrame(painter, option->rect.adjusted(border, border, -border, -border),
                    option->palette.color(QPalette::Base));
        }
        return;
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    // PictureButton draws only the bevel element, so it does not pass here and asks for its focus
    // rectangle itself.
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
      const int border = pixelMetric(PM_DefaultFrameWidth, option, widget) + 1;
      DrawFrame(painter, option->rect.adjusted(border, border, -border, -border),
                option->palette.color(QPalette::Button));
    }
  }

 private:
  static void DrawFrame(QPainter* painter, const QRect& rect, const QColor& face) {
    // Lightness runs from 0 to 255: a face of 0xFF8080 has about 191 and gets black ink, while
    // 0x000080 has 64 and gets white.
    const QColor ink = face.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen would outline each strip and make it thicker than kWidth.
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    const QRect r = rect.normalized();
    painter->drawRect(r.left(), r.top(), r.width(), kWidth);
    // QRect::bottom() is the last row inside: for top 0 and height 20 it is 19, so the strip
    // covers rows 18 and 19.
    painter->drawRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth);
    painter->drawRect(r.left(), r.top(), kWidth, r.height());
    painter->drawRect(r.right() - kWidth + 1, r.top(), kWidth, r.height());
    painter->restore();
  }
};

}  // namespace

void ShowFocusClearly(QWidget* window) {
  // One style for the whole run; widgets do not own the style they are given.
  static FocusFrameStyle* const style = new FocusFrameStyle;
  // Reaches only the descendants that exist now, so call it after the controls are made and their
  // focus policies set.
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->focusPolicy() != Qt::NoFocus) control->setStyle(style);
  }
}

}  // namespace gui
