// SPDX-License-Identifier: GPL-3.0-or-later
// The windows against their layout: frames, every control's place, kind,
// text, font and colours, the tab order, the pictures, the accessible names,
// and that every character shown has a glyph in the font that shows it.
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>

#include "dose/medicine.h"
#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/dose_announcement.h"
#include "gui/fonts.h"
#include "gui/identity.h"
#include "gui/picture_box.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"
#include "texts/texts.h"

namespace {

// Compares the three open windows with expectations written out by hand: kControls gives kind,
// place, text, font and colours row by row, and smaller tables give titles, sizes and tab orders.
// One ThreeWindows set is opened before the first test and shared by the rest, so the tests read
// the windows and move the focus but click no medicine, which could disturb what a later test
// reads. System colours stand in the table as markers and are looked up while a test runs. The
// last tests check how the gui code picks a font family on the machine at hand.
enum class Kind { Label, Button, PictureButton, TextBox, PictureBox, Image };
// What lies behind a control. Transparent and Colour are settled by the row itself; the other
// three name a system colour that controls() reads from the application's palette when it runs.
enum class Fill { Transparent, Colour, ButtonFace, MenuColour, WindowBackground };

// One row of kControls. The kind decides which of the later fields count: a null family switches
// off the font and text colour checks, so points, bold and text_colour are then ignored.
struct Control {
  const char* window;
  const char* name;
  Kind kind;
  QString text;  // null: not checked here (supplied by the makers)
  // In the coordinates of the control's parent, as QWidget::geometry() reports it.
  QRect geometry;
  const char* family;  // null: no text
  qreal points;
  bool bold;
  QRgb text_colour;  // 0x1000000: the system's default
  Fill fill;
  // Read when fill is Colour and ignored otherwise, hence the plain 0 in the other rows.
  QRgb fill_colour;
  // The horizontal part alone, compared for labels and the text box. That labels start at the top
  // is checked apart from the table.
  Qt::Alignment alignment;
};

bool Installed(const QString& family) {
  for (const QString& name : QFontDatabase::families()) {
    if (name.section(QStringLiteral(" ["), 0, 0).compare(family, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The faces whose family lists controls() searches when a layout family is not installed. A family
// that heads none of these lists would still be expected under its own name, so a new face used in
// kControls belongs here too.
constexpr gui::Face kFaces[] = {gui::Face::SegoePrint, gui::Face::SegoeScript, gui::Face::Cambria,
                                gui::Face::TrebuchetMS};
// One above 0xFFFFFF, the largest value a plain red-green-blue number can take, so it cannot
// collide with a real colour in the table. The table is built before main() creates the
// application, when there is no system palette to read yet, so a marker has to stand in its place.
constexpr QRgb kDefault = 0x1000000;
// Must be defined before kControls: objects in one source file are initialised from top to bottom,
// and the rows copy it.
const QString kMakers;  // a null QString

// Transcribed from the layout tables, independently of the windows' code.
// clang-format off
const Control kControls[] = {
  // window  name        kind                 text                                  left top width height    family          points bold  text colour fill                 fill colour alignment
  {"Form1", "Image1",   Kind::Image,         kMakers,                               {344, 16, 245, 206},  nullptr,        0,     false, kDefault, Fill::Transparent,      0,        {}},
  {"Form1", "Label1",   Kind::Label,         QStringLiteral("Δοσολογία φαρμάκων για παιδιά"), {304, 256, 329, 33}, "Trebuchet MS", 14.25, true, kDefault, Fill::Transparent, 0, Qt::AlignHCenter},
  {"Form1", "Label2",   Kind::Label,         QStringLiteral("Αγαπητοί γονείς, συμβουλευτείτε την εφαρμογή μας για την σωστή δοσολογία φαρμάκων στα παιδιά έως 12 ετών."),
                                                                                    {240, 304, 481, 97},  "Segoe Script", 14.25, true,  0xC000C0, Fill::Transparent,      0,        Qt::AlignHCenter},
  {"Form1", "Command1", Kind::Button,        QStringLiteral("Είσοδος"),             {384, 432, 169, 41},  "Cambria",      14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form1", "Label3",   Kind::Label,         kMakers,                               {24, 528, 593, 33},   "Segoe Print",  12,    true,  0xFF8000, Fill::Transparent,      0,        Qt::AlignHCenter},
  {"Form1", "Command9", Kind::Button,        QStringLiteral("Συντελεστές εφαρμογής"), {656, 520, 233, 49}, "Segoe Script", 12,    true,  kDefault, Fill::ButtonFace,       0,        {}},

  {"Form2", "Picture1", Kind::PictureBox,    kMakers,                               {16, 8, 273, 297},    nullptr,        0,     false, kDefault, Fill::Transparent,      0,        {}},
  {"Form2", "Label1",   Kind::Label,         kMakers,                               {16, 304, 297, 201},  "Segoe Print",  11.25, false, kDefault, Fill::Colour,           0xC0FFC0, Qt::AlignHCenter},
  {"Form2", "Label2",   Kind::Label,         QStringLiteral("Δώστε τα κιλά και επιλέξτε το φάρμακο που θέλετε να δώσετε στο παιδί σας"),
                                                                                    {440, 8, 369, 65},    "Segoe Print",  12,    true,  0x0000FF, Fill::ButtonFace,       0,        Qt::AlignHCenter},
  {"Form2", "Command1", Kind::PictureButton, QStringLiteral("DEPON"),               {336, 224, 97, 209},  "Segoe Print",  12,    true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Label3",   Kind::Label,         QStringLiteral("Δώστε τα κιλά του παιδιού (με . όχι ,)"),
                                                                                    {456, 96, 345, 33},   "Segoe Print",  12,    true,  0x0000FF, Fill::ButtonFace,       0,        Qt::AlignLeft},
  {"Form2", "Text1",    Kind::TextBox,       QLatin1String(""),                     {528, 136, 177, 57},  "Segoe Print",  15.75, true,  0xFF0000, Fill::WindowBackground, 0,        Qt::AlignHCenter},
  {"Form2", "Label4",   Kind::Label,         QLatin1String(""),                     {544, 504, 137, 33},  "Segoe Print",  14.25, true,  0xFF0000, Fill::ButtonFace,       0,        Qt::AlignHCenter},
  {"Form2", "Label5",   Kind::Label,         QStringLiteral("c c"),                 {672, 504, 73, 25},   "Segoe Print",  14.25, true,  0xFF0000, Fill::ButtonFace,       0,        Qt::AlignHCenter},
  {"Form2", "Label6",   Kind::Label,         QStringLiteral("Δόση φαρμάκου"),       {536, 456, 249, 33},  "Segoe Print",  12,    true,  0x0000FF, Fill::MenuColour,       0,        Qt::AlignHCenter},
  {"Form2", "Command2", Kind::PictureButton, QStringLiteral("Panadol"),             {448, 224, 89, 209},  "Segoe Print",  14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Label7",   Kind::Label,         QLatin1String(""),                     {304, 552, 553, 33},  "Segoe Print",  12,    true,  0xFF8000, Fill::ButtonFace,       0,        Qt::AlignHCenter},
  {"Form2", "Command3", Kind::Button,        QStringLiteral("Aρχική"),              {904, 480, 145, 49},  "Segoe Print",  14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Command4", Kind::Button,        QStringLiteral("Ξανά"),                {792, 144, 145, 49},  "Segoe Print",  14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Command5", Kind::PictureButton, QStringLiteral("Augmentin"),           {672, 224, 121, 217}, "Segoe Script", 14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Command6", Kind::PictureButton, QStringLiteral("Ponstan"),             {552, 224, 105, 209}, "Segoe Script", 14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Command7", Kind::PictureButton, QStringLiteral("Algofren"),            {808, 224, 97, 217},  "Segoe Print",  14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Command8", Kind::PictureButton, QStringLiteral("Atarax"),              {928, 224, 81, 217},  "Segoe Print",  14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},
  {"Form2", "Command9", Kind::Button,        QStringLiteral("Έξοδος"),              {920, 552, 113, 49},  "Segoe Print",  14.25, true,  kDefault, Fill::ButtonFace,       0,        {}},

  {"Form3", "Label3",   Kind::Label,         QStringLiteral("Μαθητές"),             {32, 8, 257, 33},     "Segoe Print",  14.25, true,  0xFFC080, Fill::Colour,           0x8080FF, Qt::AlignLeft},
  {"Form3", "Label1",   Kind::Label,         kMakers,                               {32, 56, 233, 185},   "Segoe Script", 14.25, true,  0x000080, Fill::Colour,           0x8080FF, Qt::AlignLeft},
  {"Form3", "Label2",   Kind::Label,         kMakers,                               {32, 272, 361, 73},   "Segoe Print",  14.25, true,  0x800080, Fill::Colour,           0x8080FF, Qt::AlignLeft},
  {"Form3", "Label4",   Kind::Label,         kMakers,                               {32, 368, 369, 25},   "Segoe Print",  12,    true,  0xFFFF00, Fill::Colour,           0x8080FF, Qt::AlignLeft},
  {"Form3", "Command1", Kind::Button,        kMakers,                               {432, 416, 289, 57},  "Segoe Print",  12,    true,  kDefault, Fill::Colour,           0xFF8080, {}},
};
// clang-format on

}  // namespace

// The tests share one set of windows instead of opening a fresh one each, so whatever a test
// changes is still there for those after it. A new test that types a weight or asks for a dose
// must put things back or open its own set.
class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds these slots by name: initTestCase runs first, cleanupTestCase last, and the
  // others in the order declared. A slot ending in _data fills the table for the slot it is named
  // after, which then runs once for each row.
  void initTestCase();
  void cleanupTestCase();
  void frames_data();
  void frames();
  void controls_data();
  void controls();
  void makersTexts();
  void tabOrder_data();
  void tabOrder();
  void pictures();
  void accessibleNames();
  void everyCharacterHasAGlyph();
  void sameFontAsTheWholeFamilyList_data();
  void sameFontAsTheWholeFamilyList();
  void familiesToAskFor_data();
  void familiesToAskFor();

 private:
  // Turns the window name used in the tables into the open window. The set keeps ownership, so
  // callers must not delete the result.
  QWidget* Window(const QString& name) const;

  std::unique_ptr<test_support::ThreeWindows> windows_;
  // Points into windows_ and owns nothing; usable from initTestCase until cleanupTestCase.
  gui::WindowSet* set_ = nullptr;
};

void WindowLayoutTest::initTestCase() {
  windows_ = std::make_unique<test_support::ThreeWindows>();
  set_ = &windows_->set;
}

// The windows go while the QApplication still exists, which widgets need for their destruction.
void WindowLayoutTest::cleanupTestCase() { windows_.reset(); }

// Names other than Form1 and Form2 lead to the credits. A mistyped window name in a table is
// therefore looked up there instead of giving a null pointer, and frames() would notice it by the
// object name.
QWidget* WindowLayoutTest::Window(const QString& name) const {
  if (name == QLatin1String("Form1")) return set_->welcome();
  if (name == QLatin1String("Form2")) return set_->calculator();
  return set_->credits();
}

// The system's button colour can be read here directly, unlike in kControls, because Qt Test calls
// this function after the application has been created. The sizes suppose a screen with room for
// them: window_fit_test.cpp shows that the calculator must be smaller than 1062 × 622 on a lower
// screen.
void WindowLayoutTest::frames_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QColor>("background");
  QTest::newRow("welcome") << "Form1"
                           << "Εφαρμογή υπολογισμού δόσεων φαρμάκων" << QSize(899, 580) << QColor(0xE0E0E0);
  QTest::newRow("calculator") << "Form2"
                              << "Form2" << QSize(1062, 622)
                              << QApplication::palette().color(QPalette::Button);
  QTest::newRow("credits") << "Form3"
                           << "Συντελεστές εφαρμογής" << QSize(746, 486) << QColor(0x8080FF);
}

void WindowLayoutTest::frames() {
  QFETCH(QString, window);
  QFETCH(QString, title);
  QFETCH(QSize, size);
  QFETCH(QColor, background);
  QWidget* form = Window(window);
  QCOMPARE(form->objectName(), window);
  QCOMPARE(form->windowTitle(), title);
  QCOMPARE(form->size(), size);
  QCOMPARE(form->minimumSize(), size);  // fixed size
  QCOMPARE(form->maximumSize(), size);
  QVERIFY(form->autoFillBackground());
  QCOMPARE(form->palette().color(QPalette::Window), background);
}

// The table passes the index of a row, not the Control itself, which keeps that type out of Qt's
// metatype system. The tag, such as "Form2.Text1", names the control in a failure and lets one row
// be run by itself.
void WindowLayoutTest::controls_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < static_cast<int>(std::size(kControls)); ++i) {
    QTest::newRow(qPrintable(
        QStringLiteral("%1.%2").arg(QLatin1String(kControls[i].window), QLatin1String(kControls[i].name))))
        << i;
  }
}

// Checks one control in four steps: that it exists in its place, that its class and behaviour suit
// its kind, then its font, then its colours. A failed check leaves the function at once, so the
// first difference hides any later one in the same row.
void WindowLayoutTest::controls() {
  QFETCH(int, row);
  const Control& c = kControls[row];
  // findChild searches all levels below the window, so the control is found even when it sits
  // inside a container.
  QWidget* widget = Window(QLatin1String(c.window))->findChild<QWidget*>(QLatin1String(c.name));
  QVERIFY2(widget, c.name);
  QCOMPARE(widget->geometry(), c.geometry);

  QString text;
  switch (c.kind) {
    case Kind::Label:
    case Kind::Image: {
      auto* label = qobject_cast<QLabel*>(widget);
      QVERIFY(label);
      text = label->text();
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);  // labels and images take no focus
      if (c.kind == Kind::Label) {
        QVERIFY(label->wordWrap());
        // The row holds the horizontal flag alone. A label's full alignment also carries the
        // vertical one, so AlignHCenter | AlignTop would not equal AlignHCenter; the mask removes
        // the vertical part and the next check looks at it separately.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
        QVERIFY(label->alignment() & Qt::AlignTop);
      }
      break;
    }
    case Kind::Button:
    case Kind::PictureButton: {
      auto* button = qobject_cast<QPushButton*>(widget);
      QVERIFY(button);
      // Compares in both directions. A picture button is a QPushButton as well and passes the cast
      // above, so a row of kind Button must also prove that it is not one.
      QCOMPARE(qobject_cast<gui::PictureButton*>(widget) != nullptr, c.kind == Kind::PictureButton);
      // In a QDialog, Enter presses a default or auto-default button even while the focus is in a
      // text box. With both flags off, no button can be set off that way.
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
      text = button->text();
      break;
    }
    case Kind::TextBox: {
      auto* box = qobject_cast<QLineEdit*>(widget);
      QVERIFY(box);
      QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
      text = box->text();
      break;
    }
    case Kind::PictureBox:
      QVERIFY(qobject_cast<gui::PictureBox*>(widget));
      QVERIFY(qobject_cast<QFrame*>(widget)->frameWidth() > 0);  // bordered
      break;
  }
  // The test is for null, not for empty: a row with an empty but non-null text still demands that
  // the control shows nothing.
  if (!c.text.isNull()) QCOMPARE(text, c.text);

  if (c.family) {
    const QFont font = widget->font();
    // The layout's family where it is installed, otherwise its first installed stand-in.
    const QString family = QLatin1String(c.family);
    QString expected = family;
    // Finds the list that starts with the layout's family and takes its first installed entry.
    // With a list of A, B, C where only B and C are installed, B is expected. A list with nothing
    // installed fails here with a clear message instead of dereferencing the end iterator.
    if (!Installed(family)) {
      for (gui::Face face : kFaces) {
        const QStringList chain = gui::FamiliesFor(face);
        if (chain.first() != family) continue;
        const auto installed = std::find_if(chain.begin(), chain.end(), Installed);
        QVERIFY2(installed != chain.end(), qPrintable(family + QStringLiteral(": no stand-in installed")));
        expected = *installed;
      }
    }
    // This is the family the font asks for, not the one it resolves to, which
    // everyCharacterHasAGlyph checks. value(0) gives an empty string for an empty list, so a font
    // without families fails the comparison instead of stopping the program.
    QCOMPARE(font.families().value(0), expected);
    QCOMPARE(font.pointSizeF(), c.points);
    QCOMPARE(font.bold(), c.bold);
  }

  const QPalette palette = widget->palette();
  // Widgets draw their text with different palette roles: labels with WindowText, line edits with
  // Text, buttons with ButtonText. Pictures also end up with ButtonText here, but their rows have
  // no family, so it is never compared.
  const QPalette::ColorRole text_role = c.kind == Kind::Label     ? QPalette::WindowText
                                        : c.kind == Kind::TextBox ? QPalette::Text
                                                                  : QPalette::ButtonText;
  const QColor expected_text =
      c.text_colour == kDefault ? QApplication::palette().color(text_role) : QColor(c.text_colour);
  if (c.family) QCOMPARE(palette.color(text_role), expected_text);

  const bool is_button = c.kind == Kind::Button || c.kind == Kind::PictureButton;
  switch (c.fill) {
    case Fill::Transparent:
      QVERIFY(!widget->autoFillBackground());
      break;
    case Fill::Colour:
      QCOMPARE(palette.color(is_button ? QPalette::Button : QPalette::Window), QColor(c.fill_colour));
      // A label paints its own background only when it is told to fill it; without this flag the
      // right palette colour would never be seen. A button draws its face from the Button role and
      // needs no such flag.
      if (!is_button) QVERIFY(widget->autoFillBackground());
      break;
    case Fill::ButtonFace:
      // Filling is not demanded here. The labels with this fill all stand on the calculator, whose
      // own background is the same button colour, so they look alike with or without it.
      QCOMPARE(palette.color(is_button ? QPalette::Button : QPalette::Window),
               QApplication::palette().color(QPalette::Button));
      break;
    case Fill::MenuColour:
      QVERIFY(widget->autoFillBackground());
      // Menus can have a palette of their own, so the colour is asked for by class name; the
      // application's general palette may hold a different one.
      QCOMPARE(palette.color(QPalette::Window), QApplication::palette("QMenu").color(QPalette::Window));
      break;
    case Fill::WindowBackground:
      QCOMPARE(palette.color(QPalette::Base), QApplication::palette().color(QPalette::Base));
      break;
  }
}

void WindowLayoutTest::makersTexts() {
  const QString caution = set_->calculator()->caution()->text();
  QVERIFY(caution.startsWith(QStringLiteral(
      "Προσοχή !!! Η εφαρμογή μας δεν αντικαθιστά τον γιατρό σας, αλλά σας βοηθά σε μια επείγουσα "
      "στιγμή να ελέγξετε αν η δοσολογία που θέλετε να δώσετε, είναι η σωστή. Συμβουλευτήκαμε την "
      "παιδίατρο κ. ")));
  // The makers' names come from cmake/identity.cmake, whatever they are.
  QVERIFY(caution.endsWith(QStringLiteral("κ. ") + QString::fromUtf8(identity::kPaediatrician)));
  QCOMPARE(set_->credits()->teacher()->text(),
           QStringLiteral("Υπεύθυνη Εκπαιδευτικός: ") + QString::fromUtf8(identity::kTeacher));
  QCOMPARE(set_->credits()->students()->text(), QString::fromUtf8(identity::kStudents));
  QCOMPARE(set_->credits()->school()->text(), QString::fromUtf8(identity::kSchool));
  // The comparison above would accept a line break in the configured name, since both sides come
  // from the same constant, so it is ruled out separately.
  QVERIFY(!set_->credits()->school()->text().contains(QLatin1Char('\n')));
  // Asking for "20" alone lets any year from 2000 to 2099 pass, so the test need not change with
  // the calendar.
  QVERIFY(set_->welcome()->notice()->text().contains(QStringLiteral("20")));  // the year
  // The caption must be a bare host in lower case, with the scheme before it and a single slash
  // after it: a path, a port or a capital letter fails.
  QVERIFY(QRegularExpression(QStringLiteral("^http://[a-z0-9.-]+/$"))
              .match(set_->credits()->site_button()->text())
              .hasMatch());
}

// The orders are spelled out here and not taken from gui::kCalculatorWindowTabOrder, so an
// unintended change to that list cannot change the expectation along with it.
void WindowLayoutTest::tabOrder_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("welcome") << "Form1" << QStringList{"Command1", "Command9"};
  QTest::newRow("calculator") << "Form2" << QStringList{"Picture1", "Command1", "Text1",    "Command2",
                                                        "Command3", "Command4", "Command5", "Command6",
                                                        "Command7", "Command8", "Command9"};
  QTest::newRow("credits") << "Form3" << QStringList{"Command1"};
}

// Walks the window with real Tab presses and notes where the focus lands. One step more than there
// are controls shows that the walk closes: the welcome window gives Command1, Command9, Command1.
void WindowLayoutTest::tabOrder() {
  QFETCH(QString, window);
  QFETCH(QStringList, order);
  QWidget* form = Window(window);
  form->show();
  form->activateWindow();
  // Must come before the focus is used: until a window of the application is active, focusWidget()
  // can be null, and the loop below dereferences it.
  QVERIFY(QTest::qWaitForWindowActive(form));
  form->findChild<QWidget*>(order.first())->setFocus(Qt::TabFocusReason);
  QStringList visited;
  for (int i = 0; i < order.size() + 1; ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(visited, order + QStringList{order.first()});  // and round again
}

void WindowLayoutTest::pictures() {
  const QPixmap pouring = set_->welcome()->picture()->pixmap();
  QCOMPARE(pouring.size(), QSize(245, 206));
  // The picture keeps its own 270 × 300 although its control is 273 × 297, so a picture scaled to
  // the control would fail here.
  QCOMPARE(set_->calculator()->doctor_picture()->picture().size(), QSize(270, 300));
  // Each medicine's button shows its own drawing, at the drawing's size.
  for (const texts::Medicine& medicine : texts::kMedicines) {
    // Read straight from the assets directory, so the button's picture is compared with the source
    // drawing and not with another copy held by the program.
    const QImage drawing(QStringLiteral(ASSETS_DIR "/%1.jpg").arg(QLatin1String(medicine.picture)));
    QVERIFY2(!drawing.isNull(), medicine.picture);
    const QImage shown = set_->calculator()->medicine_button(medicine.id)->picture().toImage();
    // QImage calls two images different when their pixel formats differ, and a pixmap's format
    // depends on the platform. Bringing both to RGB32 leaves size and pixels to decide.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), drawing.convertToFormat(QImage::Format_RGB32));
  }
}

// Asks for what a screen reader would be told about each window and every widget inside it. The
// branches go from the specific to the general, and any widget that fits none of them is held to
// the rules for pictures, so a new kind of control needs a branch of its own.
void WindowLayoutTest::accessibleNames() {
  const auto greek = [](const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Greek; });
  };
  for (const char* window : {"Form1", "Form2", "Form3"}) {
    QWidget* form = Window(QLatin1String(window));
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(form);
    QCOMPARE(frame->role(), QAccessible::Window);  // a frame, not a filler
    QCOMPARE(frame->text(QAccessible::Name), form->windowTitle());
    for (QWidget* widget : form->findChildren<QWidget*>()) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      QVERIFY(accessible);
      const QString name = accessible->text(QAccessible::Name);
      if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(name, button->text());  // found by its caption
        QCOMPARE(accessible->role(), QAccessible::Button);
      } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
        // A label that carries a pixmap does not come here: the condition above sends it on to the
        // picture checks.
        QCOMPARE(name, label->text());  // found by its text, empty when it shows nothing
      } else if (qobject_cast<gui::DoseAnnouncement*>(widget)) {
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QVERIFY(name.isEmpty());  // nothing announced yet
      } else if (qobject_cast<QLineEdit*>(widget)) {
        // A text box has no caption to be known by, so its name has to be supplied separately.
        QVERIFY(!name.isEmpty());
      } else {  // the two pictures
        QCOMPARE(accessible->role(), QAccessible::Graphic);
        QVERIFY2(greek(name) && greek(accessible->text(QAccessible::Description)),
                 qPrintable(widget->objectName()));
        // Null when the widget's accessible object does not describe an image, so it is checked
        // before its size is read.
        QVERIFY(accessible->imageInterface());
        QVERIFY(!accessible->imageInterface()->imageSize().isEmpty());
      }
    }
  }
}

