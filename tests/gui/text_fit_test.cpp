// SPDX-License-Identifier: GPL-3.0-or-later
// Every label and button text of the three windows fits inside its box with
// the fonts this machine's fontconfig offers: no word is cut at an edge, no
// wrapped line falls below the bottom. Run once with the system's fonts and
// once under a fontconfig that offers only DejaVu (TEXT_FIT_FAMILY_PREFIX
// names the family every control must then resolve to, so a config that did
// not take effect cannot pass).
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>
#include <string_view>

#include "dose/medicine.h"
#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"
#include "texts/dose_words.h"

namespace {

QString Describe(const QWidget* widget, const QString& text) {
  return QStringLiteral("%1.%2 (\"%3\", %4)")
      .arg(widget->window()->objectName(), widget->objectName(), text, QFontInfo(widget->font()).family());
}

// Empty when the text fits the label, else what overflows.
QString LabelOverflow(const QLabel* label, const QString& text) {
  const QFontMetrics metrics(label->font());
  const QRect box = label->contentsRect();
  // A word wider than the box would be broken or cut, whatever the wrapping.
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int width = metrics.horizontalAdvance(word);
    if (width > box.width()) {
      return QStringLiteral("word \"%1\" is %2 px wide in a %3 px label")
          .arg(word)
          .arg(width)
          .arg(box.width());
    }
  }
  const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 100000),
                                            static_cast<int>(label->alignment()) | Qt::TextWordWrap, text);
  if (needed.height() > box.height()) {
    return QStringLiteral("wrapped text is %1 px tall in a %2 px label")
        .arg(needed.height())
        .arg(box.height());
  }
  return {};
}

// Empty when the caption fits the button's face, else what overflows.
QString ButtonOverflow(const QPushButton* button) {
  const QFontMetrics metrics(button->font());
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QRect face;
  if (qobject_cast<const gui::PictureButton*>(button)) {
    // The caption is drawn along the bottom, inside the bevel.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    face = button->rect().adjusted(frame, frame, -frame, -frame);
  } else {
    face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  }
  const int width = metrics.horizontalAdvance(button->text());
  if (width > face.width() || metrics.height() > face.height()) {
    return QStringLiteral("caption is %1x%2 px on a %3x%4 px face")
        .arg(width)
        .arg(metrics.height())
        .arg(face.width())
        .arg(face.height());
  }
  return {};
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void fontsComeFromTheOfferedFamilies();
  void labelsFit();
  void buttonsFit();
  void laterTextsFit();

 private:
  QList<QWidget*> Windows() const { return windows_->windows(); }

  std::unique_ptr<test_support::ThreeWindows> windows_;
  gui::WindowSet* set_ = nullptr;
};

void TextFitTest::initTestCase() {
  windows_ = std::make_unique<test_support::ThreeWindows>();
  set_ = &windows_->set;
}

void TextFitTest::cleanupTestCase() { windows_.reset(); }

void TextFitTest::fontsComeFromTheOfferedFamilies() {
  const QString prefix = qEnvironmentVariable("TEXT_FIT_FAMILY_PREFIX");
  if (prefix.isEmpty()) QSKIP("the system's fonts: any family may be used");
  for (QWidget* window : Windows()) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      const QString family = QFontInfo(widget->font()).family();
      QVERIFY2(family.startsWith(prefix), qPrintable(Describe(widget, QString())));
    }
  }
}

void TextFitTest::labelsFit() {
  int checked = 0;
  QStringList overflows;
  for (QWidget* window : Windows()) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;  // pictures, and the results before any click
      const QString overflow = LabelOverflow(label, label->text());
      if (!overflow.isEmpty()) overflows << Describe(label, label->text()) + QStringLiteral(": ") + overflow;
      ++checked;
    }
  }
  QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(QLatin1Char('\n'))));
  QCOMPARE(checked, 12);  // 3 + 5 + 4 labels with text, so none was missed
}

void TextFitTest::buttonsFit() {
  int checked = 0;
  QStringList overflows;
  for (QWidget* window : Windows()) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      const QString overflow = ButtonOverflow(button);
      if (!overflow.isEmpty())
        overflows << Describe(button, button->text()) + QStringLiteral(": ") + overflow;
      ++checked;
    }
  }
  QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(QLatin1Char('\n'))));
  // Welcome's two, the calculator's three and one for each medicine, the
  // credits' one: none was missed.
  QCOMPARE(checked, 2 + 3 + static_cast<int>(dose::kAllMedicines.size()) + 1);
}

// The dose and the message appear only after a click: every message, and the
// widest dose of each medicine for weights up to 150 kg in steps of 100 g.
void TextFitTest::laterTextsFit() {
  const gui::CalculatorWindow* form = set_->calculator();
  for (const auto message : {dose::IntervalMessage::FourHours, dose::IntervalMessage::TwelveHours}) {
    const std::string_view words = texts::IntervalMessageText(message);
    const QString text = QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    const QString overflow = LabelOverflow(form->interval_message(), text);
    QVERIFY2(overflow.isEmpty(),
             qPrintable(Describe(form->interval_message(), text) + QStringLiteral(": ") + overflow));
  }
  const QFontMetrics metrics(form->dose_label()->font());
  for (const dose::Medicine medicine : dose::kAllMedicines) {
    QString widest;
    for (int tenths = 1; tenths <= 1500; ++tenths) {
      const std::string weight = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      for (const char* separator : {".", ","}) {
        const QString text = QString::fromStdString(dose::ComputeDose(medicine, weight, separator).text);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
      }
    }
    const QString overflow = LabelOverflow(form->dose_label(), widest);
    QVERIFY2(overflow.isEmpty(),
             qPrintable(Describe(form->dose_label(), widest) + QStringLiteral(": ") + overflow));
  }
}

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
