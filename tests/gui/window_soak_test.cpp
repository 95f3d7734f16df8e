// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey over the three windows: random clicks on every control
// (single and quick double ones), random keys and typed or pasted weights,
// including overflows and huge values. After every action it checks what
// must always hold. SOAK_SEED picks the sequence, SOAK_ACTIONS its length;
// SOAK_SECONDS, if set, keeps going until that much time has passed.
// Mouse and key events carry their own timestamps from a simulated clock,
// so a run depends only on its seed.
#include <QtTest/qtestspontaneevent.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <random>
#include <string_view>

#include "dose/medicine.h"
#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/picture_button.h"
#include "gui/recorded_layout.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"
#include "texts/dose_words.h"

using gui::CalculatorWindow;
using gui::CreditsWindow;
using gui::WelcomeWindow;

namespace {

// The offscreen platform says at every raise() that it cannot.
QtMessageHandler previous_handler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Matched by prefix, so the name of the unsupported call at the end may differ. Other messages
  // reach the handler that was installed before, which initTestCase stores.
  if (message.startsWith(QLatin1String("This plugin does not support "))) return;
  previous_handler(type, context, message);
}

// An unset variable reads as an empty string, which does not parse, so it gives the fallback just
// as text like "12abc" does. A 0 that was set on purpose is kept.
quint64 EnvironmentNumber(const char* name, quint64 fallback) {
  bool ok = false;
  const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

// Accepts every message box as soon as it shows: the overflow warning runs
// its own event loop, and the monkey must go on.
class BoxCloser final : public QObject {
 public:
  int shown = 0;

 protected:
  // Installed on the application object, so it sees the events of the widgets before they do. It
  // returns false to let them through: the filter watches and counts but does not swallow the
  // Show.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        ++shown;
        // Queued, because the box is still in the middle of being shown here. The call runs on the
        // next turn of an event loop, which for a modal box is its own, and ends that loop.
        QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
      }
    }
    return false;
  }
};

// TypeWeight joins one to four of these, so "1e38" and "0" can meet as "1e380", and many mixtures
// are no number at all. PasteWeight takes a single one. The text holds Greek letters and is read
// as UTF-8.
const char* const kTypedPieces[] = {
    "0",
    "1",
    "2",
    "3",
    "5",
    "7",
    "9",
    "10",
    "12.5",
    "12,5",
    ".",
    ",",
    "-",
    "+",
    "e",
    "E",
    " ",
    "\t",
    "κιλά",
    "λ",
    "x",
    "kg",
    "1e39",
    "-1e39",
    "3.4028235e38",
    "3.4028236e38",
    "1e38",
    "-3e38",
    "1e-45",
    "340282356779733661637539395458142568448",
    "99999999999999999999999999999999999999999",
    "0.0000001",
};

}  // namespace

// Keeps a small model of the program beside the real windows. Clicks reach OnActivated through the
// buttons' own signal and update the expected dose, message and counters; after an action Broken
// compares these with what the windows show. The model follows activations and not inputs, so a
// click that a button ignores must change nothing.
class WindowSoakTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void soak();

 private:
  // One program run: a fresh window set, watched from its start.
  void StartRun();
  void EndRun();
  void Watch(QWidget* window);
  void WatchNewWindows();

  // Actions.
  void Click(bool twice);
  void PressKey();
  void TypeWeight();
  void PasteWeight();
  void CloseCredits();

  // Input with timestamps from the simulated clock.
  void MouseClickAt(QWidget* target, QPoint local_in_target, int pressed_at, int held_for);
  void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text);
  QWidget* KeyTarget();
  QList<QWidget*> VisibleWindows() const;
  QList<QWidget*> Controls(QWidget* window) const;

  // The expected state after a button's activation, and the checks.
  void OnActivated(QWidget* window, QAbstractButton* button);
  QString Broken() const;

  // The engine's output is fixed by the C++ standard, so a seed gives the same numbers with any
  // standard library. n must not be 0, since that would divide by zero; callers that pick from a
  // list need it non-empty.
  quint64 Below(quint64 n) { return rng_() % n; }

  std::mt19937_64 rng_;
  quint64 seed_ = 0;
  int now_ = 0;         // the simulated clock, in ms
  // Set before an event is sent, because OnActivated runs inside the delivery and reads it to
  // stamp a window that comes up.
  int event_time_ = 0;  // timestamp of the input being handled
  int interval_ = 400;
  QStringList recent_;  // the last actions, shown on failure

  test_support::RecordingProgramStarter starter_;
  test_support::RecordingAnnouncer announcer_;
  BoxCloser boxes_;
  // Owned here: made by StartRun, deleted by EndRun.
  gui::WindowSet* set_ = nullptr;
  // A QPointer turns null when its object is destroyed, which is how Broken notices a lost window
  // or control.
  QList<QPointer<QObject>> watched_;
  // Raw pointers, used to avoid watching a window twice and to walk the windows. Broken tests
  // watched_ before it follows them.
  QSet<QWidget*> watched_windows_;

  // What the windows must show, from the activations seen.
  QString dose_;
  QString message_;
  // Holds for one action: soak resets it before the next, since later typing may fill the weight
  // box again.
  bool expect_cleared_ = false;
  // This and boxes_expected_ run on across program runs, because starter_ and boxes_, which they
  // are compared with, also keep counting. StartRun must not reset one side alone.
  int site_activations_ = 0;
  int boxes_expected_ = 0;
  bool ended_ = false;
  QHash<QWidget*, int> shown_at_;    // when each window was last brought up
  QWidget* mouse_window_ = nullptr;  // the window a mouse action is pressing in
  int mouse_pressed_at_ = 0;
  QString broken_;  // a fault seen while an action ran

  // What the run covered, printed at the end.
  int activations_ = 0;
  int quick_second_clicks_ = 0;  // into a window that the first click brought up
  int runs_ = 0;
};

