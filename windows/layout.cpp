// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/layout.h"

#include <fontconfig/fontconfig.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace windows {
namespace {

const char kFrameProperty[] = "dosologiaFrame";

// Qt gives a plain top-level widget the role of a filler; screen readers
// announce a window by the frame role and its title.
QAccessibleInterface* FrameFactory(const QString& /*key*/, QObject* object) {
  auto* window = qobject_cast<QWidget*>(object);
  if (window && window->isWindow() && window->property(kFrameProperty).toBool()) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  return nullptr;
}

// Whether any installed font carries the family name, first or not.
bool KnownToFontconfig(const QString& family) {
  const QByteArray name = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
  const bool known = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(properties);
  FcPatternDestroy(pattern);
  return known;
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
    if (KnownToFontconfig(families[i])) return families.mid(i);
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

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, const QFont& font,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(font);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry,
                        const QFont& font) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setFont(font);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SetUpWindow(QWidget* window, const QString& title, QRect client_geometry, const QColor& background) {
  static const bool installed = (QAccessible::installFactory(&FrameFactory), true);
  (void)installed;
  window->setProperty(kFrameProperty, true);  // before the title, which may create the interface
  window->setWindowTitle(title);
  SetBackground(window, background);
  window->setFixedSize(client_geometry.size());

  QRect placed = client_geometry;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    placed = PlacedInside(placed, AvailableClientArea(*screen));
  }
  window->setGeometry(placed);
}

QRect AvailableClientArea(const QScreen& screen) {
  return screen.availableGeometry() - QMargins(8, 32, 8, 8);
}

QRect PlacedInside(QRect placed, const QRect& available) {
  placed.moveRight(std::min(placed.right(), available.right()));
  placed.moveBottom(std::min(placed.bottom(), available.bottom()));
  placed.moveLeft(std::max(placed.left(), available.left()));
  placed.moveTop(std::max(placed.top(), available.top()));
  return placed;
}

}  // namespace windows
