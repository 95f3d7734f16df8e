// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dose_announcement.h"

#include <QAccessibleWidget>

#include "gui/accessible_factory.h"
#include "platform/screen_reader.h"

namespace gui {
namespace {

// Speaks through accessibility with a widget that paints nothing: this factory gives it the
// notification role, Announce shows it afresh under a new name and hands the same text to the
// announcer, and Withdraw hides and empties it.
QAccessibleInterface* NotificationFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(DoseAnnouncement::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<DoseAnnouncement*>(object), QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

DoseAnnouncement::DoseAnnouncement(QWidget* parent, platform::ScreenReaderAnnouncer& announcer)
    : QWidget(parent), announcer_(announcer) {
  InstallAccessibleFactory<&NotificationFactory>();
  setObjectName(QStringLiteral("DoseAnnouncement"));
  // Draws nothing and lets every click through to what lies below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void DoseAnnouncement::Announce(const QString& text) {
  // Showing a visible widget does nothing, so it is hidden first; the name is set before show(),
  // ready when the notification appears.
  hide();
  setAccessibleName(text);
  show();
  announcer_.Announce(window()->windowHandle(), text);
}

void DoseAnnouncement::Withdraw() {
  hide();
  setAccessibleName(QString());
}

}  // namespace gui
