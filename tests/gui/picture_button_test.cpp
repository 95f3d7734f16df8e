// SPDX-License-Identifier: GPL-3.0-or-later
// The picture button draws its picture centred and clipped at its sides,
// keeps its caption along the bottom edge, and works from the keyboard.
#include "gui/picture_button.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

class PictureButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void wideSolidPictureIsClippedNotScaled();
  void captionSitsAlongTheBottomEdge();
  void spaceActivates();
};

namespace {

QPixmap Solid(QSize size, QColor colour) {
  QPixmap pixmap(size);
  pixmap.fill(colour);
  return pixmap;
}

QImage Draw(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

void PictureButtonTest::wideSolidPictureIsClippedNotScaled() {
  const QColor red(255, 0, 0);
  gui::PictureButton button(QString(), Solid({160, 60}, red));
  button.resize(89, 209);
  const QImage image = Draw(button);

  // The picture fills the inside from side to side, 60 px high, centred...
  QCOMPARE(image.pixelColor(44, 104), red);
  QCOMPARE(image.pixelColor(4, 104), red);
  QCOMPARE(image.pixelColor(84, 104), red);
  QCOMPARE(image.pixelColor(44, 75), red);
  QVERIFY(image.pixelColor(44, 70) != red);  // (209 - 60) / 2 = 74.5: above it, the face
  QVERIFY(image.pixelColor(44, 140) != red);
  // ...and stops short of the frame on both sides.
  QVERIFY(image.pixelColor(0, 104) != red);
  QVERIFY(image.pixelColor(88, 104) != red);
}

void PictureButtonTest::captionSitsAlongTheBottomEdge() {
  gui::PictureButton button(QStringLiteral("Atarax"), Solid({10, 10}, Qt::white));
  QPalette palette = button.palette();
  palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
  button.setPalette(palette);
  button.resize(81, 217);
  const QImage image = Draw(button);

  int top = image.height();
  int bottom = -1;
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 100 && c.green() < 100) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  QVERIFY2(bottom >= 0, "no caption drawn");
  QVERIFY2(top > 217 - 40, qPrintable(QStringLiteral("caption starts at %1").arg(top)));
  QVERIFY(bottom > 217 - 12);
  QVERIFY2(std::abs((left + right) / 2 - 40) <= 2,
           qPrintable(QStringLiteral("caption %1..%2").arg(left).arg(right)));
}

void PictureButtonTest::spaceActivates() {
  gui::PictureButton button(QStringLiteral("DEPON"), Solid({10, 10}, Qt::white));
  QSignalSpy clicked(&button, &QPushButton::clicked);
  button.show();
  button.setFocus();
  QTest::keyClick(&button, Qt::Key_Space);
  QCOMPARE(clicked.count(), 1);
  QTest::keyClick(&button, Qt::Key_Return);  // not a default button: Enter does nothing
  QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(PictureButtonTest)
#include "picture_button_test.moc"
