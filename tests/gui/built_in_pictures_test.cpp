// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures built into the program are exactly what Qt decodes from the
// assets, and the windows draw them from there on an unscaled screen.
#include <QTest>

#include "gui/pictures.h"
#include "texts/texts.h"

// Each picture name runs as one data row: the asset decoded from ASSETS_DIR is the reference,
// first for the image from BuiltInPicture, then for the pixmap from LoadPicture. The row for the
// icon ends after the first half. A separate test requires a null result for names that are not in
// the set.
class BuiltInPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void pixelsAreTheDecodedAsset_data();
  void pixelsAreTheDecodedAsset();
  void unknownPictureIsNull();
};

void BuiltInPicturesTest::pixelsAreTheDecodedAsset_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("asset");
  QStringList names = {QStringLiteral("pouring"), QStringLiteral("doctor")};
  for (const texts::Medicine& medicine : texts::kMedicines) names << QString::fromLatin1(medicine.picture);
  for (const QString& name : names) QTest::newRow(qPrintable(name)) << name << name + QStringLiteral(".jpg");
  QTest::newRow("icon") << QStringLiteral("icon") << QStringLiteral("icon.png");
}

void BuiltInPicturesTest::pixelsAreTheDecodedAsset() {
  QFETCH(QString, name);
  QFETCH(QString, asset);
  const QImage decoded(QStringLiteral(ASSETS_DIR "/") + asset);
  QVERIFY2(!decoded.isNull(), qPrintable(asset));
  // Named so that the bytes outlive both constData() calls below.
  const QByteArray key = name.toLatin1();

  const QImage built_in = gui::BuiltInPicture(key.constData());
  QCOMPARE(built_in.size(), decoded.size());
  QCOMPARE(built_in.hasAlphaChannel(), decoded.hasAlphaChannel());
  // QImage's comparison needs equal formats, so the asset is brought to the built-in one's.
  QCOMPARE(built_in, decoded.convertToFormat(built_in.format()));

  if (name == QLatin1String("icon")) return;  // the icon is not drawn in a window
  const QPixmap drawn = gui::LoadPicture(key.constData());
  QCOMPARE(drawn.devicePixelRatio(), 1.0);
  // The platform chooses the pixmap's own format, so both sides are converted before comparing.
  QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_RGB32),
           decoded.convertToFormat(QImage::Format_RGB32));
}

void BuiltInPicturesTest::unknownPictureIsNull() {
  // Names carry no file extension, so even a real asset's file name is unknown.
  QVERIFY(gui::BuiltInPicture("pouring.jpg").isNull());
  QVERIFY(gui::BuiltInPicture("").isNull());
  QVERIFY(gui::LoadPicture("nothing").isNull());
}

QTEST_MAIN(BuiltInPicturesTest)
#include "built_in_pictures_test.moc"
