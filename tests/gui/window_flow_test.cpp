// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does with the windows: entering, computing, clearing,
// switching, the credits, ending and closing.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/calculator_window.h"
#include "gui/credits_window.h"
#include "gui/identity.h"
#include "gui/picture_button.h"
#include "gui/welcome_window.h"
#include "gui/window_set.h"
#include "platform/program_starter.h"
#include "tests/gui/test_support.h"

using gui::CalculatorWindow;
using gui::WindowSet;

namespace {

// The two interval messages are compared in full, accents included, so rewording either one in the
// program means changing it here too. Algofren has no constant of its own because it writes no
// message.
const QString kFourHours = QStringLiteral("Μην δώσετε την επόμενη δόση αν δεν περάσουν 4 ώρες");
const QString kTwelveHours = QStringLiteral("Μην δώσετε την επόμενη δόση αν δεν περάσουν 12 ώρες");

// Runs the application's event loop as the program does; returns its exit
// code, or kStillRunning if nothing ended it within `deadline_ms`. A loop that
// must end gets a long deadline, so that a busy machine never fails it; one
// that must keep running is watched for half a second.
constexpr int kStillRunning = -100;
constexpr int kMustEnd = 60'000;
constexpr int kMustKeepRunning = 500;
// The guard timer can only fire inside exec(), so one deadline covers both outcomes: a loop that
// ends by itself returns its own code, normally 0, and one that does not is ended with
// kStillRunning. That value must stay different from any code the program exits with. The guard is
// local, so a loop that ends early takes its timer with it and cannot cut short a later call.
int RunEventLoop(int deadline_ms) {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
  guard.start(deadline_ms);
  return QApplication::exec();
}

// What the calculator shows: the weight box, the dose and the message.
QStringList Shown(const gui::CalculatorWindow* calculator) {
  // The order is weight, dose, message; kNothingShown and the lists written out in the tests rely
  // on it.
  return {calculator->weight_box()->text(), calculator->dose_label()->text(),
          calculator->interval_message()->text()};
}
// A default QString compares equal to an empty text, so this matches three emptied fields as well
// as three that were never filled.
const QStringList kNothingShown{QString(), QString(), QString()};

// Clicks the button and returns the text of the warning box it opens, which
// it then closes as the parent would; empty if none opened.
QString ClickAndReadWarning(QWidget* button) {
  QString said;
  // This has to be queued before the click. A modal box runs its own event loop inside the
  // button's handler, so mouseClick does not return until the box is closed; the zero timer fires
  // in that inner loop, reads the text and accepts the box. Queued after the click, it would never
  // get its turn.
  QTimer::singleShot(0, button, [&said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    said = box->text();
    box->accept();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  return said;
}

}  // namespace

class WindowFlowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init and cleanup by these names around each test, and around each data row, so
  // no row sees the text or focus left by the one before.
  void init();
  void cleanup();

  void startShowsOnlyTheWelcomeWindow();
  void theCalculatorIsPreparedOutOfSight();
  void enteringBeforeThePreparationGetsTheWholeCalculator();
  void enteringPutsTheCursorInTheWeightBox();
  void enterHomeEnterKeepsEverything();
  void medicineShowsDoseAndMessage_data();
  void medicineShowsDoseAndMessage();
  void algofrenLeavesTheMessageAlone();
  void messageFollowsTheLastMedicine();
  void focusStaysOnTheClickedButton();
  void keyboardActivatesAFocusedMedicine();
  void enterAndEscapeInTheWeightBoxComputeNothing();
  void clearEmptiesAndReturnsTheCursor();
  void overflowWarnsAndKeepsEverything();
  void aLongPasteIsKeptWhole();
  void creditsOpenOnceAndStayOpenAcrossSwitching();
  void creditsCanBeClosedAndOpenedAgain();
  void creditsButtonOpensTheSiteEveryClick();
  void aBrowserThatDoesNotStartIsExplained();
  void keypadDecimalKeyTypesAPoint_data();
  void keypadDecimalKeyTypesAPoint();
  void exitClosesEveryWindow();
  void closingTheLastVisibleWindowEndsTheProgram();
  void aHiddenWindowDoesNotHoldTheProgramOpen();

 private:
  // Kept out of the slots section, since Qt Test would otherwise run it as a test.
  gui::CalculatorWindow* Enter();

  test_support::RecordingProgramStarter* starter_ = nullptr;
  // Unlike the starter and the window set, this one lives as long as the test object, so init()
  // has to empty its record.
  test_support::RecordingAnnouncer announcer_;
  WindowSet* set_ = nullptr;
};

// The starter comes first because the window set is built with references to it and to the
// announcer. Waiting for exposure means each test starts with the welcome window on screen; the
// one test that needs an earlier moment builds its own set.
void WindowFlowTest::init() {
  starter_ = new test_support::RecordingProgramStarter;
  announcer_.said.clear();
  set_ = new WindowSet(*starter_, announcer_);
  set_->Start();
  QVERIFY(QTest::qWaitForWindowExposed(set_->welcome()));
}

// The reverse of init(): the window set goes before the starter it was given. The pointers are
// left as they are because init() assigns both again before the next test.
void WindowFlowTest::cleanup() {
  delete set_;
  delete starter_;
}

// Returns null if the click produced no calculator. The result of the wait is dropped on purpose:
// QVERIFY leaves a function by a bare return, so it cannot be used in one that returns a value,
// and the callers' own checks have to catch a window that did not appear.
gui::CalculatorWindow* WindowFlowTest::Enter() {
  QTest::mouseClick(set_->welcome()->enter_button(), Qt::LeftButton);
  gui::CalculatorWindow* calculator = set_->calculator();
  if (calculator) (void)QTest::qWaitForWindowExposed(calculator);
  return calculator;
}

void WindowFlowTest::startShowsOnlyTheWelcomeWindow() {
  QVERIFY(set_->welcome()->isVisible());
  // Either state is right here. The calculator is prepared some time after the welcome window
  // shows, and init() has already let events run, so it may be missing still or exist unseen. The
  // credits window has no such preparation and must not exist until it is asked for.
  QVERIFY(!set_->calculator() || !set_->calculator()->isVisible());
  QVERIFY(set_->credits() == nullptr);
  QCOMPARE(set_->welcome()->windowTitle(), QStringLiteral("Εφαρμογή υπολογισμού δόσεων φαρμάκων"));
}

// Once the welcome window is on screen, the calculator is made ready out of
// sight: no window of its own for the desktop or a screen reader to see,
// nothing said, the focus left where it was; entering then shows it.
void WindowFlowTest::theCalculatorIsPreparedOutOfSight() {
  QWidget* const focused = QApplication::focusWidget();
  // QTRY_VERIFY keeps the event loop turning while it polls, which is what lets the pending
  // preparation run.
  QTRY_VERIFY(set_->calculator() != nullptr);
  CalculatorWindow* calculator = set_->calculator();
  QVERIFY(!calculator->isVisible());
  // A null windowHandle() is a stronger check than being invisible: a widget can be hidden and
  // still own a native window. Anything in the preparation that forces one into being, such as
  // asking for winId(), would fail here.
  QVERIFY(calculator->windowHandle() == nullptr);
  QCOMPARE(QApplication::focusWidget(), focused);
  QVERIFY(announcer_.said.isEmpty());

  // Getting the same pointer back shows that entering uses the prepared window and does not build
  // another.
  QCOMPARE(Enter(), calculator);
  QCOMPARE(Shown(calculator), kNothingShown);
  QTRY_COMPARE(QApplication::focusWidget(), calculator->weight_box());
}

// A parent who enters before the welcome window has even been painted gets
// the calculator at once and whole, and the preparation that comes later
// makes no second one.
void WindowFlowTest::enteringBeforeThePreparationGetsTheWholeCalculator() {
  // The set from init() may already have its calculator, so it is replaced. No events are
  // processed between Start() and the click, which forces the click itself to create the
  // calculator. cleanup() later deletes this new set.
  delete set_;
  set_ = new WindowSet(*starter_, announcer_);
  set_->Start();
  QTest::mouseClick(set_->welcome()->enter_button(), Qt::LeftButton);
  CalculatorWindow* calculator = set_->calculator();
  QVERIFY(calculator && calculator->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(calculator));
  for (dose::Medicine medicine : dose::kAllMedicines)
    QVERIFY(calculator->medicine_button(medicine)->isVisible());
  QTRY_COMPARE(QApplication::focusWidget(), calculator->weight_box());
  // Gives a preparation still in the queue its chance to run; the pointer compared next would
  // differ if it had replaced the calculator.
  QCoreApplication::processEvents();
  QCOMPARE(set_->calculator(), calculator);
}

void WindowFlowTest::enteringPutsTheCursorInTheWeightBox() {
  gui::CalculatorWindow* calculator = Enter();
  QVERIFY(calculator);
  QVERIFY(calculator->isVisible());
  QVERIFY(!set_->welcome()->isVisible());
  QCOMPARE(Shown(calculator), kNothingShown);
  QTRY_COMPARE(QApplication::focusWidget(), calculator->weight_box());
}

void WindowFlowTest::enterHomeEnterKeepsEverything() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  QTest::mouseClick(calculator->home_button(), Qt::LeftButton);  // Aρχική
  QVERIFY(set_->welcome()->isVisible());
  QVERIFY(!calculator->isVisible());