void WindowSoakTest::initTestCase() {
  previous_handler = qInstallMessageHandler(QuietHandler);
  qApp->installEventFilter(&boxes_);
  // The check in OnActivated and the gap in Click both use the platform's value, so the 400 above
  // is just a starting value.
  interval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Resets what belongs to one run: the watched objects, the times and the expected labels, which
// start empty. The totals and the simulated clock are left alone; soak sets the clock back itself.
// WatchNewWindows comes last because it needs the windows that Start made.
void WindowSoakTest::StartRun() {
  ++runs_;
  set_ = new gui::WindowSet(starter_, announcer_);
  set_->Start();
  watched_.clear();
  watched_windows_.clear();
  shown_at_.clear();
  dose_.clear();
  message_.clear();
  ended_ = false;
  WatchNewWindows();
}

// After this the raw pointers in watched_windows_ and shown_at_ must not be used until StartRun
// has cleared them.
void WindowSoakTest::EndRun() {
  delete set_;
  set_ = nullptr;
}

void WindowSoakTest::Watch(QWidget* window) {
  watched_windows_.insert(window);
  watched_.append(window);
  for (QWidget* child : window->findChildren<QWidget*>()) watched_.append(child);
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    // Slots run in the order they were connected, so OnActivated comes after handlers that were
    // connected before Watch. For the welcome window's buttons it counts on that: the window they
    // open should already exist when it looks.
    connect(button, &QAbstractButton::clicked, this, [this, window, button] { OnActivated(window, button); });
  }
}

// Windows may be created late, so this runs after Start, between the two clicks of a double click
// and after an action. The contains test matters: connecting a button twice would count one
// activation as two.
void WindowSoakTest::WatchNewWindows() {
  for (QWidget* window :
       std::initializer_list<QWidget*>{set_->welcome(), set_->calculator(), set_->credits()}) {
    if (window && !watched_windows_.contains(window)) Watch(window);
  }
}

