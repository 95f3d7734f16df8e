// SPDX-License-Identifier: GPL-3.0-or-later
// A window that opens under the pointer: the rest of the click that opened
// it activates nothing there, while a later click, the keyboard and
// assistive technologies still do. Mouse events go in through the platform
// layer with their own timestamps, so the toolkit tells double-clicks
// exactly as it does for a real mouse.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"

using gui::WindowSet;

namespace {

int DoubleClickInterval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// Presses and releases the left button over `target` at `global` on the
// screen, at the given time; the release follows 30 ms later.
void ClickAt(QWidget* target, QPointF global, int pressed_at) {
  QWindow* window = target->window()->windowHandle();
  const QPointF local = target->mapTo(target->window(), QPointF(target->rect().center()));
  qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                      Qt::NoModifier, pressed_at);
  qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                      Qt::NoModifier, pressed_at + 30);
}

QPointF CentreOnScreen(QWidget* widget) { return widget->mapToGlobal(QPointF(widget->rect().center())); }

enum class Opens { Credits, Calculator };
enum class Then { Mouse, Key, Accessibility };

}  // namespace

class ClickThroughTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void activationAfterTheWindowOpens_data();
  void activationAfterTheWindowOpens();
  void swallowedPressLeavesTheButtonUp();
  void overflowWarningIgnoresTheSecondClick();

 private:
  test_support::RecordingProgramStarter* starter_ = nullptr;
  test_support::RecordingAnnouncer announcer_;
  WindowSet* set_ = nullptr;
  int clock_ = 0;
};

void ClickThroughTest::init() {
  starter_ = new test_support::RecordingProgramStarter;
  set_ = new WindowSet(*starter_, announcer_);
  set_->Start();
  QVERIFY(QTest::qWaitForWindowExposed(set_->welcome()));
  clock_ += 100'000;  // every test starts well clear of the one before
}

void ClickThroughTest::cleanup() {
  delete set_;
  delete starter_;
}

void ClickThroughTest::activationAfterTheWindowOpens_data() {
  QTest::addColumn<Opens>("opens");
  QTest::addColumn<Then>("then");
  QTest::addColumn<int>("after");  // ms from the opening click's release to the next press
  QTest::addColumn<bool>("activates");

  const int interval = DoubleClickInterval();
  // clang-format off
  QTest::newRow("credits: second click of a double-click")     << Opens::Credits    << Then::Mouse         << 150            << false;
  QTest::newRow("credits: press just inside the interval")     << Opens::Credits    << Then::Mouse         << interval - 1   << false;
  QTest::newRow("credits: press that began before showing")    << Opens::Credits    << Then::Mouse         << -20            << false;
  QTest::newRow("credits: deliberate click after interval")    << Opens::Credits    << Then::Mouse         << interval       << true;
  QTest::newRow("credits: space at once")                      << Opens::Credits    << Then::Key           << 0              << true;
  QTest::newRow("credits: assistive press at once")            << Opens::Credits    << Then::Accessibility << 0              << true;
  QTest::newRow("calculator: second click of a double-click")  << Opens::Calculator << Then::Mouse         << 150            << false;
  QTest::newRow("calculator: deliberate click after interval") << Opens::Calculator << Then::Mouse         << interval + 200 << true;
  QTest::newRow("calculator: space at once")                   << Opens::Calculator << Then::Key           << 0              << true;
  QTest::newRow("calculator: assistive press at once")         << Opens::Calculator << Then::Accessibility << 0              << true;
  // clang-format on
}

