// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <string_view>

namespace gui {

// The pictures come from assets/: each is drawn as an SVG there, rendered to
// JPEG at 1x and 2x (assets/render-pictures.sh), and the 1x JPEGs and the
// icon are decoded into the program while building (assets/picture_pixels.cpp).

// The picture `name` ("pouring", "icon") at its own size, as decoded when the
// program was built: an image over the program's read-only data, so nothing
// is decoded or copied. A null image if there is no such picture.
QImage BuiltInPicture(std::string_view name);

// The picture `name` for drawing on this program's screens, for example
// "depon". Where a screen is scaled up, it is the drawing rendered at twice
// the size instead (depon@2x.jpg from the resources), with a device pixel
// ratio of 2, so the picture keeps its size and stays sharp.
QPixmap LoadPicture(std::string_view name);

}  // namespace gui
