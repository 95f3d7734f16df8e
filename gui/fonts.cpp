// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

#include "platform/font_names.h"

namespace gui {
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

QStringList FamiliesFor(Face face) {
  // DejaVu comes with every fontconfig install and covers Greek: the last
  // resort, so that no text ever falls back to missing-glyph boxes. Its
  // condensed face comes first because the regular one is too wide for the
  // layout's boxes ("παιδιά" would wrap out of the welcome title).
  switch (face) {
    case Face::SegoePrint:
      return {QStringLiteral("Segoe Print"), QStringLiteral("Comfortaa"),
              QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
    case Face::SegoeScript:
      return {QStringLiteral("Segoe Script"), QStringLiteral("Z003"), QStringLiteral("DejaVu Sans Condensed"),
              QStringLiteral("DejaVu Sans")};
    case Face::Cambria:
      return {QStringLiteral("Cambria"), QStringLiteral("C059"), QStringLiteral("DejaVu Serif Condensed"),
              QStringLiteral("DejaVu Serif")};
    case Face::TrebuchetMS:
      return {QStringLiteral("Trebuchet MS"), QStringLiteral("Open Sans"),
              QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
  }
  return {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
}

QStringList FamiliesToAskFor(const QStringList& families) {
  // Given several families, Qt asks fontconfig for substitutes of each one it
  // cannot find, and for fallbacks of the one it uses, several milliseconds
  // apiece before the first paint. Skipping the families that are not
  // installed under any name and asking for the first one Qt lists gives the
  // same font without that search.
  QStringList listed;
  for (const QString& name : QFontDatabase::families()) {
    listed.append(name.section(QStringLiteral(" ["), 0, 0));  // a family from two foundries is "Z003 [urw]"
  }
  for (qsizetype i = 0; i < families.size(); ++i) {
    if (listed.contains(families[i], Qt::CaseInsensitive)) return {families[i]};
    // Installed under a second name ("DejaVu Sans Condensed"): Qt's own
    // matching decides, as it always did.
    if (platform::FamilyInstalledUnderAnyName(families[i].toStdString())) return families.mid(i);
  }
  return families;
}

QFont LayoutFont(Face face, qreal points, bool bold) {
  // Installed fonts do not change while the program runs: each face is
  // looked up once, not once per control.
  static QHash<Face, QStringList> asked_for;
  auto families = asked_for.constFind(face);
  if (families == asked_for.constEnd())
    families = asked_for.insert(face, FamiliesToAskFor(FamiliesFor(face)));
  QFont font;
  font.setFamilies(*families);
  font.setPointSizeF(points);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QFont FontToFit(const QFont& font, const QString& text, int box_width, int visible_width) {
  QFont fitted = font;
  for (qreal points = font.pointSizeF(); points >= kSmallest; points -= kStep) {
    fitted.setPointSizeF(points);
    if (Fits(fitted, text, box_width, visible_width)) return fitted;
  }
  return fitted;
}

}  // namespace gui
