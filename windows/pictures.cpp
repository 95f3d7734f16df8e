// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pictures.h"

#include <QGuiApplication>

namespace windows {

QPixmap LoadPicture(const QString& path) {
  // The highest ratio of all screens: a window may move to the sharpest one.
  if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    QPixmap sharp(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
    if (!sharp.isNull()) {
      sharp.setDevicePixelRatio(2.0);
      return sharp;
    }
  }
  return QPixmap(path);
}

}  // namespace windows