  QTest::mouseClick(set_->welcome()->enter_button(), Qt::LeftButton);
  // Switching hides and shows windows without destroying them, and that is how the weight, dose
  // and message survive the trip.
  QCOMPARE(set_->calculator(), calculator);  // the same window, not a new one
  QVERIFY(calculator->isVisible());
  QCOMPARE(calculator->weight_box()->text(), QStringLiteral("10"));
  QCOMPARE(calculator->dose_label()->text(), test_support::Decimal("6.25"));
  QCOMPARE(calculator->interval_message()->text(), kFourHours);
  QTRY_COMPARE(QApplication::focusWidget(), calculator->weight_box());
}

// The DEPON rows share one rate, 0.625 per kilo: 10 gives 6.25, -10 gives -6.25, and "12,5" is
// read only up to the comma, so 12 gives 7.5. Text without a leading number counts as 0, yet still
// brings a dose and the message. Expected doses with decimals go through test_support::Decimal;
// whole ones are plain literals.
void WindowFlowTest::medicineShowsDoseAndMessage_data() {
  QTest::addColumn<QString>("weight");
  QTest::addColumn<dose::Medicine>("medicine");
  QTest::addColumn<QString>("dose");
  QTest::addColumn<QString>("message");

  // clang-format off
  QTest::newRow("DEPON 10 kg")                 << "10"   << dose::Medicine::Depon     << test_support::Decimal("6.25")  << kFourHours;
  QTest::newRow("Panadol 10 kg")               << "10"   << dose::Medicine::Panadol   << "5"                            << kFourHours;
  QTest::newRow("Augmentin 10 kg")             << "10"   << dose::Medicine::Augmentin << test_support::Decimal("2.67")  << kTwelveHours;
  QTest::newRow("Ponstan 7.3 kg")              << "7.3"  << dose::Medicine::Ponstan   << test_support::Decimal("3.65")  << kFourHours;
  // At half the weight the dose would be 15, and the cap makes it 10. The message is empty because
  // each row starts with a fresh calculator and Algofren leaves the message as it finds it.
  QTest::newRow("Algofren 30 kg is capped")    << "30"   << dose::Medicine::Algofren  << "10"                           << QString();
  // Half of 5 is 2.5, exactly between two whole numbers, and the even one, 2, is shown. Rounding
  // halves upward would give 3.
  QTest::newRow("Atarax 5 kg ties to even")    << "5"    << dose::Medicine::Atarax    << "2"                            << kFourHours;
  QTest::newRow("empty box gives 0")           << ""     << dose::Medicine::Depon     << "0"                            << kFourHours;
  QTest::newRow("comma reads the whole kilos") << "12,5" << dose::Medicine::Depon     << test_support::Decimal("7.5")   << kFourHours;
  QTest::newRow("letters give 0")              << "κιλά" << dose::Medicine::Panadol   << "0"                            << kFourHours;
  QTest::newRow("negative weight")             << "-10"  << dose::Medicine::Depon     << test_support::Decimal("-6.25") << kFourHours;
  // clang-format on
}

