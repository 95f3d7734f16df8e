// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>

class QWidget;

namespace gui {

// Keeps a click meant for one window out of a window that has just opened
// under the pointer. It arms itself for every window that shows, and is
// armed for a window brought to the front. Once armed for a window, a mouse press on it that began
// before the window was shown, or within the platform's double-click
// interval of it, is swallowed together with the rest of that gesture. Time
// is read from the input events' own timestamps, the clock the platform uses
// to tell a double-click. Keys and assistive technologies do not go through
// mouse presses, so they are never held back.
class ClickThroughGuard : public QObject {
  Q_OBJECT

 public:
  // Watches every input event of the application while it lives.
  ClickThroughGuard();
  ~ClickThroughGuard() override;

  // `window` has just been shown or brought to the front by the input event
  // being handled now.
  void Arm(const QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Guarded {
    quint64 shown_at;
    bool swallowing = false;  // a press was swallowed; so are its moves and release
  };

  QHash<const QWidget*, Guarded> guarded_;
  quint64 last_input_at_ = 0;
  bool seen_input_ = false;
};

}  // namespace gui
