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

// Sets up windows and controls from layout records. SetUpWindow prepares the window, MakeLabel and
// MakeButton then create named children at their recorded rectangles, and SetTabOrder links those
// children by the same names, so it has to come after them. The property below ties two steps
// together: SetUpWindow marks a window with it, and FrameFactory gives a frame interface only to
// top-level widgets so marked.
const char kFrameProperty[] = "dosologiaFrame";

// Qt gives a plain top-level widget the role of a filler; screen readers
// announce a window by the frame role and its title.
QAccessibleInterface* FrameFactory(const QString& /*key*/, QObject* object) {
  auto* window = qobject_cast<QWidget*>(object);
  if (window && window->isWindow() && window->property(kFrameProperty).toBool()) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  // Null declines the object, so unmarked widgets such as message boxes keep the interface Qt
  // would otherwise give them.
  return nullptr;
}

}  // namespace

void UseLayoutStyle() { QApplication::setStyle(QStringLiteral("Fusion")); }

void SetUpWindow(QWidget* window, const LayoutWindow& layout, const QString& title,
                 const QColor& background) {
  InstallAccessibleFactory<&FrameFactory>();
  window->setObjectName(QString::fromLatin1(layout.name));
  window->setProperty(kFrameProperty, true);  // before the title, which may create the interface
  window->setWindowTitle(title);
  SetBackground(window, background);
  const QRect geometry = ToQRect(layout.geometry);
  window->setFixedSize(geometry.size());
  PlaceWindow(window, geometry);
}

void PlaceControl(QWidget* control, const LayoutControl& layout) {
  control->setObjectName(QString::fromLatin1(layout.name));
  control->setGeometry(ToQRect(layout.geometry));
}

QLabel* MakeLabel(QWidget* parent, const LayoutControl& layout, const QString& text, const QFont& font,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  PlaceControl(label, layout);
  label->setFont(font);
  // The vertical part is fixed here, so callers pass a horizontal flag only.
  label->setAlignment(alignment | Qt::AlignTop);
  label->setWordWrap(true);
  // Without this Qt guesses the format, and text that looks like markup would be rendered as such.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const LayoutControl& layout, const QString& text,
                        const QFont& font) {
  auto* button = new QPushButton(text, parent);
  PlaceControl(button, layout);
  button->setFont(font);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

void SetTabOrder(QWidget* window, std::span<const char* const> order) {
  const auto control = [window](const char* name) {
    auto* found = window->findChild<QWidget*>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "SetTabOrder", name);
    return found;
  };
  // Links neighbours pairwise: for A, B, C it sets A before B, then B before C. Starting at 1
  // means a list of none or one links nothing.
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(control(order[i - 1]), control(order[i]));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Labels draw with WindowText, buttons with ButtonText and input fields with Text; setting all
  // three lets one call serve any of them.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  // A child widget does not paint its Window colour by itself; without this a label would stay
  // transparent.
  widget->setAutoFillBackground(true);
}

void ShowWarning(QWidget* parent, const QString& title, const QString& text, bool selectable) {
  // Starts with no standard button, so the one added below, with its own caption, is the only one.
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
  if (selectable) box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.addButton(QString::fromUtf8(texts::warning::kOk), QMessageBox::AcceptRole);
  box.exec();
}

}  // namespace gui
