// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: the decimal separator a run expects, and
// stand-ins for the browser and the screen reader that record what they are
// asked.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include "dose/medicine.h"
#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "platform/screen_reader.h"

// Test tables name a medicine, never its button's caption or object name.
Q_DECLARE_METATYPE(dose::Medicine)

namespace test_support {

// The separator the dose label must use under this run's regional settings,
// as the test's EXPECTED_DECIMAL_SEPARATOR gives it; a point if unset.
inline QString ExpectedSeparator() {
  return qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR", QStringLiteral("."));
}

// `text`, written with a point, as the dose label writes it in this run.
inline QString Decimal(const char* text) {
  return QString::fromLatin1(text).replace(QLatin1Char('.'), ExpectedSeparator());
}

// Records the addresses it is asked to open and opens nothing.
class RecordingProgramStarter final : public platform::ProgramStarter {
 public:
  bool OpenWebAddress(const QUrl& address) override {
    opened.append(address);
    return starts;
  }

  QList<QUrl> opened;  // every address asked for, in order
  bool starts = true;  // false: behave as a system with no browser to start
};

// Records every sentence it is asked to say, and says nothing.
class RecordingAnnouncer final : public platform::ScreenReaderAnnouncer {
 public:
  void Announce(QWindow* /*window*/, const QString& sentence) override { said.append(sentence); }

  QStringList said;  // in order
};

// The three windows open at once, as a parent sees them after opening the
// credits and entering the calculator.
class ThreeWindows {
 public:
  ThreeWindows() : set(starter, announcer) {
    set.Start();
    set.ShowCredits();
    set.ShowCalculator();
  }

  QList<QWidget*> windows() const { return {set.welcome(), set.calculator(), set.credits()}; }

  RecordingProgramStarter starter;
  RecordingAnnouncer announcer;
  gui::WindowSet set;
};

}  // namespace test_support
