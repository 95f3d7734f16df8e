// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/click_through_guard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace gui {
namespace {

// A press stamped this long before the window was shown comes from another
// clock (or a wrapped one), not from a hand still on the button.
constexpr qint64 kUnrelatedClock = 60'000;

bool IsMouseButtonEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease;
}

}  // namespace

ClickThroughGuard::ClickThroughGuard() { QCoreApplication::instance()->installEventFilter(this); }

ClickThroughGuard::~ClickThroughGuard() = default;

void ClickThroughGuard::Arm(const QWidget* window) {
  // Shown outside any input (at start, or by an assistive technology): there
  // is no click to continue.
  if (!seen_input_) return;
  guarded_.insert(window, Guarded{last_input_at_});
}

bool ClickThroughGuard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show || type == QEvent::Hide) {
    // A window that opens by itself during a click, such as a warning box,
    // may stand under the pointer just as a window brought to the front
    // does. A hidden window is forgotten, as it may be deleted.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget && widget->isWindow()) {
      if (type == QEvent::Show) {
        Arm(widget);
      } else {
        guarded_.remove(widget);
      }
    }
    return false;
  }
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  if (!key && !IsMouseButtonEvent(type) && type != QEvent::MouseMove) return false;

  const auto* input = static_cast<QInputEvent*>(event);
  last_input_at_ = input->timestamp();
  seen_input_ = true;
  if (key || guarded_.isEmpty()) return false;

  // The same event passes here once for the platform window and once for
  // the widget under the pointer; only the widget's delivery is judged.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (!widget) return false;
  const auto found = guarded_.find(widget->window());
  if (found == guarded_.end()) return false;

  Guarded& guard = found.value();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    const qint64 since_shown = static_cast<qint64>(input->timestamp() - guard.shown_at);
    const qint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (since_shown >= interval || since_shown < -kUnrelatedClock) {
      guarded_.erase(found);  // a deliberate click: the window is the user's now
      return false;
    }
    guard.swallowing = true;
    return true;
  }
  if (!guard.swallowing) return false;
  if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
    guard.swallowing = false;
  }
  return true;
}

}  // namespace gui