void WindowSoakTest::OnActivated(QWidget* window, QAbstractButton* button) {
  ++activations_;
  const QString name = button->objectName();
  // Key activations skip this check, as mouse_window_ is set only while MouseClickAt delivers.
  // With an interval of 400 and a window brought up at 1000, a press at 1399 must not activate a
  // button, while one at 1400 may. The first welcome window has no entry in shown_at_, so it takes
  // clicks at once.
  if (mouse_window_ == window) {
    const auto shown = shown_at_.constFind(window);
    if (shown != shown_at_.constEnd() && mouse_pressed_at_ - *shown < interval_) {
      broken_ = QStringLiteral("%1 of %2 activated by a press %3 ms after the window came up")
                    .arg(name, window->objectName())
                    .arg(mouse_pressed_at_ - *shown);
    }
  }
  if (window == set_->welcome()) {
    if (name == QLatin1String(gui::kEnterButton.name) && set_->calculator())
      shown_at_[set_->calculator()] = event_time_;
    if (name == QLatin1String(gui::kCreditsButton.name) && set_->credits())
      shown_at_[set_->credits()] = event_time_;
    return;
  }
  // Any button of this window counts as the web button, and Broken expects one browser start for
  // each activation.
  if (window == set_->credits()) {
    ++site_activations_;
    return;
  }
  gui::CalculatorWindow* calculator = set_->calculator();
  if (name == QLatin1String(gui::kHomeButton.name)) {
    shown_at_[set_->welcome()] = event_time_;
  } else if (name == QLatin1String(gui::kClearButton.name)) {
    dose_.clear();
    message_.clear();
    expect_cleared_ = true;
  } else if (name == QLatin1String(gui::kExitButton.name)) {
    ended_ = true;
  } else {
    // A medicine: the rules applied to the weight box as it is now.
    const auto medicine =
        std::find_if(dose::kAllMedicines.begin(), dose::kAllMedicines.end(),
                     [&](dose::Medicine m) { return calculator->medicine_button(m) == button; });
    // Buttons are matched by pointer, so one that is neither named above nor tied to a medicine is
    // reported and does not pass unseen.
    if (medicine == dose::kAllMedicines.end()) {
      broken_ = name + QStringLiteral(" of the calculator is no known button");
      return;
    }
    // The dose is computed again from the text in the box, with the system's decimal separator,
    // and the result is what the label must show.
    const QByteArray weight = calculator->weight_box()->text().toUtf8();
    const QByteArray separator = QLocale::system().decimalPoint().toUtf8();
    try {
      const dose::DoseResult result =
          dose::ComputeDose(*medicine, weight.toStdString(), separator.toStdString());
      dose_ = QString::fromStdString(result.text);
      // A result without a message leaves message_ alone, so the label is expected to keep the
      // earlier text until a new message or Ξανά replaces it.
      if (result.message) {
        const std::string_view text = texts::IntervalMessageText(*result.message);
        message_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
      }
    } catch (const dose::DoseOverflowError&) {
      ++boxes_expected_;  // and both labels stay as they were
    }
  }
}

// Returns an empty string when all is well, or else the first fault found. The order counts:
// destroyed objects are looked for first, because the later checks follow plain pointers to the
// same windows.
QString WindowSoakTest::Broken() const {
  if (!broken_.isEmpty()) return broken_;
  for (const QPointer<QObject>& object : watched_) {
    if (!object) return QStringLiteral("a window or control was destroyed");
  }
  if (starter_.opened.size() != site_activations_) {
    return QStringLiteral("the browser was started %1 times for %2 activations of the web button")
        .arg(starter_.opened.size())
        .arg(site_activations_);
  }
  if (boxes_.shown != boxes_expected_) {
    return QStringLiteral("%1 overflow warnings shown, %2 expected").arg(boxes_.shown).arg(boxes_expected_);
  }
  // Once the program has ended, hidden windows are all that is asked; the labels are no longer
  // compared.
  if (ended_) {
    for (QWidget* window : watched_windows_) {
      if (window->isVisible()) return window->objectName() + QStringLiteral(" is still visible after Έξοδος");
    }
    return {};
  }
  gui::CalculatorWindow* calculator = set_->calculator();
  // Until the calculator has been created there are no labels to compare, and the welcome window
  // must be the visible one.
  if (!calculator) return set_->welcome()->isVisible() ? QString() : QStringLiteral("no window is visible");
  // Equal means both visible or both hidden, and exactly one of the two must show. The credits
  // window may be open beside either.
  if (calculator->isVisible() == set_->welcome()->isVisible()) {
    return QStringLiteral("welcome visible %1, calculator visible %2")
        .arg(set_->welcome()->isVisible())
        .arg(calculator->isVisible());
  }
  if (calculator->dose_label()->text() != dose_) {
    return QStringLiteral("the dose reads \"%1\", expected \"%2\"")
        .arg(calculator->dose_label()->text(), dose_);
  }
  if (calculator->interval_message()->text() != message_) {
    return QStringLiteral("the message reads \"%1\", expected \"%2\"")
        .arg(calculator->interval_message()->text(), message_);
  }
  if (expect_cleared_ && !calculator->weight_box()->text().isEmpty())
    return QStringLiteral("Ξανά left the weight");
  // Whole: centred in the 137-pixel label, its right end stays left of "c c".
  const qreal advance = QFontMetricsF(calculator->dose_label()->font()).horizontalAdvance(dose_);
  // Half of 137 plus half the text width is the right end of centred text. A width of 119 gives
  // 128 and passes; 120 gives 128.5 and fails.
  if ((137 + advance) / 2 > 128) return QStringLiteral("the dose \"%1\" runs under \"c c\"").arg(dose_);
  return {};
}

