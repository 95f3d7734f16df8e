// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: the decimal separator a run expects,
// stand-ins for the browser and the screen reader that record what they are
// asked, and the part of a control the user can see.
#pragma once

#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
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

// The part of the control the user can see, in the control's coordinates:
// none of it scrolled away, under the frame or off the screen.
inline QRect Seen(QWidget* control) {
  QRect seen = control->rect();
  QPoint origin;  // of the control, in the coordinates of the widget reached
  QWidget* w = control;
  for (; w->parentWidget(); w = w->parentWidget()) {
    seen = seen.translated(w->pos()).intersected(w->parentWidget()->rect());
    origin += w->pos();
  }
  // The window itself, on the screen, with no part under the frame or off it.
  const QPoint client = w->geometry().topLeft();
  seen = seen.translated(client).intersected(QGuiApplication::primaryScreen()->availableGeometry());
  return seen.translated(-origin - client);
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
