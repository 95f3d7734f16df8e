// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen scaled to 2x (run with QT_SCALE_FACTOR=2), every picture is the
// drawing rendered at twice the size, and that is what the windows draw.
#include <QLabel>
#include <QTest>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/picture_box.h"
#include "windows/picture_button.h"
#include "windows/pictures.h"
#include "windows/program_starter.h"
#include "windows/window_set.h"

namespace {

class NoProgramStarter final : public windows::ProgramStarter {
 public:
  void OpenWebAddress(const QUrl& /*address*/) override {}
};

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
  NoProgramStarter starter_;
  std::unique_ptr<windows::WindowSet> set_;
};

void SharpPicturesTest::initTestCase() {
  QCOMPARE(qApp->devicePixelRatio(), 2.0);  // the test runs on a 2x screen
  set_ = std::make_unique<windows::WindowSet>(starter_);
  set_->Start();
  set_->ShowCalculator();
  QVERIFY(QTest::qWaitForWindowExposed(set_->calculator()));
}

void SharpPicturesTest::everyPictureIsTheSharpOne() {
  const windows::Form2* calculator = set_->calculator();
  const std::pair<QPixmap, const char*> pictures[] = {
      {set_->welcome()->Image1->pixmap(), "pouring@2x.jpg"},
      {calculator->Picture1->picture(), "doctor@2x.jpg"},
      {calculator->Command1->picture(), "depon@2x.jpg"},
      {calculator->Command2->picture(), "panadol@2x.jpg"},
      {calculator->Command5->picture(), "augmentin@2x.jpg"},
      {calculator->Command6->picture(), "ponstan@2x.jpg"},
      {calculator->Command7->picture(), "algofren@2x.jpg"},
      {calculator->Command8->picture(), "atarax@2x.jpg"},
  };
  for (const auto& [pixmap, name] : pictures) {
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(Rgb(pixmap.toImage()), Resource(name));
  }
}

void SharpPicturesTest::doctorIsDrawnPixelForPixel() {
  windows::PictureBox* box = set_->calculator()->Picture1;
  const QImage drawn = Rgb(box->grab().toImage());
  QCOMPARE(drawn.size(), box->size() * 2);
  // The picture starts inside the border; what lies beyond the box is clipped.
  const QPoint at = box->contentsRect().topLeft() * 2;
  const QImage full = Resource("doctor@2x.jpg");
  const QImage source = full.copy(QRect(QPoint(), box->contentsRect().size() * 2).intersected(full.rect()));
  QCOMPARE(Differences(drawn, at, source), 0);
  // The 1x picture scaled up is another picture: the comparison can tell them apart.
  const QImage one_x = windows::BuiltInPicture("doctor");
  const QImage blurred = Rgb(one_x.scaled(one_x.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                             .copy(source.rect());
  QVERIFY(Differences(drawn, at, blurred) > source.width() * source.height() / 4);
}

void SharpPicturesTest::medicineButtonIsDrawnPixelForPixel() {
  windows::PictureButton* button = set_->calculator()->Command1;  // DEPON: narrower than its button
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
