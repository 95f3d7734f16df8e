// SPDX-License-Identifier: GPL-3.0-or-later
// Every dose shows whole where it stands: the longest texts the calculation
// can write go through the real calculator with the installed fonts, and the
// dose's pixels on screen must be exactly those of the same text drawn with
// room to spare: no glyph clipped by the label's edges or covered by "c c".
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/calculator_window.h"
#include "gui/fonts.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"

namespace {

constexpr QRect kDoseLabel(544, 504, 137, 33);
constexpr int kVisibleRight = 672;  // where "c c" begins
constexpr qreal kLayoutPoints = 14.25;
constexpr int kSpare = 100;  // room on each side of the unclipped drawing

// The pixels where `after` differs from `before`, as points of `origin`'s frame.
QList<QPoint> Ink(const QImage& before, const QImage& after, QPoint origin) {
  QList<QPoint> ink;
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y)) ink.append(origin + QPoint(x, y));
    }
  }
  return ink;
}

// `text` drawn by a label like the dose label in `font`, but wider by kSpare on
// each side so that nothing is cut; centring keeps the same sub-pixel phase.
// Returns its ink in the window's frame, and its colours through `colours`.
QList<QPoint> UnclippedInk(const QLabel& dose, const QString& text, const QFont& font, QList<QRgb>* colours) {
  QLabel label;
  label.setFont(font);
  label.setPalette(dose.palette());
  label.setAutoFillBackground(dose.autoFillBackground());
  label.setAlignment(dose.alignment());
  label.setWordWrap(dose.wordWrap());
  label.setTextFormat(Qt::PlainText);
  label.setContentsMargins(dose.contentsMargins());
  label.resize(dose.width() + 2 * kSpare, dose.height());
  const QImage empty = label.grab().toImage();
  label.setText(text);
  const QImage drawn = label.grab().toImage();
  const QList<QPoint> ink = Ink(empty, drawn, kDoseLabel.topLeft() - QPoint(kSpare, 0));
  if (colours) {
    for (const QPoint& point : ink)
      colours->append(drawn.pixel(point - kDoseLabel.topLeft() + QPoint(kSpare, 0)));
  }
  return ink;
}

QRect Bounds(const QList<QPoint>& points) {
  QRect bounds;
  for (const QPoint& point : points) bounds |= QRect(point, QSize(1, 1));
  return bounds;
}

}  // namespace

class WholeDoseTest : public QObject {
  Q_OBJECT

 private slots:
  void doseShowsWhole_data();
  void doseShowsWhole();
};

void WholeDoseTest::doseShowsWhole_data() {
  QTest::addColumn<dose::Medicine>("medicine");
  QTest::addColumn<QString>("weight");
  QTest::addColumn<QString>("dose");

  // The widest texts are 13 characters of the widest glyphs: a minus, the
  // widest digit (4 in Comfortaa) in every place, the separator, and the
  // largest exponent that allows a 4 after its plus sign. Each medicine is
  // given a weight that writes exactly that.
  // clang-format off
  QTest::newRow("DEPON widest")                << dose::Medicine::Depon << "-7.111111e+34"  << test_support::Decimal("-4.444444E+34");
  QTest::newRow("Panadol widest")              << dose::Medicine::Panadol << "-9.481482e+34"  << test_support::Decimal("-4.444444E+34");
  QTest::newRow("Ponstan widest")              << dose::Medicine::Ponstan << "-8.888889e+34"  << test_support::Decimal("-4.444444E+34");
  QTest::newRow("Augmentin widest")            << dose::Medicine::Augmentin << "-1.6666666e+35" << test_support::Decimal("-4.444444E+34");
  QTest::newRow("Algofren widest")             << dose::Medicine::Algofren << "-8.888889e+34"  << test_support::Decimal("-4.444444E+34");
  QTest::newRow("Atarax widest")               << dose::Medicine::Atarax << "-8.888889e+34"  << test_support::Decimal("-4.444444E+34");
  QTest::newRow("widest positive")             << dose::Medicine::Depon << "7.111111e+34"   << test_support::Decimal("4.444444E+34");
  QTest::newRow("widest without exponent")     << dose::Medicine::Depon << "-0.000711111"   << test_support::Decimal("-0.0004444444");
  QTest::newRow("smallest negative exponent")  << dose::Medicine::Ponstan << "-1e-44"         << test_support::Decimal("-5.605194E-45");
  QTest::newRow("first to switch to exponent") << dose::Medicine::Depon << "-16777216"      << test_support::Decimal("-1.048576E+07");
  QTest::newRow("ordinary dose")               << dose::Medicine::Depon << "10"             << test_support::Decimal("6.25");
  QTest::newRow("whole number")                << dose::Medicine::Atarax << "48"             << "24";
  // clang-format on
}

