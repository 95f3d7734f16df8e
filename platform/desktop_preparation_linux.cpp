// SPDX-License-Identifier: GPL-3.0-or-later
#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <chrono>
#include <thread>

#include "platform/desktop_preparation.h"
#include "platform/session_bus.h"

namespace platform {

// Reads the font configuration and probes the session bus on a second thread while the caller goes
// on. Finish joins that thread before it reads bus_answers, so no lock is needed.
struct DesktopPreparation::Work {
  QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  bool bus_answers = true;
  std::thread thread;
};

DesktopPreparation::DesktopPreparation() : work_(std::make_unique<Work>()) {
  work_->thread = std::thread([work = work_.get()] {
    FcInit();
    if (!work->bus.isEmpty()) {
      work->bus_answers = BusAnswers(work->bus.toStdString(), std::chrono::milliseconds(500));
    }
  });
}

DesktopPreparation::~DesktopPreparation() {
  // Covers a run that never reached Finish: destroying a thread still joinable would terminate the
  // program.
  if (work_->thread.joinable()) work_->thread.join();
}

void DesktopPreparation::Finish() {
  if (work_->thread.joinable()) work_->thread.join();
  // An address of an unknown kind fails at once; nothing else uses the bus.
  if (!work_->bus_answers) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace platform