// Takes each widget's present text, adds what the dose label, the interval message and the weight
// box may show later, and looks up every character in the one font the widget resolves to.
void WindowLayoutTest::everyCharacterHasAGlyph() {
  // Texts that appear later: the messages, every dose, the overflow warning.
  QString later = QString::fromUtf8(texts::calculator::wait::kFourHours) +
                  QString::fromUtf8(texts::calculator::wait::kTwelveHours) +
                  QStringLiteral("0123456789.,-E+") + QString::fromUtf8(texts::calculator::kTooHeavyReason);
  for (const char* window : {"Form1", "Form2", "Form3"}) {
    for (QWidget* widget : Window(QLatin1String(window))->findChildren<QWidget*>()) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      if (widget == set_->calculator()->dose_label() || widget == set_->calculator()->interval_message() ||
          widget == set_->calculator()->weight_box()) {
        text += later;
      }
      // Skips pictures and anything else without text; the three widgets given the later texts are
      // never empty at this point.
      if (text.isEmpty()) continue;
      const QFont font = widget->font();
      const QString resolved = QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);  // no foundry
      // Without this check a system substitute that happens to have the glyphs would pass,
      // although nobody chose it.
      QVERIFY2(font.families().contains(resolved),
               qPrintable(widget->objectName() + QStringLiteral(" resolved to ") + resolved +
                          QStringLiteral(", not a chosen family")));
      // A QRawFont stands for a single font, without the fallback fonts Qt borrows missing glyphs
      // from when it draws text. Asking the QFont instead could hide a missing letter behind a
      // borrowed one.
      const QRawFont raw = QRawFont::fromFont(font);
      for (const QChar ch : text) {
        if (ch.isSpace()) continue;
        // A QChar is one UTF-16 unit, so the message can give its code in four hexadecimal digits:
        // a capital alpha is reported as U+0391.
        QVERIFY2(raw.supportsCharacter(ch),
                 qPrintable(QStringLiteral("%1 in %2: no glyph for '%3' (U+%4) in %5")
                                .arg(widget->objectName(), QLatin1String(window), ch)
                                .arg(ch.unicode(), 4, 16, QLatin1Char('0'))
                                .arg(resolved)));
      }
    }
  }
}

