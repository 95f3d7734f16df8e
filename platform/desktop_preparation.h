// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace platform {

// What the first paint needs from the desktop besides the connection to the
// display, prepared beside that connection: construct it before the
// QApplication and call Finish() once the QApplication exists.
//   Linux: reads the font configuration, which takes about as long as
//   connecting to the display, and makes sure the session bus answers: Qt's
//   accessibility bridge would wait 25 s for one that does not, before
//   anything is painted. A bus that does not answer is replaced by none.
//   Windows: nothing to prepare.
class DesktopPreparation {
 public:
  DesktopPreparation();
  ~DesktopPreparation();
  DesktopPreparation(const DesktopPreparation&) = delete;
  DesktopPreparation& operator=(const DesktopPreparation&) = delete;

  // Waits for the preparation and applies what it found.
  void Finish();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace platform