QList<QWidget*> WindowSoakTest::VisibleWindows() const {
  QList<QWidget*> visible;
  for (QWidget* window : watched_windows_) {
    if (window->isVisible()) visible.append(window);
  }
  // A QSet of pointers has no fixed order, and Click and KeyTarget pick by index, so without
  // sorting the same seed could choose another window.
  std::sort(visible.begin(), visible.end(), [](QWidget* a, QWidget* b) {
    return a->objectName() < b->objectName();
  });  // seed order, not pointers
  return visible;
}

// Takes direct children that have a name, so widgets nested deeper are not picked. Sorting keeps
// the choice independent of child order, which raise() can change. Hidden or disabled controls are
// not filtered out.
QList<QWidget*> WindowSoakTest::Controls(QWidget* window) const {
  QList<QWidget*> controls;
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->objectName().isEmpty()) controls.append(child);
  }
  std::sort(controls.begin(), controls.end(),
            [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
  return controls;
}

// Sends a press and a release through the window's native handle, so Qt itself finds the widget
// under the point. A press at 1000 held for 40 ms is released at 1040, and a window brought up by
// that release is stamped 1040.
void WindowSoakTest::MouseClickAt(QWidget* target, QPoint local_in_target, int pressed_at, int held_for) {
  QWidget* window = target->window();
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  const QPointF local = target->mapTo(window, QPointF(local_in_target));
  const QPointF global = window->mapToGlobal(local);
  mouse_window_ = window;
  mouse_pressed_at_ = pressed_at;
  event_time_ = pressed_at;
  qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                      Qt::NoModifier, pressed_at);
  event_time_ = pressed_at + held_for;
  // Asked again, because handlers of the press have run in between and the handle may be gone.
  if (window->windowHandle()) {
    qt_handleMouseEvent(window->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, event_time_);
  }
  // Cleared so that a later key activation is not measured against this press.
  mouse_window_ = nullptr;
}

void WindowSoakTest::Click(bool twice) {
  const QList<QWidget*> windows = VisibleWindows();
  if (windows.isEmpty()) return;
  QWidget* window = windows[static_cast<qsizetype>(Below(static_cast<quint64>(windows.size())))];
  const QList<QWidget*> controls = Controls(window);
  // Needs at least one named control in the window, and below a control of non-zero width and
  // height.
  QWidget* control = controls[static_cast<qsizetype>(Below(static_cast<quint64>(controls.size())))];
  // From 0 to width - 1 and height - 1, so the point stays inside the control's rectangle, corners
  // included.
  const QPoint point(static_cast<int>(Below(static_cast<quint64>(control->width()))),
                     static_cast<int>(Below(static_cast<quint64>(control->height()))));
  const int held = 5 + static_cast<int>(Below(150));
  recent_.append(QStringLiteral("t=%1 %2 %3.%4 at (%5,%6)")
                     .arg(now_)
                     .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"),
                          window->objectName(), control->objectName())
                     .arg(point.x())
                     .arg(point.y()));
  MouseClickAt(control, point, now_, held);
  // Moves the clock to the moment of release. The search below depends on it: a window brought up
  // by the release carries exactly this time.
  now_ += held;
  if (!twice || ended_) return;
  // Without this a window created by the first click would be missing from VisibleWindows, and its
  // buttons would not report to OnActivated.
  WatchNewWindows();
  // The second click lands on a window that this click brought up under the
  // pointer, or else on the same control again.
  QWidget* second = control;
  for (QWidget* shown : VisibleWindows()) {
    if (shown != window && shown_at_.value(shown, -1) == now_) {
      const QList<QWidget*> there = Controls(shown);
      second = there[static_cast<qsizetype>(Below(static_cast<quint64>(there.size())))];
      ++quick_second_clicks_;
    }
  }
  // The first click may have hidden the control without bringing up a window that took its place.
  if (!second->isVisible()) return;
  // Counted from the first release: 20 to 419 ms for an interval of 400. Most gaps are too short
  // to activate a button in a new window, but those of 400 and more may, so both sides of the
  // limit get tried.
  const int gap = 20 + static_cast<int>(Below(static_cast<quint64>(interval_)));
  recent_.append(QStringLiteral("  +%1 ms second click on %2.%3")
                     .arg(gap)
                     .arg(second->window()->objectName(), second->objectName()));
  MouseClickAt(second, second->rect().center(), now_ + gap, 30);
  now_ += gap + 30;
}