void WholeDoseTest::doseShowsWhole() {
  QFETCH(dose::Medicine, medicine);
  QFETCH(QString, weight);
  QFETCH(QString, dose);

  test_support::RecordingProgramStarter starter;
  test_support::RecordingAnnouncer announcer;
  gui::WindowSet set(starter, announcer);
  set.Start();
  set.ShowCalculator();
  gui::CalculatorWindow* calculator = set.calculator();
  QVERIFY(QTest::qWaitForWindowExposed(calculator));
  QLabel* label = calculator->dose_label();
  const QFont layout_font = label->font();

  // The fonts the layout asks for are installed: the test measures the real ones.
  const QString family = QFontInfo(layout_font).family();
  QVERIFY2(gui::FamiliesFor(gui::Face::SegoePrint).first(2).contains(family),
           qPrintable(QStringLiteral("the dose is drawn in ") + family));

  const QRect around = kDoseLabel.adjusted(-20, -4, 80, 4);  // the dose, "c c" and some of their surroundings
  const QImage before = calculator->grab(around).toImage();
  calculator->weight_box()->setText(weight);
  QTest::mouseClick(calculator->medicine_button(medicine), Qt::LeftButton);
  QCOMPARE(label->text(), dose);
  const QImage after = calculator->grab(around).toImage();

  // The label itself stays as laid out.
  QCOMPARE(label->geometry(), kDoseLabel);
  QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF0000));

  QList<QRgb> colours;
  const QList<QPoint> whole = UnclippedInk(*label, dose, label->font(), &colours);
  const QList<QPoint> shown = Ink(before, after, around.topLeft());
  QVERIFY(!whole.isEmpty());
  const QRect bounds = Bounds(whole);
  QVERIFY2(bounds.left() >= kDoseLabel.left() && bounds.right() < kVisibleRight,
           qPrintable(QStringLiteral("ink spans x %1 to %2").arg(bounds.left()).arg(bounds.right())));
  QCOMPARE(shown.size(), whole.size());
  for (qsizetype i = 0; i < whole.size(); ++i) {
    QCOMPARE(shown[i], whole[i]);
    QCOMPARE(after.pixel(shown[i] - around.topLeft()), colours[i]);
  }

  // Ordinary doses keep the layout's size; a long one shrinks only about as
  // far as it must: a point larger, it would run past the visible part.
  const qreal points = label->font().pointSizeF();
  if (QFontMetricsF(layout_font).horizontalAdvance(dose) <= kVisibleRight - kDoseLabel.left() - 20) {
    QCOMPARE(points, kLayoutPoints);
  } else {
    QVERIFY(points < kLayoutPoints);
    // How much larger must not fit: a point, where the font engine measures
    // as it draws; DOSE_FIT_SLACK_POINTS where it measures a little wider.
    const qreal slack = qEnvironmentVariableIsSet("DOSE_FIT_SLACK_POINTS")
                            ? qEnvironmentVariable("DOSE_FIT_SLACK_POINTS").toDouble()
                            : 1.0;
    QFont larger = label->font();
    larger.setPointSizeF(points + slack);
    const QRect larger_bounds = Bounds(UnclippedInk(*label, dose, larger, nullptr));
    QVERIFY2(larger_bounds.left() < kDoseLabel.left() || larger_bounds.right() >= kVisibleRight,
             qPrintable(QStringLiteral("%1 pt would fit too").arg(points + slack)));
  }
}

QTEST_MAIN(WholeDoseTest)
#include "whole_dose_test.moc"
