// SPDX-License-Identifier: GPL-3.0-or-later
// On a 1920 × 1080 screen scaled to 175 % (run on the offscreen screen of
// tests/support/offscreen/1920x1080-175%.json) every window, with room for its
// frame, fits the screen, and every control can be brought fully into view,
// by the keyboard too.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/picture_box.h"
#include "gui/picture_button.h"
#include "gui/recorded_layout.h"
#include "gui/welcome_window.h"
#include "gui/window_placement.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"

namespace {

// Controls of the layout: named Command, Label, Text, Picture or Image.
QList<QWidget*> Controls(QWidget* window) {
  static const QRegularExpression name(QStringLiteral("^(Command|Label|Text|Picture|Image)\\d$"));
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (name.match(w->objectName()).hasMatch()) controls.append(w);
  }
  return controls;
}

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void everyWindowFitsTheScreen();
  void everyControlComesIntoView();
  void tabShowsEachControlItReaches();
  void theDoseComesIntoViewAndExitWorks();

 private:
  QList<QWidget*> Windows() const { return windows_->windows(); }

  std::unique_ptr<test_support::ThreeWindows> windows_;
  gui::WindowSet* set_ = nullptr;
};

void WindowFitTest::init() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSizeF(1920, 1080));
  QCOMPARE(screen->devicePixelRatio(), 1.75);
  windows_ = std::make_unique<test_support::ThreeWindows>();
  set_ = &windows_->set;
}

void WindowFitTest::cleanup() {
  windows_.reset();
  set_ = nullptr;
}

void WindowFitTest::everyWindowFitsTheScreen() {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The calculator, 1062 × 622 on a 1097 × 617 screen, cannot fit without help:
  // it scrolls down, but its width fits beside the bar, so it never scrolls across.
  const auto* scroll = set_->calculator()->findChild<QScrollArea*>();
  QVERIFY(scroll);
  QVERIFY(QTest::qWaitForWindowExposed(set_->calculator()));
  QVERIFY(scroll->verticalScrollBar()->isVisible());
  QVERIFY(!scroll->horizontalScrollBar()->isVisible());
  for (QWidget* window : Windows()) {
    QVERIFY2(available.contains(window->frameGeometry()), qPrintable(window->objectName()));
  }
  // The credits fit as they are and stay exactly as they were.
  QVERIFY(!set_->credits()->findChild<QScrollArea*>());
  QCOMPARE(set_->credits()->size(), QSize(746, 486));
}

void WindowFitTest::everyControlComesIntoView() {
  for (QWidget* window : Windows()) {
    const QList<QWidget*> controls = Controls(window);
    QVERIFY(controls.size() >= 5);
    for (QWidget* control : controls) {
      gui::ScrollIntoView(control);
      QVERIFY2(test_support::Seen(control) == control->rect(),
               qPrintable(window->objectName() + QLatin1Char(' ') + control->objectName()));
    }
  }
}

void WindowFitTest::tabShowsEachControlItReaches() {
  // The welcome window, which scrolls too, still gives its first button the focus.
  set_->welcome()->show();
  set_->welcome()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(set_->welcome()));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(set_->welcome()->enter_button()));

  gui::CalculatorWindow* calculator = set_->calculator();
  calculator->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(calculator));
  calculator->doctor_picture()->setFocus(Qt::TabFocusReason);
  QStringList order;
  for (const char* name : gui::kCalculatorWindowTabOrder) order << QString::fromLatin1(name);
  QStringList reached;
  for (qsizetype i = 0; i < order.size(); ++i) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    reached << focused->objectName();
    QVERIFY2(test_support::Seen(focused) == focused->rect(), qPrintable(focused->objectName()));
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  // The order stays that of the layout.
  QCOMPARE(reached, order);
}

void WindowFitTest::theDoseComesIntoViewAndExitWorks() {
  gui::CalculatorWindow* calculator = set_->calculator();
  calculator->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(calculator));
  auto* scroll = calculator->findChild<QScrollArea*>();
  gui::ScrollIntoView(calculator->findChild<QWidget*>(
      QString::fromLatin1(gui::kInstructions.name)));  // scrolled to the top, as the window opens
  QCOMPARE(scroll->verticalScrollBar()->value(), 0);

  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  QVERIFY(test_support::Seen(calculator->medicine_button(dose::Medicine::Depon)) ==
          calculator->medicine_button(dose::Medicine::Depon)->rect());
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  QCOMPARE(calculator->dose_label()->text(), QStringLiteral("6.25"));
  for (QWidget* shown :
       {static_cast<QWidget*>(calculator->dose_label()), static_cast<QWidget*>(calculator->dose_unit()),
        static_cast<QWidget*>(calculator->dose_heading()),
        static_cast<QWidget*>(calculator->interval_message())}) {
    QVERIFY2(test_support::Seen(shown) == shown->rect(), qPrintable(shown->objectName()));
  }

  gui::ScrollIntoView(calculator->exit_button());
  QTest::mouseClick(calculator->exit_button(), Qt::LeftButton);
  QVERIFY(!calculator->isVisible());
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