// Uses the window's own focus widget, which is remembered even while another window is active. The
// window itself takes the key when nothing in it has had focus. Null means no window is visible.
QWidget* WindowSoakTest::KeyTarget() {
  const QList<QWidget*> windows = VisibleWindows();
  if (windows.isEmpty()) return nullptr;
  QWidget* window = windows[static_cast<qsizetype>(Below(static_cast<quint64>(windows.size())))];
  return window->focusWidget() ? window->focusWidget() : window;
}

void WindowSoakTest::SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  event_time_ = now_;
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // Tested before the release too, since the press may have hidden the window. The clock does
    // not move here, so press and release share one timestamp.
    if (!target || !target->isVisible()) return;
    QKeyEvent event(type, key, modifiers, text);
    event.setTimestamp(static_cast<quint64>(now_));
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
  }
}

void WindowSoakTest::PressKey() {
  struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  };
  static const Key keys[] = {
      {Qt::Key_Tab, Qt::NoModifier, "\t"},      {Qt::Key_Backtab, Qt::ShiftModifier, ""},
      {Qt::Key_Space, Qt::NoModifier, " "},     {Qt::Key_Return, Qt::NoModifier, "\r"},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, {Qt::Key_5, Qt::NoModifier, "5"},
      {Qt::Key_0, Qt::NoModifier, "0"},         {Qt::Key_A, Qt::NoModifier, "a"},
      {Qt::Key_E, Qt::NoModifier, "e"},         {Qt::Key_Period, Qt::NoModifier, "."},
      {Qt::Key_Comma, Qt::NoModifier, ","},     {Qt::Key_Backspace, Qt::NoModifier, ""},
  };
  const Key& key = keys[Below(std::size(keys))];
  QWidget* target = KeyTarget();
  if (!target) return;
  recent_.append(
      QStringLiteral("t=%1 key %2 to %3.%4")
          .arg(now_)
          .arg(QKeySequence(QKeyCombination(key.modifiers, static_cast<Qt::Key>(key.key))).toString(),
               target->window()->objectName(), target->objectName()));
  SendKey(target, key.key, key.modifiers, QString::fromLatin1(key.text));
}

void WindowSoakTest::TypeWeight() {
  gui::CalculatorWindow* calculator = set_->calculator();
  // With no calculator on screen the action turns into a key press, so the turn is not wasted.
  if (!calculator || !calculator->isVisible()) return PressKey();
  QString typed;
  const quint64 pieces = 1 + Below(4);
  for (quint64 i = 0; i < pieces; ++i)
    typed += QString::fromUtf8(kTypedPieces[Below(std::size(kTypedPieces))]);
  const bool replace = Below(2) == 0;
  recent_.append(QStringLiteral("t=%1 type \"%2\"%3")
                     .arg(now_)
                     .arg(typed, replace ? QStringLiteral(" over the weight") : QString()));
  calculator->weight_box()->setFocus(Qt::MouseFocusReason);
  // Clears the box by keys, as a user would. Otherwise the new text goes in at the cursor, and
  // weights grow over several actions.
  if (replace) {
    SendKey(calculator->weight_box(), Qt::Key_A, Qt::ControlModifier, QString());
    SendKey(calculator->weight_box(), Qt::Key_Backspace, Qt::NoModifier, QString());
  }
  for (const QChar c : typed) {
    // A digit gets its real key code; for other characters the text alone says what to insert. A
    // tab piece therefore does not arrive as Key_Tab, which would move the focus.
    const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown;
    SendKey(calculator->weight_box(), key, Qt::NoModifier, QString(c));
  }
}

