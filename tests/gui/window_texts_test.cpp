// SPDX-License-Identifier: GPL-3.0-or-later
// The windows show the texts of texts/texts.json.in (as CMake fills it, read
// here at run time), each where it belongs, and no text of their own: every
// text of the windows in the file has its place below (window, control and
// property), shows there as written, and every text a window shows stands at
// one of those places. The medicines' buttons show their names from the same
// file, in the order of the dose rules.
#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dose/medicine.h"
#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/fonts.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "tests/gui/test_support.h"

namespace {

// Where a text shows: the property of the control with that objectName in
// that window (no control: the window itself), or a part of a warning box.
struct Place {
  const char* key;
  const char* window;
  const char* control;
  const char* property;
};

// clang-format off
const Place kPlaces[] = {
  // key                               window   control     property
  {"welcome.title",                    "Form1", nullptr,    "windowTitle"},
  {"welcome.picture.name",             "Form1", "Image1",   "accessibleName"},
  {"welcome.picture.description",      "Form1", "Image1",   "accessibleDescription"},
  {"welcome.heading",                  "Form1", "Label1",   "text"},
  {"welcome.greeting",                 "Form1", "Label2",   "text"},
  {"welcome.enter",                    "Form1", "Command1", "text"},
  {"welcome.notice",                   "Form1", "Label3",   "text"},
  {"welcome.creditsButton",            "Form1", "Command9", "text"},
  {"calculator.title",                 "Form2", nullptr,    "windowTitle"},
  {"calculator.picture.name",          "Form2", "Picture1", "accessibleName"},
  {"calculator.picture.description",   "Form2", "Picture1", "accessibleDescription"},
  {"calculator.caution",               "Form2", "Label1",   "text"},
  {"calculator.instructions",          "Form2", "Label2",   "text"},
  {"calculator.weightHint",            "Form2", "Label3",   "text"},
  {"calculator.doseUnit",              "Form2", "Label5",   "text"},
  {"calculator.doseHeading",           "Form2", "Label6",   "text"},
  {"calculator.home",                  "Form2", "Command3", "text"},
  {"calculator.again",                 "Form2", "Command4", "text"},
  {"calculator.exit",                  "Form2", "Command9", "text"},
  // The message after a dose whose rule names a wait of 4 hours, of 12.
  {"calculator.wait.fourHours",        "Form2", "Label7",   "text after DEPON"},
  {"calculator.wait.twelveHours",      "Form2", "Label7",   "text after Augmentin"},
  {"credits.title",                    "Form3", nullptr,    "windowTitle"},
  {"credits.studentsHeading",          "Form3", "Label3",   "text"},
  {"credits.students",                 "Form3", "Label1",   "text"},
  {"credits.teacher",                  "Form3", "Label2",   "text"},
  {"credits.school",                   "Form3", "Label4",   "text"},
  {"credits.site",                     "Form3", "Command1", "text"},
  // The warning boxes: the calculator's for a weight too large, the
  // credits' for a browser that does not start (its text, then the address).
  {"calculator.tooHeavy",              "Form2", "warning",  "windowTitle"},
  {"calculator.tooHeavyReason",        "Form2", "warning",  "firstLine"},
  {"warning.ok",                       "Form2", "warning",  "button"},
  {"credits.noBrowserTitle",           "Form3", "warning",  "windowTitle"},
  {"credits.noBrowser",                "Form3", "warning",  "firstLine"},
  {"warning.ok",                       "Form3", "warning",  "button"},
};
// clang-format on

// The texts as CMake filled them, built in so that the test reads them
// wherever it runs.
QJsonObject Texts() {
  QFile file(QStringLiteral(":/texts/texts.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the texts are not built in");
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Every text of the windows in the file, by its dotted key: all but the
// page's own texts and the medicines.
void CollectTexts(const QJsonObject& object, const QString& prefix, QMap<QString, QString>& texts) {
  for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
    const QString key = prefix + it.key();
    if (it->isObject()) {
      CollectTexts(it->toObject(), key + QLatin1Char('.'), texts);
    } else if (it->isString()) {
      texts.insert(key, it->toString());
    }
  }
}

QMap<QString, QString> WindowTextsInTheFile() {
  QJsonObject windows = Texts();
  for (const char* not_windows : {"about", "page", "medicines"}) windows.remove(QLatin1String(not_windows));
  QMap<QString, QString> texts;
  CollectTexts(windows, QString(), texts);
  return texts;
}

// What the warning box that `button`'s click opens shows, by property, as
// kPlaces names them; the box is closed as the parent would close it.
QMap<QString, QString> ReadWarning(QAbstractButton* button) {
  QMap<QString, QString> shown;
  QTimer::singleShot(0, button, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown.insert(QStringLiteral("windowTitle"), box->windowTitle());
    shown.insert(QStringLiteral("firstLine"), box->text().section(QLatin1Char('\n'), 0, 0));
    const QList<QAbstractButton*> buttons = box->buttons();
    shown.insert(QStringLiteral("button"), buttons.size() == 1 ? buttons.first()->text() : QString());
    box->accept();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  return shown;
}

// Every text a window shows, by where it shows: "<window> <control>
// <property>", the control left out for the window's title.
QMap<QString, QString> TextsShown(QWidget* window) {
  const QString form = window->objectName() + QLatin1Char(' ');
  QMap<QString, QString> shown;
  shown.insert(form + QStringLiteral("windowTitle"), window->windowTitle());
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const QString at = form + widget->objectName() + QLatin1Char(' ');
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (!text.isEmpty()) shown.insert(at + QStringLiteral("text"), text);
    if (!widget->accessibleName().isEmpty())
      shown.insert(at + QStringLiteral("accessibleName"), widget->accessibleName());
    if (!widget->accessibleDescription().isEmpty())
      shown.insert(at + QStringLiteral("accessibleDescription"), widget->accessibleDescription());
  }
  return shown;
}

QString Where(const Place& place) {
  return QString::fromLatin1(place.window) + QLatin1Char(' ') +
         (place.control ? QString::fromLatin1(place.control) + QLatin1Char(' ') : QString()) +
         QString::fromLatin1(place.property);
}

}  // namespace

class WindowTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    windows_ = std::make_unique<test_support::ThreeWindows>();
    gui::WindowSet& set = windows_->set;
    for (QWidget* window : windows_->windows()) shown_.insert(TextsShown(window));

