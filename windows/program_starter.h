// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace windows {

// Starts other programs on the user's behalf; tests put a recorder in its
// place.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;

  // Opens a web address in the system's browser, without waiting for it.
  virtual void OpenWebAddress(const QUrl& address) = 0;
};

// On Windows, "explorer" with the address as its one argument, asking for
// a minimized window with the focus; elsewhere, the desktop's URL opener.
// Never through a shell.
class SystemProgramStarter final : public ProgramStarter {
 public:
  void OpenWebAddress(const QUrl& address) override;
};

}  // namespace windows
