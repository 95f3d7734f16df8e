// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace platform {

// Starts other programs on the user's behalf; tests put a recorder in its
// place (tests/gui/test_support.h).
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;

  // Opens a web address in the system's browser, without waiting for it.
  // False when no browser could be started.
  virtual bool OpenWebAddress(const QUrl& address) = 0;
};

// The system's own way, never through a shell:
//   Windows: explorer.exe from the Windows folder, by its full path, with the
//   address as its one argument, asking for a minimized window with the
//   focus. Found by name, it would first be looked for beside the program
//   and in the current folder, where anyone may have saved one.
//   Linux: the desktop's URL opener.
class SystemProgramStarter final : public ProgramStarter {
 public:
  bool OpenWebAddress(const QUrl& address) override;
};

}  // namespace platform
