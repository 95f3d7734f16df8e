// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/library_search.h"

namespace platform {

void RestrictLibrarySearch() {}

}  // namespace platform