void WindowFlowTest::medicineShowsDoseAndMessage() {
  QFETCH(QString, weight);
  QFETCH(dose::Medicine, medicine);
  QFETCH(QString, dose);
  QFETCH(QString, message);
  gui::CalculatorWindow* calculator = Enter();
  // QTest types Latin-1 only; Greek letters go in as an input method would put them.
  if (weight == QString::fromLatin1(weight.toLatin1())) {
    QTest::keyClicks(calculator->weight_box(), weight);
  } else {
    calculator->weight_box()->insert(weight);
  }
  QTest::mouseClick(calculator->medicine_button(medicine), Qt::LeftButton);
  QCOMPARE(calculator->dose_label()->text(), dose);
  QCOMPARE(calculator->interval_message()->text(), message);
  QCOMPARE(calculator->weight_box()->text(), weight);  // the weight box keeps what was typed
}

void WindowFlowTest::algofrenLeavesTheMessageAlone() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);  // DEPON: four hours
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Algofren), Qt::LeftButton);  // Algofren
  QCOMPARE(calculator->dose_label()->text(), QStringLiteral("5"));
  QCOMPARE(calculator->interval_message()->text(), kFourHours);
  // Each dose reaches the screen reader through the announcer (on Windows, a
  // UI Automation notification). The message is said only when it is new to the listener.
  const QStringList expected = {QStringLiteral("Δόση φαρμάκου ") + test_support::Decimal("6.25") +
                                    QStringLiteral(" c c. ") + kFourHours,
                                QStringLiteral("Δόση φαρμάκου 5 c c")};
  // Comparing the whole list also proves that nothing else was said, neither on entering nor while
  // typing. The second entry has no message because the four hours were already announced with the
  // first dose.
  QCOMPARE(announcer_.said, expected);
}

