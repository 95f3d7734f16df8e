// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "gui/accessible_factory.h"
#include "gui/window_placement.h"
#include "texts/texts.h"

namespace gui {
namespace {

// Makes fixed-size windows, plain labels and buttons, and modal warnings, and recolours widgets
// through their palettes. SetUpWindow marks a window with this dynamic property; when Qt asks for
// the window's accessible interface, FrameFactory finds the mark and answers with the window role.
// The two colour helpers edit different palette roles of the widget's current palette, so they can
// be called in either order.
const char kFrameProperty[] = "dosologiaFrame";

// Qt gives a plain top-level widget the role of a filler; screen readers
// announce a window by the frame role and its title.
QAccessibleInterface* FrameFactory(const QString& /*key*/, QObject* object) {
  auto* window = qobject_cast<QWidget*>(object);
  // Unmarked or embedded widgets get null, which leaves them to Qt's other ways of finding an
  // interface.
  if (window && window->isWindow() && window->property(kFrameProperty).toBool()) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void UseLayoutStyle() { QApplication::setStyle(QStringLiteral("Fusion")); }

void SetUpWindow(QWidget* window, const char* name, const QString& title, Rectangle client_geometry,
                 const QColor& background) {
  InstallAccessibleFactory<&FrameFactory>();
  window->setObjectName(QString::fromLatin1(name));
  window->setProperty(kFrameProperty, true);  // before the title, which may create the interface
  window->setWindowTitle(title);
  SetBackground(window, background);
  const QRect geometry(client_geometry.left, client_geometry.top, client_geometry.width,
                       client_geometry.height);
  window->setFixedSize(geometry.size());
  PlaceWindow(window, geometry);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, const QFont& font,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(font);
  // A horizontal flag is enough from the caller: Qt::AlignLeft becomes AlignLeft | AlignTop, in
  // place of QLabel's vertical centring.
  label->setAlignment(alignment | Qt::AlignTop);
  label->setWordWrap(true);
  // Otherwise QLabel guesses the format and renders text that looks like HTML as markup.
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

// Labels draw with WindowText, buttons with ButtonText and line edits with Text, so one call
// serves these three kinds.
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
  // A label does not fill its own background by default, so the colour alone would not show.
  widget->setAutoFillBackground(true);
}

void ShowWarning(QWidget* parent, const QString& title, const QString& text, bool selectable) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
  if (selectable) box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.addButton(QString::fromUtf8(texts::warning::kOk), QMessageBox::AcceptRole);
  // Blocks in a nested event loop, so timers and other events still run meanwhile.
  box.exec();
}

}  // namespace gui