void WindowSoakTest::PasteWeight() {
  gui::CalculatorWindow* calculator = set_->calculator();
  if (!calculator || !calculator->isVisible()) return PressKey();
  // Long pastes: blanks, then a number or an overflow, past the old 32767 limit.
  const qsizetype blanks = static_cast<qsizetype>(Below(2) == 0 ? Below(100) : 30'000 + Below(10'000));
  const QString pasted =
      QString(blanks, QLatin1Char(' ')) + QString::fromUtf8(kTypedPieces[Below(std::size(kTypedPieces))]);
  recent_.append(
      QStringLiteral("t=%1 paste %2 blanks and \"%3\"").arg(now_).arg(blanks).arg(pasted.trimmed()));
  QApplication::clipboard()->setText(pasted);
  calculator->weight_box()->setFocus(Qt::MouseFocusReason);
  calculator->weight_box()->selectAll();
  SendKey(calculator->weight_box(), Qt::Key_V, Qt::ControlModifier, QString());
  // Compared with the blanks included, so a paste that was cut short or trimmed counts as a fault.
  // Broken reports it after the action.
  if (calculator->weight_box()->text() != pasted) broken_ = QStringLiteral("the paste was not kept whole");
}

void WindowSoakTest::CloseCredits() {
  if (!set_->credits() || !set_->credits()->isVisible()) return Click(false);
  recent_.append(QStringLiteral("t=%1 close the credits window").arg(now_));
  // Closing must only hide the window: if it were deleted, its entries in watched_ would turn null
  // and Broken would report it.
  set_->credits()->close();
}

void WindowSoakTest::soak() {
  seed_ = EnvironmentNumber("SOAK_SEED", std::random_device{}());
  const quint64 actions = EnvironmentNumber("SOAK_ACTIONS", 5000);
  const quint64 seconds = EnvironmentNumber("SOAK_SECONDS", 0);
  rng_.seed(seed_);
  qInfo("SOAK_SEED=%llu SOAK_ACTIONS=%llu SOAK_SECONDS=%llu", static_cast<unsigned long long>(seed_),
        static_cast<unsigned long long>(actions), static_cast<unsigned long long>(seconds));

  QElapsedTimer clock;
  clock.start();
  StartRun();
  quint64 done = 0;
  // A non-zero SOAK_SECONDS makes the action count irrelevant. It is measured in real time, so the
  // seed still fixes the sequence but not where it stops.
  for (; seconds ? clock.elapsed() < static_cast<qint64>(seconds * 1000) : done < actions; ++done) {
    // Trimmed before the action, which may add two lines, so a failure shows up to 14.
    if (recent_.size() > 12) recent_.remove(0, recent_.size() - 12);
    // Mostly deliberate pauses, sometimes a quick follow-up.
    now_ += Below(4) == 0 ? 1 + static_cast<int>(Below(300)) : 300 + static_cast<int>(Below(1200));
    expect_cleared_ = false;  // until this action's Ξανά, if any
    const quint64 roll = Below(100);
    // In percent: 40 clicks, 15 double clicks, 20 keys, 17 typed weights, 3 pastes and 5 closings
    // of the credits window, before any fallback to another action.
    if (roll < 40) {
      Click(false);
    } else if (roll < 55) {
      Click(true);
    } else if (roll < 75) {
      PressKey();
    } else if (roll < 92) {
      TypeWeight();
    } else if (roll < 95) {
      PasteWeight();
    } else {
      CloseCredits();
    }
    // Lets queued calls and posted events finish, so the checks see a settled state.
    QCoreApplication::processEvents();
    if (!ended_) WatchNewWindows();

    const QString broken = Broken();
    QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("SOAK_SEED=%1, action %2: %3\nlast actions:\n%4")
                                              .arg(seed_)
                                              .arg(done + 1)
                                              .arg(broken, recent_.join(QLatin1Char('\n')))));
    // Έξοδος ended this run, or the clock would soon overflow: start a new one.
    if (ended_ || now_ > 1'000'000'000) {
      // Έξοδος asked the event loop to end; let a loop start and end so
      // that the next run's loops (the overflow warning's) work again.
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
      QApplication::exec();
      EndRun();
      // Going back to 0 does no harm because StartRun clears shown_at_; an old time kept there
      // would make new presses look too early.
      now_ = 0;
      StartRun();
    }
  }
  // Ends the run still open. If the last action was Έξοδος, that is a fresh one without actions,
  // and runs_ counts it too.
  EndRun();
  qInfo(
      "SOAK_SEED=%llu: %llu actions in %lld s over %d runs; %d activations, %d overflow warnings, %d "
      "browser starts, %d second clicks into a window just brought up",
      static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(done),
      static_cast<long long>(clock.elapsed() / 1000), runs_, activations_, boxes_.shown,
      static_cast<int>(starter_.opened.size()), quick_second_clicks_);
}

QTEST_MAIN(WindowSoakTest)
#include "window_soak_test.moc"