// The rows cover all four faces with sizes and weights that occur in kControls, including the one
// text that is not bold.
void WindowLayoutTest::sameFontAsTheWholeFamilyList_data() {
  QTest::addColumn<gui::Face>("face");
  QTest::addColumn<qreal>("points");
  QTest::addColumn<bool>("bold");
  QTest::newRow("Segoe Print 12 bold") << gui::Face::SegoePrint << 12.0 << true;
  QTest::newRow("Segoe Print 11.25") << gui::Face::SegoePrint << 11.25 << false;
  QTest::newRow("Segoe Script 14.25 bold") << gui::Face::SegoeScript << 14.25 << true;
  QTest::newRow("Cambria 14.25 bold") << gui::Face::Cambria << 14.25 << true;
  QTest::newRow("Trebuchet MS 14.25 bold") << gui::Face::TrebuchetMS << 14.25 << true;
}

// Asking for one family must pick the very font that the whole list picks.
void WindowLayoutTest::sameFontAsTheWholeFamilyList() {
  QFETCH(gui::Face, face);
  QFETCH(qreal, points);
  QFETCH(bool, bold);
  QFont whole_list;
  whole_list.setFamilies(gui::FamiliesFor(face));
  whole_list.setPointSizeF(points);
  whole_list.setBold(bold);
  const QFont asked = gui::LayoutFont(face, points, bold);
  // QFontInfo tells what the system really matched, not what was requested; comparing the two
  // QFont objects would only compare the requests, which may list different families.
  const QFontInfo expected(whole_list), got(asked);
  QCOMPARE(got.family(), expected.family());
  QCOMPARE(got.styleName(), expected.styleName());
  QCOMPARE(got.pointSizeF(), expected.pointSizeF());
  // Asks the loaded font for its own name, a second check that does not rest on the name the
  // matching step reports.
  QCOMPARE(QRawFont::fromFont(asked).familyName(), QRawFont::fromFont(whole_list).familyName());
}