void WindowFlowTest::messageFollowsTheLastMedicine() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Algofren), Qt::LeftButton);
  // Algofren in between leaves the four hours standing, so this click has to replace a message
  // that is two medicines old.
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Augmentin),
                    Qt::LeftButton);  // Augmentin replaces it
  QCOMPARE(calculator->dose_label()->text(), test_support::Decimal("2.67"));
  QCOMPARE(calculator->interval_message()->text(), kTwelveHours);
}

void WindowFlowTest::focusStaysOnTheClickedButton() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("20"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Ponstan), Qt::LeftButton);
  // Polled, since focus can settle a little after the click. Medicines differ here from the clear
  // button, which sends the focus back to the weight box.
  QTRY_COMPARE(QApplication::focusWidget(), calculator->medicine_button(dose::Medicine::Ponstan));
  QCOMPARE(calculator->dose_label()->text(), QStringLiteral("10"));
}

void WindowFlowTest::keyboardActivatesAFocusedMedicine() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("12.5"));
  calculator->medicine_button(dose::Medicine::Panadol)->setFocus();
  // A button acts on Space when the key is released; keyClick sends both the press and the
  // release.
  QTest::keyClick(calculator->medicine_button(dose::Medicine::Panadol), Qt::Key_Space);
  // Panadol doses are shown as whole numbers. The widest Panadol row in whole_dose_test.cpp
  // implies 0.46875 per kilo, so 12.5 gives about 5.86, shown as 6.
  QCOMPARE(calculator->dose_label()->text(), QStringLiteral("6"));
  QCOMPARE(calculator->interval_message()->text(), kFourHours);
}

void WindowFlowTest::enterAndEscapeInTheWeightBoxComputeNothing() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  // Qt gives the main Return key and the keypad Enter key separate codes, so both are tried.
  // Checking once after the loop is enough, because nothing in it would take away a dose that one
  // of the keys had computed.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(calculator->weight_box(), key);
  }
  QCOMPARE(Shown(calculator), (QStringList{QStringLiteral("10"), QString(), QString()}));
  QVERIFY(calculator->isVisible());
}

void WindowFlowTest::clearEmptiesAndReturnsTheCursor() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  QTest::mouseClick(calculator->clear_button(), Qt::LeftButton);  // Ξανά
  QCOMPARE(Shown(calculator), kNothingShown);
  QTRY_COMPARE(QApplication::focusWidget(), calculator->weight_box());
}

