// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

namespace gui {

// Installs `factory` for the rest of the run the first time it is called
// with it; later calls do nothing. Each widget that gives screen readers an
// interface of its own calls this from its constructor.
template <QAccessible::InterfaceFactory factory>
void InstallAccessibleFactory() {
  static const bool installed = (QAccessible::installFactory(factory), true);
  (void)installed;
}

}  // namespace gui