void ClickThroughTest::activationAfterTheWindowOpens() {
  QFETCH(Opens, opens);
  QFETCH(Then, then);
  QFETCH(int, after);
  QFETCH(bool, activates);

  // The opening click; the next press lands at the same point on the
  // screen, as it does when the new window's button lies under the pointer.
  QPushButton* opener =
      opens == Opens::Credits ? set_->welcome()->credits_button() : set_->welcome()->enter_button();
  const QPointF pointer = CentreOnScreen(opener);
  ClickAt(opener, pointer, clock_);
  const int released_at = clock_ + 30;

  QPushButton* target = nullptr;
  if (opens == Opens::Credits) {
    QVERIFY(set_->credits() && set_->credits()->isVisible());
    target = set_->credits()->site_button();
  } else {
    QVERIFY(set_->calculator() && set_->calculator()->isVisible());
    set_->calculator()->weight_box()->setText(QStringLiteral("10"));
    target = set_->calculator()->medicine_button(dose::Medicine::Depon);  // DEPON
  }
  QVERIFY(QTest::qWaitForWindowExposed(target->window()));

  switch (then) {
    case Then::Mouse:
      ClickAt(target, pointer, released_at + after);
      break;
    case Then::Key:
      target->setFocus(Qt::TabFocusReason);
      QTest::keyClick(target, Qt::Key_Space);
      break;
    case Then::Accessibility: {
      QAccessibleInterface* button = QAccessible::queryAccessibleInterface(target);
      QAccessibleActionInterface* actions = button ? button->actionInterface() : nullptr;
      QVERIFY(actions);
      actions->doAction(QAccessibleActionInterface::pressAction());
      break;
    }
  }

  // An assistive press animates the click and lands a moment later.
  if (opens == Opens::Credits) {
    QTRY_COMPARE(starter_->opened.size(), activates ? 1 : 0);
  } else {
    QTRY_COMPARE(set_->calculator()->dose_label()->text().isEmpty(), !activates);
  }
  QVERIFY(!target->isDown());
}

void ClickThroughTest::swallowedPressLeavesTheButtonUp() {
  // A double-click whose second press is held: its release and moves are
  // swallowed with it, and the next deliberate click works as usual.
  QPushButton* opener = set_->welcome()->credits_button();
  const QPointF pointer = CentreOnScreen(opener);
  ClickAt(opener, pointer, clock_);
  QPushButton* site = set_->credits()->site_button();
  QVERIFY(QTest::qWaitForWindowExposed(site->window()));

  QWindow* window = site->window()->windowHandle();
  const QPointF local = site->mapTo(site->window(), QPointF(site->rect().center()));
  qt_handleMouseEvent(window, local, pointer, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                      Qt::NoModifier, clock_ + 100);
  QVERIFY(!site->isDown());
  // Held until long after the interval, then let go over the button.
  qt_handleMouseEvent(window, local + QPointF(3, 0), pointer, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove,
                      Qt::NoModifier, clock_ + 2'000);
  qt_handleMouseEvent(window, local, pointer, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                      Qt::NoModifier, clock_ + 2'100);
  QVERIFY(!site->isDown());
  QCOMPARE(starter_->opened.size(), 0);

  ClickAt(site, pointer, clock_ + 3'000);
  QCOMPARE(starter_->opened.size(), 1);
}

void ClickThroughTest::overflowWarningIgnoresTheSecondClick() {
  // A double-click on a medicine with a weight too large: the warning opens
  // with the first click, under the pointer, and must not be dismissed
  // unread by the second.
  set_->ShowCalculator();
  gui::CalculatorWindow* calculator = set_->calculator();
  QVERIFY(QTest::qWaitForWindowExposed(calculator));
  calculator->weight_box()->setText(QStringLiteral("1e39"));
  QPushButton* depon = calculator->medicine_button(dose::Medicine::Depon);
  const int released_at = clock_ + 30;

  bool found = false;
  bool open_after_second_click = false;
  bool closed_by_later_click = false;
  // Runs inside the warning's own event loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->buttons().isEmpty()) return;
    found = true;
    QAbstractButton* ok = box->buttons().constFirst();
    ClickAt(ok, CentreOnScreen(ok), released_at + 150);
    open_after_second_click = box->isVisible();
    ClickAt(ok, CentreOnScreen(ok), released_at + DoubleClickInterval() + 200);
    closed_by_later_click = !box->isVisible();
  });
  ClickAt(depon, CentreOnScreen(depon), clock_);

  QVERIFY2(found, "no overflow warning opened");
  QVERIFY2(open_after_second_click, "the second click of the double-click dismissed the warning");
  QVERIFY2(closed_by_later_click, "a deliberate click did not dismiss the warning");
  QVERIFY(calculator->dose_label()->text().isEmpty());
}

QTEST_MAIN(ClickThroughTest)
#include "click_through_test.moc"