// 1e39 is beyond the largest 32-bit float, about 3.4e38. The weight itself is what counts as too
// large: Augmentin's dose would be near 2.67e38, which would still fit, and the warning is
// expected there too. A first valid dose is computed so that there is something on screen for a
// failed one to disturb.
void WindowFlowTest::overflowWarnsAndKeepsEverything() {
  gui::CalculatorWindow* calculator = Enter();
  QTest::keyClicks(calculator->weight_box(), QStringLiteral("10"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  calculator->weight_box()->setText(QStringLiteral("1e39"));

  for (const dose::Medicine medicine : dose::kAllMedicines) {
    gui::PictureButton* button = calculator->medicine_button(medicine);
    const QString said = ClickAndReadWarning(button);
    QVERIFY2(said.contains(QStringLiteral("πολύ μεγάλο")),
             qPrintable(button->objectName() + QStringLiteral(": ") + said));
    QCOMPARE(calculator->dose_label()->text(), test_support::Decimal("6.25"));  // untouched
    // The dose and its message must stay together: keeping one while clearing the other would pair
    // a dose with the wrong interval.
    QCOMPARE(calculator->interval_message()->text(), kFourHours);
    QCOMPARE(calculator->weight_box()->text(), QStringLiteral("1e39"));
    QVERIFY(calculator->isVisible());
  }
  // The program goes on: a sensible weight works again.
  calculator->weight_box()->setText(QStringLiteral("20"));
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Augmentin), Qt::LeftButton);
  QCOMPARE(calculator->dose_label()->text(), test_support::Decimal("5.33"));
}

