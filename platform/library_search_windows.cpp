// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "platform/library_search.h"

namespace platform {

void RestrictLibrarySearch() {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // For loads that name no search flags: the current folder is never searched.
  SetDllDirectoryW(L"");
}

}  // namespace platform
