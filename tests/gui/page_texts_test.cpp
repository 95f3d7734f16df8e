// SPDX-License-Identifier: GPL-3.0-or-later
// The web page and the desktop windows show the same texts: every text a
// window shows or gives screen readers must stand in the page's texts
// (web/texts.json.in, as CMake fills it), and every text there for a window
// must be what the window shows. A text changed on one side only fails here.
#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <memory>

#include "dose/medicine.h"
#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "tests/gui/test_support.h"

namespace {

// What only the desktop shows, each with its reason.
const QSet<QString> kDesktopOnly = {
    // Its title is its own object name, a relic of the layout; the page
    // names itself after the program.
    QStringLiteral("Form2.windowTitle"),
    // The desktop reads only a point; the page reads a comma too and says so.
    QStringLiteral("Form2.Label3"),
    // "c c" is an abbreviation that medication-safety lists warn against:
    // the page writes "ml".
    QStringLiteral("Form2.Label5"),
    // A page cannot close its browser tab.
    QStringLiteral("Form2.Command9"),
};

QJsonObject PageTexts() {
  QFile file(QStringLiteral(":/page/texts.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the page's texts are not built in");
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Every text of a window: "windowTitle", then "<objectName>" for the text of
// labels and buttons and "<objectName>.accessibleName" (or Description) for
// what screen readers get besides.
QMap<QString, QString> WindowTexts(QWidget* window) {
  QMap<QString, QString> texts;
  texts.insert(QStringLiteral("windowTitle"), window->windowTitle());
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    if (name.isEmpty()) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (!text.isEmpty()) texts.insert(name, text);
    if (!widget->accessibleName().isEmpty())
      texts.insert(name + QStringLiteral(".accessibleName"), widget->accessibleName());
    if (!widget->accessibleDescription().isEmpty())
      texts.insert(name + QStringLiteral(".accessibleDescription"), widget->accessibleDescription());
  }
  return texts;
}

}  // namespace

class PageTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    windows_ = std::make_unique<test_support::ThreeWindows>();
    set_ = &windows_->set;
  }
  void cleanupTestCase() { windows_.reset(); }

  void SameTexts_data() {
    QTest::addColumn<QWidget*>("window");
    QTest::newRow("welcome") << static_cast<QWidget*>(set_->welcome());
    QTest::newRow("calculator") << static_cast<QWidget*>(set_->calculator());
    QTest::newRow("credits") << static_cast<QWidget*>(set_->credits());
  }

  void SameTexts() {
    QFETCH(QWidget*, window);
    const QString form = window->objectName();
    const QJsonObject page = PageTexts().value(form).toObject();
    QVERIFY2(!page.isEmpty(), qPrintable(QStringLiteral("the page has no texts for ") + form));
    const QMap<QString, QString> desktop = WindowTexts(window);
    for (auto it = desktop.cbegin(); it != desktop.cend(); ++it) {
      const QString key = form + QLatin1Char('.') + it.key();
      if (kDesktopOnly.contains(key)) continue;
      QVERIFY2(page.contains(it.key()),
               qPrintable(key + QStringLiteral(" is missing from the page's texts")));
      QCOMPARE(page.value(it.key()).toString(), it.value());
    }
    for (auto it = page.constBegin(); it != page.constEnd(); ++it) {
      QVERIFY2(desktop.contains(it.key()),
               qPrintable(form + QLatin1Char('.') + it.key() + QStringLiteral(" is not on the desktop")));
    }
  }

  // The page passes a button's position to the dose code as the medicine.
  void MedicinesInButtonOrder() {
    const QJsonArray medicines = PageTexts().value(QStringLiteral("medicines")).toArray();
    QCOMPARE(medicines.size(), static_cast<qsizetype>(dose::kAllMedicines.size()));
    for (std::size_t i = 0; i < dose::kAllMedicines.size(); ++i) {
      QCOMPARE(medicines.at(static_cast<qsizetype>(i)).toObject().value(QStringLiteral("button")).toString(),
               set_->calculator()->medicine_button(dose::kAllMedicines[i])->objectName());
    }
  }

 private:
  std::unique_ptr<test_support::ThreeWindows> windows_;
  gui::WindowSet* set_ = nullptr;
};

QTEST_MAIN(PageTextsTest)
#include "page_texts_test.moc"
