// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program by the start-up benchmark to slow it on purpose
// by DOSOLOGIA_BENCH_DELAY_MS, once at start and once when the dose label
// is set, so the benchmark can show that it reports such a delay in full.
#include <dlfcn.h>

#include <QLabel>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "gui/recorded_layout.h"

namespace {

void Delay() {
  if (const char* milliseconds = std::getenv("DOSOLOGIA_BENCH_DELAY_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(milliseconds)));
}

[[gnu::constructor]] void DelayStart() { Delay(); }

}  // namespace

// Takes the place of Qt's own, which it then calls.
void QLabel::setText(const QString& text) {
  using SetText = void (*)(QLabel*, const QString&);
  static const auto real = reinterpret_cast<SetText>(dlsym(RTLD_NEXT, "_ZN6QLabel7setTextERK7QString"));
  if (objectName() == QLatin1String(gui::kDoseLabel.name) && !text.isEmpty()) Delay();
  real(this, text);
}
