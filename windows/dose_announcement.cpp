// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/dose_announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace windows {
namespace {

// Lets screen readers speak a text through a widget that draws nothing. The factory gives it the
// Notification role, and Announce shows it with the text as its accessible name until Withdraw
// hides it.
QAccessibleInterface* NotificationFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(DoseAnnouncement::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<DoseAnnouncement*>(object), QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

DoseAnnouncement::DoseAnnouncement(QWidget* parent) : QWidget(parent) {
  static const bool installed = (QAccessible::installFactory(&NotificationFactory), true);
  (void)installed;
  setObjectName(QStringLiteral("DoseAnnouncement"));
  // Draws nothing and lets every click through to what lies below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void DoseAnnouncement::Announce(const QString& text) {
  // show() does nothing on a widget already visible, so hiding first makes every announcement a
  // fresh appearance.
  hide();
  setAccessibleName(text);
  show();
}

void DoseAnnouncement::Withdraw() {
  hide();
  setAccessibleName(QString());
}

}  // namespace windows