void WindowFlowTest::aLongPasteIsKeptWhole() {
  // Far past QLineEdit's default limit of 32767, which would keep only blanks.
  const QString pasted = QString(99'998, QLatin1Char(' ')) + QStringLiteral("10");
  gui::CalculatorWindow* calculator = Enter();
  QApplication::clipboard()->setText(pasted);
  // Goes through the clipboard and the paste shortcut, the way a user would do it. The text is
  // 100,000 characters with the digits at the very end, so a dose of 6.25 can appear only if the
  // end survived and the leading blanks were skipped; blanks alone would give 0.
  QTest::keyClick(calculator->weight_box(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(calculator->weight_box()->text().size(), pasted.size());
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  QCOMPARE(calculator->dose_label()->text(), test_support::Decimal("6.25"));
}

void WindowFlowTest::creditsOpenOnceAndStayOpenAcrossSwitching() {
  QTest::mouseClick(set_->welcome()->credits_button(), Qt::LeftButton);
  gui::CreditsWindow* credits = set_->credits();
  QVERIFY(credits && credits->isVisible());
  QVERIFY(set_->welcome()->isVisible());                     // nothing is hidden
  QCOMPARE(credits->focusWidget(), credits->site_button());  // its only focusable control
  QTest::mouseClick(set_->welcome()->credits_button(), Qt::LeftButton);
  QCOMPARE(set_->credits(), credits);  // one credits window, brought to the front
  // Counting by object name over all top-level widgets, hidden ones included, would find a second
  // credits window even if the set no longer pointed to it. The pointer check above could not.
  int credits_windows = 0;
  for (QWidget* window : QApplication::topLevelWidgets())
    credits_windows += window->objectName() == QLatin1String("Form3");
  QCOMPARE(credits_windows, 1);

  gui::CalculatorWindow* calculator = Enter();
  QVERIFY(credits->isVisible());
  QTest::mouseClick(calculator->home_button(), Qt::LeftButton);
  QVERIFY(credits->isVisible());
}

void WindowFlowTest::creditsCanBeClosedAndOpenedAgain() {
  set_->ShowCredits();
  // Closing only hides the window. The set still hands out the same live object afterwards, which
  // the next line relies on.
  QVERIFY(set_->credits()->close());
  QVERIFY(!set_->credits()->isVisible());
  QVERIFY(set_->welcome()->isVisible());
  set_->ShowCredits();
  QVERIFY(set_->credits()->isVisible());
}

void WindowFlowTest::creditsButtonOpensTheSiteEveryClick() {
  set_->ShowCredits();
  QPushButton* site = set_->credits()->site_button();
  QTest::mouseClick(site, Qt::LeftButton);
  QTest::mouseClick(site, Qt::LeftButton);
  QCOMPARE(starter_->opened.size(), 2);
  // The page of cmake/identity.cmake, every time; the button shows its site's root.
  const QUrl page(QString::fromUtf8(identity::kSiteAddress));
  for (const QUrl& address : starter_->opened) QCOMPARE(address, page);
  // The button's text is built from the scheme and host alone, so a page deeper in the site
  // changes what opens but not what the button shows.
  QCOMPARE(site->text(), page.scheme() + QStringLiteral("://") + page.host() + QLatin1Char('/'));
}

void WindowFlowTest::aBrowserThatDoesNotStartIsExplained() {
  // Must be set before the click, since the starter's answer decides whether the warning opens.
  starter_->starts = false;
  set_->ShowCredits();
  const QString said = ClickAndReadWarning(set_->credits()->site_button());
  QVERIFY2(said.contains(gui::CreditsWindow::SiteAddress().toString()), qPrintable(said));
  QVERIFY(said.contains(QStringLiteral("δεν άνοιξε")));
  QVERIFY(set_->credits()->isVisible());  // and the program goes on
  // The failed attempt is recorded as well, so a count of one means that the program tried once
  // and did not retry by itself.
  QCOMPARE(starter_->opened.size(), 1);
}

void WindowFlowTest::keypadDecimalKeyTypesAPoint_data() {
  // The column type has to match exactly what the rows stream in, which is why they wrap the
  // single flag and the empty set in Qt::KeyboardModifiers.
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("dose");
  // The Greek layout's keypad decimal key sends a comma with the keypad modifier.
  QTest::newRow("keypad comma is a point")
      << Qt::KeyboardModifiers(Qt::KeypadModifier) << "12.5" << test_support::Decimal("7.8125");
  QTest::newRow("main keyboard comma stays a comma")
      << Qt::KeyboardModifiers() << "12,5" << test_support::Decimal("7.5");
}

// The digits carry the keypad modifier in both rows, so only the comma key's modifier decides the
// result. As a point it gives 12.5 × 0.625 = 7.8125; as a comma the weight is read as 12 and gives
// 7.5.
void WindowFlowTest::keypadDecimalKeyTypesAPoint() {
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, typed);
  QFETCH(QString, dose);
  gui::CalculatorWindow* calculator = Enter();
  QLineEdit* box = calculator->weight_box();
  QTest::keyClick(box, Qt::Key_1, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_2, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_Comma, modifiers);
  QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
  QCOMPARE(box->text(), typed);
  QTest::mouseClick(calculator->medicine_button(dose::Medicine::Depon), Qt::LeftButton);
  QCOMPARE(calculator->dose_label()->text(), dose);
}

void WindowFlowTest::exitClosesEveryWindow() {
  set_->ShowCredits();
  gui::CalculatorWindow* calculator = Enter();
  // The click is queued so that it happens with the event loop already running; a request to quit
  // made before exec() has no effect. The credits window is open at that moment, so a return of 0
  // shows that the exit button does not wait for the other windows to be closed.
  QTimer::singleShot(0, calculator,
                     [calculator] { QTest::mouseClick(calculator->exit_button(), Qt::LeftButton); });
  QCOMPARE(RunEventLoop(kMustEnd), 0);  // Έξοδος ends the event loop at once
  QVERIFY(!calculator->isVisible());
  QVERIFY(!set_->welcome()->isVisible());
  QVERIFY(!set_->credits()->isVisible());
}

// Two runs of the loop on the same windows: the first must reach its deadline, because the credits
// window is still visible, and the second must end by itself. A calculator prepared out of sight
// may exist throughout and must not count as open.
void WindowFlowTest::closingTheLastVisibleWindowEndsTheProgram() {
  set_->ShowCredits();
  QTimer::singleShot(0, set_->welcome(), &QWidget::close);
  QCOMPARE(RunEventLoop(kMustKeepRunning), kStillRunning);  // the credits window is still open
  QTimer::singleShot(0, set_->credits(), &QWidget::close);
  QCOMPARE(RunEventLoop(kMustEnd), 0);
}

void WindowFlowTest::aHiddenWindowDoesNotHoldTheProgramOpen() {
  gui::CalculatorWindow* calculator = Enter();  // the welcome window is now hidden
  QTimer::singleShot(0, calculator, &QWidget::close);
  QCOMPARE(RunEventLoop(kMustEnd), 0);
}

// Supplies main(), with a QApplication for the widgets, and runs the tests in the order they are
// declared. The .moc include after it is needed because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(WindowFlowTest)
#include "window_flow_test.moc"
