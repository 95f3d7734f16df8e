// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Called first thing in main: from then on, libraries loaded by name come
// from the system's own folder.
//   Windows: a program saved in Downloads would otherwise load a DLL of a
//   system library's name that lies beside it or in the current folder.
//   Linux: nothing to do; the dynamic loader never looks there.
void RestrictLibrarySearch();

}  // namespace platform
