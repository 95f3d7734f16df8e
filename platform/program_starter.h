// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUrl>

namespace platform {

// Starts other programs on the user's behalf; tests put a recorder in its
// place.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;

  // Opens a web address in the system's browser, without waiting for it.
  virtual void OpenWebAddress(const QUrl& address) = 0;
};

// The system's own way, never through a shell:
//   Windows: "explorer" with the address as its one argument, asking for a
//   minimized window with the focus.
//   Linux: the desktop's URL opener.
class SystemProgramStarter final : public ProgramStarter {
 public:
  void OpenWebAddress(const QUrl& address) override;
};

// Records the addresses it is asked to open and opens nothing: for tests,
// and for drawing the windows without starting a browser.
class RecordingProgramStarter final : public ProgramStarter {
 public:
  void OpenWebAddress(const QUrl& address) override { opened.append(address); }

  QList<QUrl> opened;  // every address asked for, in order
};

}  // namespace platform
