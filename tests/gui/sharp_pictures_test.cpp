// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen scaled to 2x (run on tests/support/offscreen/3840x2160-200%.json),
// every picture is the drawing rendered at twice the size, and that is what
// the windows draw.
#include <QLabel>
#include <QTest>

#include "gui/calculator_window.h"
#include "gui/picture_box.h"
#include "gui/picture_button.h"
#include "gui/pictures.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"
#include "texts/texts.h"

namespace {

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

QImage Resource(const char* name) { return Rgb(QImage(QStringLiteral(":/pictures/") + QLatin1String(name))); }

// How many pixels of the drawn area differ from the source in any channel.
int Differences(const QImage& drawn, QPoint at, const QImage& source) {
  int count = 0;
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (drawn.pixel(at + QPoint(x, y)) != source.pixel(x, y)) ++count;
    }
  }
  return count;
}

}  // namespace

class SharpPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyPictureIsTheSharpOne();
  void doctorIsDrawnPixelForPixel();
  void medicineButtonIsDrawnPixelForPixel();

 private:
  test_support::RecordingProgramStarter starter_;
  test_support::RecordingAnnouncer announcer_;
  std::unique_ptr<gui::WindowSet> set_;
};

void SharpPicturesTest::initTestCase() {
  QCOMPARE(qApp->devicePixelRatio(), 2.0);  // the test runs on a 2x screen
  set_ = std::make_unique<gui::WindowSet>(starter_, announcer_);
  set_->Start();
  set_->ShowCalculator();
  QVERIFY(QTest::qWaitForWindowExposed(set_->calculator()));
}

void SharpPicturesTest::everyPictureIsTheSharpOne() {
  const gui::CalculatorWindow* calculator = set_->calculator();
  QList<std::pair<QPixmap, QByteArray>> pictures = {
      {set_->welcome()->picture()->pixmap(), "pouring@2x.jpg"},
      {calculator->doctor_picture()->picture(), "doctor@2x.jpg"},
  };
  for (const texts::Medicine& medicine : texts::kMedicines) {
    pictures.append(
        {calculator->medicine_button(medicine.id)->picture(), QByteArray(medicine.picture) + "@2x.jpg"});
  }
  for (const auto& [pixmap, name] : pictures) {
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(Rgb(pixmap.toImage()), Resource(name.constData()));
  }
}

void SharpPicturesTest::doctorIsDrawnPixelForPixel() {
  gui::PictureBox* box = set_->calculator()->doctor_picture();
  const QImage drawn = Rgb(box->grab().toImage());
  QCOMPARE(drawn.size(), box->size() * 2);
  // The picture starts inside the border; what lies beyond the box is clipped.
  const QPoint at = box->contentsRect().topLeft() * 2;
  const QImage full = Resource("doctor@2x.jpg");
  const QImage source = full.copy(QRect(QPoint(), box->contentsRect().size() * 2).intersected(full.rect()));
  QCOMPARE(Differences(drawn, at, source), 0);
  // The 1x picture scaled up is another picture: the comparison can tell them apart.
  const QImage one_x = gui::BuiltInPicture("doctor");
  const QImage blurred = Rgb(one_x.scaled(one_x.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                             .copy(source.rect());
  QVERIFY(Differences(drawn, at, blurred) > source.width() * source.height() / 4);
}

void SharpPicturesTest::medicineButtonIsDrawnPixelForPixel() {
  gui::PictureButton* button =
      set_->calculator()->medicine_button(dose::Medicine::Depon);  // DEPON: narrower than its button
  const QImage drawn = Rgb(button->grab().toImage());
  const QSize size = button->picture().deviceIndependentSize().toSize();
  const QPoint at((button->width() - size.width()) / 2 * 2, (button->height() - size.height()) / 2 * 2);
  const QImage source = Resource("depon@2x.jpg");
  // The caption overlaps the foot of the picture; compare what lies above it.
  const QImage above = source.copy(0, 0, source.width(), source.height() * 3 / 4);
  QCOMPARE(Differences(drawn, at, above), 0);
}

QTEST_MAIN(SharpPicturesTest)
#include "sharp_pictures_test.moc"