// The rows set out the rule: the first installed family is returned alone, spelled as the caller
// wrote it, and the whole list comes back unchanged when none is installed.
void WindowLayoutTest::familiesToAskFor_data() {
  QTest::addColumn<QStringList>("families");
  QTest::addColumn<QStringList>("expected");
  const QString missing = QStringLiteral("No Such Family Here");
  const QString dejavu = QStringLiteral("DejaVu Sans");  // always installed with fontconfig
  QTest::newRow("installed first") << QStringList{dejavu, missing} << QStringList{dejavu};
  QTest::newRow("missing first") << QStringList{missing, dejavu} << QStringList{dejavu};
  QTest::newRow("any letter case") << QStringList{missing, QStringLiteral("dejavu sans")}
                                   << QStringList{QStringLiteral("dejavu sans")};
  // Fontconfig names it second to "DejaVu Sans"; Qt lists it as a family of
  // its own. Where fonts come without fontconfig, there is no second name.
  const QString condensed = QStringLiteral("DejaVu Sans Condensed");
  if (!qEnvironmentVariableIsSet("NO_SECOND_FAMILY_NAMES")) {
    // Here both the second and the third entry are installed. The second must win, so a family
    // known by a secondary name counts as installed and is not passed over for "DejaVu Sans".
    QTest::newRow("second family name") << QStringList{missing, condensed, dejavu} << QStringList{condensed};
  }
  QTest::newRow("none installed: all kept")
      << QStringList{missing, missing + QLatin1Char('2')} << QStringList{missing, missing + QLatin1Char('2')};
}

void WindowLayoutTest::familiesToAskFor() {
  QFETCH(QStringList, families);
  QFETCH(QStringList, expected);
  QCOMPARE(gui::FamiliesToAskFor(families), expected);
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
