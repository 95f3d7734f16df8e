// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

namespace windows {

// Loads a picture from the program's resources by the path of its 1x file,
// for example ":/pictures/depon.jpg". Where a screen is scaled up, it loads
// the drawing rendered at twice the size instead (depon@2x.jpg), with a
// device pixel ratio of 2, so the picture keeps its size and stays sharp.
QPixmap LoadPicture(const QString& path);

}  // namespace windows
