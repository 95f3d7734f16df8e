// SPDX-License-Identifier: GPL-3.0-or-later
// On a 1920 × 1080 screen scaled to 175 % (run with QT_SCALE_FACTOR=1.75 on
// such a screen) every window, with room for its frame, fits the screen, and
// every control can be brought fully into view, by the keyboard too.
#include "windows/window_fit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/picture_box.h"
#include "windows/picture_button.h"
#include "windows/program_starter.h"
#include "windows/window_set.h"

namespace {

class NoProgramStarter final : public windows::ProgramStarter {
 public:
  void OpenWebAddress(const QUrl& /*address*/) override {}
};

// The part of the control the user can see, in the control's coordinates.
QRect Seen(QWidget* control) {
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
  QList<QWidget*> Windows() const { return {set_->welcome(), set_->calculator(), set_->credits()}; }

  NoProgramStarter starter_;
  windows::WindowSet* set_ = nullptr;
};

void WindowFitTest::init() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSizeF(1920, 1080));
  QCOMPARE(screen->devicePixelRatio(), 1.75);
  set_ = new windows::WindowSet(starter_);
  set_->Start();
  set_->ShowCalculator();
  set_->ShowCredits();
}

void WindowFitTest::cleanup() {
  delete set_;
  set_ = nullptr;
}

void WindowFitTest::everyWindowFitsTheScreen() {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The calculator, 1062 × 622 on a 1097 × 617 screen, cannot fit without help.
  QVERIFY(set_->calculator()->findChild<QScrollArea*>());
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
      windows::ScrollIntoView(control);
      QVERIFY2(Seen(control) == control->rect(),
               qPrintable(window->objectName() + QLatin1Char(' ') + control->objectName()));
    }
  }
}

void WindowFitTest::tabShowsEachControlItReaches() {
  // The welcome window, which scrolls too, still gives its first button the focus.
  set_->welcome()->show();
  set_->welcome()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(set_->welcome()));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(set_->welcome()->Command1));

  windows::Form2* calculator = set_->calculator();
  calculator->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(calculator));
  calculator->Picture1->setFocus(Qt::TabFocusReason);
  QStringList reached;
  for (int i = 0; i < 11; ++i) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    reached << focused->objectName();
    QVERIFY2(Seen(focused) == focused->rect(), qPrintable(focused->objectName()));
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  // The order stays that of the layout.
  QCOMPARE(reached, QStringList({"Picture1", "Command1", "Text1", "Command2", "Command3", "Command4",
                                 "Command5", "Command6", "Command7", "Command8", "Command9"}));
}

void WindowFitTest::theDoseComesIntoViewAndExitWorks() {
  windows::Form2* calculator = set_->calculator();
  calculator->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(calculator));
  auto* scroll = calculator->findChild<QScrollArea*>();
  windows::ScrollIntoView(calculator->Label2);  // scrolled to the top, as the window opens
  QCOMPARE(scroll->verticalScrollBar()->value(), 0);

  QTest::keyClicks(calculator->Text1, QStringLiteral("10"));
  QVERIFY(Seen(calculator->Command1) == calculator->Command1->rect());
  QTest::mouseClick(calculator->Command1, Qt::LeftButton);
  QCOMPARE(calculator->Label4->text(), QStringLiteral("6.25"));
  for (QWidget* shown :
       {static_cast<QWidget*>(calculator->Label4), static_cast<QWidget*>(calculator->Label5),
        static_cast<QWidget*>(calculator->Label6), static_cast<QWidget*>(calculator->Label7)}) {
    QVERIFY2(Seen(shown) == shown->rect(), qPrintable(shown->objectName()));
  }

  windows::ScrollIntoView(calculator->Command9);
  QTest::mouseClick(calculator->Command9, Qt::LeftButton);
  QVERIFY(!calculator->isVisible());
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
