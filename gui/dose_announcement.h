// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace platform {
class ScreenReaderAnnouncer;
}

namespace gui {

// An invisible notification for screen readers: the calculator shows it with
// the dose it has just written, so that the dose is spoken at once without
// moving the keyboard focus. Screen readers ignore name changes on labels,
// but speak a notification each time it is shown. Where the system's
// accessibility bridge does not pass that on (Windows), the announcer says
// the same sentence.
class DoseAnnouncement : public QWidget {
  Q_OBJECT

 public:
  DoseAnnouncement(QWidget* parent, platform::ScreenReaderAnnouncer& announcer);

  // Shows the notification again with this text, so it is spoken even when
  // the text is the same as last time.
  void Announce(const QString& text);
  // Hides the notification and empties it: nothing stale remains to be read.
  void Withdraw();

 private:
  platform::ScreenReaderAnnouncer& announcer_;
};

}  // namespace gui
