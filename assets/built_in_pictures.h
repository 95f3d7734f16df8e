// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace assets {

// A picture decoded when the program was built (assets/picture_pixels.cpp):
// rows of 32-bit pixels in Qt's layout, 0xAARRGGBB, alpha premultiplied.
struct Picture {
  const char* name;  // the asset's name without its extension: "pouring"
  int width;
  int height;
  bool alpha;  // whether the alpha byte counts; 0xff throughout if not
  const std::uint32_t* pixels;
};

// Defined in the source that picture-pixels writes at build time.
extern const Picture kPictures[];
extern const std::size_t kPictureCount;

}  // namespace assets
