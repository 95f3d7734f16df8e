// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pictures.h"

#include <QGuiApplication>
#include <QString>
#include <span>

#include "assets/built_in_pictures.h"

namespace gui {

QImage BuiltInPicture(std::string_view name) {
  for (const assets::Picture& picture : std::span(assets::kPictures, assets::kPictureCount)) {
    if (name == picture.name) {
      // Read-only data: anything that would write to the image copies it first.
      return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                    qsizetype{picture.width} * 4,
                    picture.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
  }
  return {};
}

QPixmap LoadPicture(std::string_view name) {
  // The highest ratio of all screens: a window may move to the sharpest one.
  if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
    const QString resource = QStringLiteral(":/pictures/%1@2x.jpg")
                                 .arg(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
    QPixmap sharp(resource);
    if (!sharp.isNull()) {
      sharp.setDevicePixelRatio(2.0);
      return sharp;
    }
  }
  // On an opaque screen format the pixmap shares the image's pixels.
  return QPixmap::fromImage(BuiltInPicture(name));
}

}  // namespace gui
