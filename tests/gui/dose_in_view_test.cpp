// SPDX-License-Identifier: GPL-3.0-or-later
// On an 800 × 480 screen scaled to 200 % (a small touchscreen; run on the
// offscreen screen of tests/support/offscreen/800x480-200%.json) the
// calculator scrolls both ways, its view narrower than the wait's message,
// and the dose lies beyond the view. Each new dose brings its heading,
// number and unit into view together, wherever the parent had scrolled.
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "gui/calculator_window.h"
#include "gui/picture_button.h"
#include "gui/recorded_layout.h"
#include "gui/window_placement.h"
#include "tests/gui/test_support.h"

class DoseInViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void theDoseComesIntoView_data();
  void theDoseComesIntoView();

 private:
  std::unique_ptr<test_support::ThreeWindows> windows_;
};

void DoseInViewTest::init() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSizeF(800, 480));
  QCOMPARE(screen->devicePixelRatio(), 2.0);
  windows_ = std::make_unique<test_support::ThreeWindows>();
}

void DoseInViewTest::cleanup() { windows_.reset(); }

void DoseInViewTest::theDoseComesIntoView_data() {
  QTest::addColumn<dose::Medicine>("medicine");
  QTest::addColumn<QString>("scrolledTo");  // the control the parent last brought into view

  QTest::newRow("DEPON, after typing the weight")
      << dose::Medicine::Depon << QString::fromLatin1(gui::kWeightBox.name);
  // Algofren names no wait: the message stays empty, but keeps its place.
  QTest::newRow("Algofren, after typing the weight")
      << dose::Medicine::Algofren << QString::fromLatin1(gui::kWeightBox.name);
  QTest::newRow("DEPON, scrolled to the exit button in the far corner")
      << dose::Medicine::Depon << QString::fromLatin1(gui::kExitButton.name);
}

void DoseInViewTest::theDoseComesIntoView() {
  QFETCH(dose::Medicine, medicine);
  QFETCH(QString, scrolledTo);
  gui::CalculatorWindow* calculator = windows_->set.calculator();
  calculator->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(calculator));
  const auto* scroll = calculator->findChild<QScrollArea*>();
  QVERIFY(scroll);
  // The view is narrower than the wait's message: both cannot be seen whole.
  QVERIFY(scroll->viewport()->width() < calculator->interval_message()->width());

  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  gui::ScrollIntoView(calculator->findChild<QWidget*>(scrolledTo));
  const QList<QWidget*> dose = {calculator->dose_heading(), calculator->dose_label(),
                                calculator->dose_unit()};
  QVERIFY2(test_support::Seen(calculator->dose_heading()) != calculator->dose_heading()->rect(),
           "the dose's heading is in view before any dose");

  QTest::mouseClick(calculator->medicine_button(medicine), Qt::LeftButton);
  QVERIFY(!calculator->dose_label()->text().isEmpty());
  for (QWidget* shown : dose) {
    QVERIFY2(test_support::Seen(shown) == shown->rect(),
             qPrintable(shown->objectName() + QStringLiteral(" seen at ") +
                        QString::number(scroll->horizontalScrollBar()->value()) + QLatin1Char(',') +
                        QString::number(scroll->verticalScrollBar()->value())));
  }
}

QTEST_MAIN(DoseInViewTest)
#include "dose_in_view_test.moc"
