// SPDX-License-Identifier: GPL-3.0-or-later
// Every control that takes the keyboard focus shows it clearly: compared with
// the same control without the focus, a band at least 2 px wide changes all
// around it, in a colour with at least 3:1 contrast against the control's face.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <span>
#include <utility>

#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/recorded_layout.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"

namespace {

double Luminance(QRgb pixel) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage Picture(QWidget* control) { return control->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Walks inward from the edge at one point of a side and returns the longest
// run of pixels that the focus changed into a colour that stands out from
// the face.
int FrameWidthAt(const QImage& focused, const QImage& unfocused, QColor face, QPoint edge, QPoint inward) {
  const auto changed = [](QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))}) > 32;
  };
  int longest = 0;
  int run = 0;
  for (QPoint p = edge; focused.rect().contains(p) && (p - edge).manhattanLength() < 12; p += inward) {
    const QRgb now = focused.pixel(p);
    run = changed(now, unfocused.pixel(p)) && Contrast(now, face.rgb()) >= 3.0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

class FocusFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFocusableControlShowsAClearFrame_data();
  void everyFocusableControlShowsAClearFrame();
  void focusAtStartAndAfterReturningIsVisible();

 private:
  test_support::RecordingProgramStarter starter_;
  test_support::RecordingAnnouncer announcer_;
};

void FocusFrameTest::everyFocusableControlShowsAClearFrame_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("control");
  // Those of each window's tab order (window_layout_test checks that order).
  for (const auto& [window, controls] :
       std::initializer_list<std::pair<const char*, std::span<const char* const>>>{
           {gui::kWelcomeWindow.name, gui::kWelcomeWindowTabOrder},
           {gui::kCalculatorWindow.name, gui::kCalculatorWindowTabOrder},
           {gui::kCreditsWindow.name, gui::kCreditsWindowTabOrder}}) {
    for (const char* control : controls) {
      QTest::addRow("%s %s", window, control) << QString::fromLatin1(window) << QString::fromLatin1(control);
    }
  }
}

void FocusFrameTest::everyFocusableControlShowsAClearFrame() {
  QFETCH(QString, window);
  QFETCH(QString, control);
  gui::WindowSet set(starter_, announcer_);
  set.Start();
  set.ShowCalculator();
  set.ShowCredits();
  QWidget* const forms[] = {set.welcome(), set.calculator(), set.credits()};
  QWidget* form = *std::find_if(std::begin(forms), std::end(forms),
                                [&](QWidget* f) { return f->objectName() == window; });
  form->show();
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form));

  auto* target = form->findChild<QWidget*>(control);
  QVERIFY(target);
  QVERIFY(target->focusPolicy() != Qt::NoFocus);
  // A mouse click is the case the platform style leaves without a visible frame.
  target->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(target->hasFocus());
  const QImage focused = Picture(target);
  target->clearFocus();
  QTRY_VERIFY(!target->hasFocus());
  const QImage unfocused = Picture(target);

  // The face the frame is drawn on: the weight box's white, the buttons' colour.
  const QColor face =
      target->palette().color(qobject_cast<QLineEdit*>(target) ? QPalette::Base : QPalette::Button);
  const int w = focused.width();
  const int h = focused.height();
  for (const double at : {0.25, 0.5, 0.75}) {
    const int x = static_cast<int>(w * at);
    const int y = static_cast<int>(h * at);
    const struct {
      const char* side;
      QPoint edge;
      QPoint inward;
    } sides[] = {{"top", {x, 0}, {0, 1}},
                 {"bottom", {x, h - 1}, {0, -1}},
                 {"left", {0, y}, {1, 0}},
                 {"right", {w - 1, y}, {-1, 0}}};
    for (const auto& side : sides) {
      const int width = FrameWidthAt(focused, unfocused, face, side.edge, side.inward);
      QVERIFY2(width >= 2, qPrintable(QStringLiteral("%1 side at %2: a frame %3 px wide")
                                          .arg(QLatin1String(side.side))
                                          .arg(at)
                                          .arg(width)));
    }
  }
}

void FocusFrameTest::focusAtStartAndAfterReturningIsVisible() {
  // The focus the windows give by themselves, with no key pressed: the
  // welcome window's first button, and the credits' only button.
  gui::WindowSet set(starter_, announcer_);
  set.Start();
  QVERIFY(QTest::qWaitForWindowActive(set.welcome()));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(set.welcome()->enter_button()));
  const QImage at_start = Picture(set.welcome()->enter_button());

  set.ShowCalculator();
  set.ShowWelcome();
  QVERIFY(QTest::qWaitForWindowActive(set.welcome()));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(set.welcome()->enter_button()));
  QCOMPARE(Picture(set.welcome()->enter_button()), at_start);

  set.welcome()->enter_button()->clearFocus();
  const QImage without = Picture(set.welcome()->enter_button());
  const QPoint middle_top(without.width() / 2, 0);
  const QColor face = set.welcome()->enter_button()->palette().color(QPalette::Button);
  QVERIFY(FrameWidthAt(at_start, without, face, middle_top, {0, 1}) >= 2);
}

QTEST_MAIN(FocusFrameTest)
#include "focus_frame_test.moc"
