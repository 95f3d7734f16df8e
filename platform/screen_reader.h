// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWindow;

namespace platform {

// Says a sentence to the user's screen reader at once, without moving the
// keyboard focus: how the calculator speaks each new dose. Tests put a
// recorder in its place.
class ScreenReaderAnnouncer {
 public:
  virtual ~ScreenReaderAnnouncer() = default;

  // `window` is the top-level window the sentence comes from.
  virtual void Announce(QWindow* window, const QString& sentence) = 0;
};

// The system's own way:
//   Windows: a UI Automation notification from the window (Windows 10 1709
//   and later; nothing on older ones), which Narrator and NVDA speak. Qt
//   6.4's UI Automation bridge passes on no change of the calculator's
//   notification widget.
//   Linux: nothing more: Qt's AT-SPI bridge already speaks that widget.
class SystemScreenReaderAnnouncer final : public ScreenReaderAnnouncer {
 public:
  void Announce(QWindow* window, const QString& sentence) override;
};

}  // namespace platform
