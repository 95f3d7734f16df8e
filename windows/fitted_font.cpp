// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fitted_font.h"

#include <QFontMetricsF>
#include <algorithm>

namespace windows {
namespace {

// Room for the soft edge that antialiasing draws beside a glyph's ink.
constexpr qreal kEdge = 1.0;
constexpr qreal kStep = 0.25;
constexpr qreal kSmallest = 4.0;

bool Fits(const QFont& font, const QString& text, int box_width, int visible_width) {
  const QFontMetricsF metrics(font);
  const qreal advance = metrics.horizontalAdvance(text);
  // The ink may stand out of the advance on either side.
  const QRectF ink = metrics.boundingRect(text);
  const qreal origin = (box_width - advance) / 2;
  return origin + std::min<qreal>(0, ink.left()) >= kEdge &&
         origin + std::max(advance, ink.right()) <= visible_width - kEdge;
}

}  // namespace

QFont FontToFit(const QFont& font, const QString& text, int box_width, int visible_width) {
  QFont fitted = font;
  for (qreal points = font.pointSizeF(); points >= kSmallest; points -= kStep) {
    fitted.setPointSizeF(points);
    if (Fits(fitted, text, box_width, visible_width)) return fitted;
  }
  return fitted;
}

}  // namespace windows