    // The warnings, opened as a parent would meet them.
    set.calculator()->weight_box()->setText(QStringLiteral("1e39"));
    const QMap<QString, QString> too_heavy =
        ReadWarning(set.calculator()->medicine_button(dose::Medicine::Depon));
    for (auto it = too_heavy.cbegin(); it != too_heavy.cend(); ++it)
      shown_.insert(QStringLiteral("Form2 warning ") + it.key(), it.value());
    set.calculator()->weight_box()->setText(QStringLiteral("10"));
    for (const dose::Medicine medicine : {dose::Medicine::Depon, dose::Medicine::Augmentin}) {
      gui::PictureButton* button = set.calculator()->medicine_button(medicine);
      QTest::mouseClick(button, Qt::LeftButton);
      shown_.insert(QStringLiteral("Form2 Label7 text after ") + button->text(),
                    set.calculator()->findChild<QLabel*>(QStringLiteral("Label7"))->text());
    }
    windows_->starter.starts = false;
    const QMap<QString, QString> no_browser = ReadWarning(set.credits()->site_button());
    for (auto it = no_browser.cbegin(); it != no_browser.cend(); ++it)
      shown_.insert(QStringLiteral("Form3 warning ") + it.key(), it.value());
  }
  void cleanupTestCase() { windows_.reset(); }

  void everyTextShowsWhereItBelongs_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QMap<QString, QString> texts = WindowTextsInTheFile();
    QVERIFY(!texts.isEmpty());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
      QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
  }

  void everyTextShowsWhereItBelongs() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    int places = 0;
    for (const Place& place : kPlaces) {
      if (key != QLatin1String(place.key)) continue;
      ++places;
      QVERIFY2(shown_.contains(Where(place)), qPrintable(Where(place) + QStringLiteral(" shows nothing")));
      QCOMPARE(shown_.value(Where(place)), text);
    }
    QVERIFY2(places > 0, qPrintable(key + QStringLiteral(": no window shows it")));
  }

  // A text written into a window, not into the file, stands at no place of
  // kPlaces. The dose is empty until a dose is shown; the medicines' captions
  // are checked below.
  void everyTextShownIsFromTheFile() {
    QSet<QString> places;
    for (const Place& place : kPlaces) places.insert(Where(place));
    for (const QJsonValue medicine : Texts().value(QStringLiteral("medicines")).toArray())
      places.insert(QStringLiteral("Form2 %1 text")
                        .arg(medicine.toObject().value(QStringLiteral("button")).toString()));
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
      QVERIFY2(places.contains(it.key()),
               qPrintable(it.key() + QStringLiteral(" shows a text of its own: ") + it.value()));
    }
  }

  // The page passes a button's place to the dose code as its medicine; the
  // window shows each button of the file, in the same order.
  void medicinesInButtonOrder() {
    const QJsonArray medicines = Texts().value(QStringLiteral("medicines")).toArray();
    QCOMPARE(medicines.size(), static_cast<qsizetype>(dose::kAllMedicines.size()));
    for (std::size_t i = 0; i < dose::kAllMedicines.size(); ++i) {
      const QJsonObject medicine = medicines.at(static_cast<qsizetype>(i)).toObject();
      const gui::PictureButton* button = windows_->set.calculator()->medicine_button(dose::kAllMedicines[i]);
      QCOMPARE(button->objectName(), medicine.value(QStringLiteral("button")).toString());
      QCOMPARE(button->text(), medicine.value(QStringLiteral("name")).toString());
      const gui::Face face = medicine.value(QStringLiteral("face")).toString() == QLatin1String("script")
                                 ? gui::Face::SegoeScript
                                 : gui::Face::SegoePrint;
      QCOMPARE(button->font().families(), gui::LayoutFont(face, 12, true).families());
    }
  }

 private:
  std::unique_ptr<test_support::ThreeWindows> windows_;
  QMap<QString, QString> shown_;  // by "<window> <control> <property>"
};

QTEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
