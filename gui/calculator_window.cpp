// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calculator_window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <limits>
#include <string_view>

#include "gui/accessible_factory.h"
#include "gui/controls.h"
#include "gui/dose_announcement.h"
#include "gui/focus_frame.h"
#include "gui/fonts.h"
#include "gui/picture_box.h"
#include "gui/picture_button.h"
#include "gui/pictures.h"
#include "gui/recorded_layout.h"
#include "gui/weight_box.h"
#include "gui/window_placement.h"
#include "platform/decimal_separator.h"
#include "texts/dose_words.h"
#include "texts/texts.h"

namespace gui {
namespace {

// Where the layout puts a medicine's button, found by the button's objectName
// (gui/layout.json, which has a place for each); its medicine, caption,
// picture and face come from the medicines' table (texts/texts.json.in).
constexpr const LayoutControl* PlaceOf(std::string_view button) {
  for (const LayoutControl& control : kCalculatorWindowControls) {
    if (control.name == button) return &control;
  }
  return nullptr;
}

constexpr bool EveryMedicineHasAPlace() {
  for (const texts::Medicine& medicine : texts::kMedicines) {
    if (!PlaceOf(medicine.button)) return false;
  }
  return true;
}
static_assert(EveryMedicineHasAPlace(), "a place in gui/layout.json for each medicine's button");

Face CaptionFont(texts::CaptionFace face) {
  return face == texts::CaptionFace::Script ? Face::SegoeScript : Face::SegoePrint;
}

const char* const kDoctorPictureFile = "doctor";

QFont DoseFont() { return LayoutFont(Face::SegoePrint, kDoseLabel.points, true); }

const char kDoseLabelProperty[] = "dosologiaDoseLabel";

// The dose label reads exactly what it shows, empty when it is empty; Qt
// would otherwise name an empty label after the heading that labels it.
class DoseLabelAccessible : public QAccessibleWidget {
 public:
  explicit DoseLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(type);
  }
};

QAccessibleInterface* DoseLabelFactory(const QString& /*key*/, QObject* object) {
  auto* label = qobject_cast<QLabel*>(object);
  if (label && label->property(kDoseLabelProperty).toBool()) return new DoseLabelAccessible(label);
  return nullptr;
}

constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kRed = 0xFF0000;

}  // namespace

CalculatorWindow::CalculatorWindow(platform::ScreenReaderAnnouncer& announcer) {
  const QColor button_face = palette().color(QPalette::Button);
  // The title is "Form2" on purpose: the layout records the calculator's own
  // name as its caption, unlike the Greek titles of the other two windows.
  SetUpWindow(this, kCalculatorWindow, QString::fromUtf8(texts::calculator::kTitle), button_face);

  // In the layout's order, which is also their stacking and reading order.
  MakeDoctorAndInstructions();
  MakeMedicineButtons();
  MakeWeightEntry();
  MakeDoseDisplay();
  MakeWindowButtons();
  // The labels without a colour of their own show the button face.
  for (QLabel* label : {instructions_, weight_hint_, dose_label_, dose_unit_, interval_message_})
    SetBackground(label, button_face);

  SetTabOrder(this, kCalculatorWindowTabOrder);
  PresentDoseToScreenReaders(announcer);
  ShowFocusClearly(this);
  ConnectButtons();
  FitToScreen(this);
}

void CalculatorWindow::MakeDoctorAndInstructions() {
  doctor_picture_ = new PictureBox(LoadPicture(kDoctorPictureFile), this);
  PlaceControl(doctor_picture_, kDoctorPicture);
  doctor_picture_->setAccessibleName(QString::fromUtf8(texts::calculator::picture::kName));
  doctor_picture_->setAccessibleDescription(QString::fromUtf8(texts::calculator::picture::kDescription));

  caution_ = MakeLabel(this, kCaution, QString::fromUtf8(texts::calculator::kCaution),
                       LayoutFont(Face::SegoePrint, kCaution.points, false), Qt::AlignHCenter);
  SetBackground(caution_, QColor(0xC0FFC0));

  instructions_ = MakeLabel(this, kInstructions, QString::fromUtf8(texts::calculator::kInstructions),
                            LayoutFont(Face::SegoePrint, kInstructions.points, true), Qt::AlignHCenter);
  SetTextColour(instructions_, kBlue);
}

void CalculatorWindow::MakeMedicineButtons() {
  for (const texts::Medicine& medicine : texts::kMedicines) {
    const LayoutControl& place = *PlaceOf(medicine.button);
    auto* button = new PictureButton(QString::fromUtf8(medicine.name), LoadPicture(medicine.picture), this);
    PlaceControl(button, place);
    button->setFont(LayoutFont(CaptionFont(medicine.face), place.points, true));
    medicine_buttons_[static_cast<std::size_t>(medicine.id)] = button;
  }
}

void CalculatorWindow::MakeWeightEntry() {
  weight_hint_ = MakeLabel(this, kWeightHint, QString::fromUtf8(texts::calculator::kWeightHint),
                           LayoutFont(Face::SegoePrint, kWeightHint.points, true), Qt::AlignLeft);
  SetTextColour(weight_hint_, kBlue);

  weight_box_ = new WeightBox(this);
  PlaceControl(weight_box_, kWeightBox);
  weight_box_->setFont(LayoutFont(Face::SegoePrint, kWeightBox.points, true));
  weight_box_->setAlignment(Qt::AlignCenter);
  // The default limit of 32767 characters would cut a long paste silently
  // and the dose would follow the cut text.
  weight_box_->setMaxLength(std::numeric_limits<int>::max());
  SetTextColour(weight_box_, kRed);
  weight_hint_->setBuddy(weight_box_);  // the weight box is announced by what weight_hint_ asks for
}

void CalculatorWindow::MakeDoseDisplay() {
  dose_label_ = MakeLabel(this, kDoseLabel, QString(), DoseFont(), Qt::AlignHCenter);
  SetTextColour(dose_label_, kRed);

  dose_unit_ = MakeLabel(this, kDoseUnit, QString::fromUtf8(texts::calculator::kDoseUnit),
                         LayoutFont(Face::SegoePrint, kDoseUnit.points, true), Qt::AlignHCenter);
  SetTextColour(dose_unit_, kRed);

  dose_heading_ = MakeLabel(this, kDoseHeading, QString::fromUtf8(texts::calculator::kDoseHeading),
                            LayoutFont(Face::SegoePrint, kDoseHeading.points, true), Qt::AlignHCenter);
  SetTextColour(dose_heading_, kBlue);
  SetBackground(dose_heading_, QApplication::palette("QMenu").color(QPalette::Window));

  interval_message_ =
      MakeLabel(this, kIntervalMessage, QString(),
                LayoutFont(Face::SegoePrint, kIntervalMessage.points, true), Qt::AlignHCenter);
  SetTextColour(interval_message_, QColor(0xFF8000));
}

void CalculatorWindow::MakeWindowButtons() {
  home_button_ = MakeButton(this, kHomeButton, QString::fromUtf8(texts::calculator::kHome),
                            LayoutFont(Face::SegoePrint, kHomeButton.points, true));
  clear_button_ = MakeButton(this, kClearButton, QString::fromUtf8(texts::calculator::kAgain),
                             LayoutFont(Face::SegoePrint, kClearButton.points, true));
  exit_button_ = MakeButton(this, kExitButton, QString::fromUtf8(texts::calculator::kExit),
                            LayoutFont(Face::SegoePrint, kExitButton.points, true));
}

void CalculatorWindow::PresentDoseToScreenReaders(platform::ScreenReaderAnnouncer& announcer) {
  // A screen reader reads the heading, then the dose, then its unit, and
  // finds the heading and the unit as the dose's labels.
  InstallAccessibleFactory<&DoseLabelFactory>();
  dose_label_->setProperty(kDoseLabelProperty, true);
  dose_heading_->stackUnder(dose_label_);
  dose_heading_->setBuddy(dose_label_);
  dose_unit_->setBuddy(dose_label_);
  announcement_ = new DoseAnnouncement(this, announcer);
  announcement_->setGeometry(dose_label_->geometry());
}

void CalculatorWindow::ConnectButtons() {
  for (const dose::Medicine medicine : dose::kAllMedicines) {
    connect(medicine_button(medicine), &QPushButton::clicked, this, [this, medicine] { ShowDose(medicine); });
  }
  connect(clear_button_, &QPushButton::clicked, this, &CalculatorWindow::Clear);
  RelayClicks(home_button_, this, &CalculatorWindow::WelcomeRequested);
  RelayClicks(exit_button_, this, &CalculatorWindow::EndRequested);
}

void CalculatorWindow::ShowDose(dose::Medicine medicine) {
  const QByteArray weight = weight_box_->text().toUtf8();
  // Asked at every click: the regional settings may change while the program runs.
  const std::string separator = platform::UserDecimalSeparator();
  try {
    const dose::DoseResult result = dose::ComputeDose(
        medicine, std::string_view(weight.constData(), static_cast<std::size_t>(weight.size())), separator);
    const QString shown_message = interval_message_->text();
    ShowDoseText(QString::fromStdString(result.text));
    if (result.message) {
      const std::string_view message = texts::IntervalMessageText(*result.message);
      interval_message_->setText(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    }
    // Spoken at once, with the message only when it is new to the listener.
    QString spoken = dose_heading_->text() + QLatin1Char(' ') + dose_label_->text() + QLatin1Char(' ') +
                     dose_unit_->text();
    if (interval_message_->text() != shown_message)
      spoken += QStringLiteral(". ") + interval_message_->text();
    announcement_->Announce(spoken);
    // On a screen too small for the window, the dose and message come into
    // view; the heading last, so that a view too small for both still shows
    // the heading, the dose and its unit whole.
    ScrollIntoView(interval_message_);
    ScrollIntoView(dose_heading_);
  } catch (const dose::DoseOverflowError&) {
    // Nothing shown has changed; the parent reads why and corrects the weight.
    ShowWarning(this, QString::fromUtf8(texts::calculator::kTooHeavy),
                QString::fromUtf8(texts::calculator::kTooHeavyReason));
  }
}

void CalculatorWindow::ShowDoseText(const QString& text) {
  // The unit label lies over the dose label's right end: a long dose is
  // written smaller so that it shows whole beside the unit.
  const int visible = dose_unit_->geometry().left() - dose_label_->geometry().left();
  const QFont designed = DoseFont();
  const QFont font = FontToFit(designed, text, dose_label_->width(), visible);
  // Written smaller, it keeps its baseline level with the unit's.
  const qreal drop = QFontMetricsF(designed).ascent() - QFontMetricsF(font).ascent();
  dose_label_->setContentsMargins(0, qRound(drop), 0, 0);
  dose_label_->setFont(font);
  dose_label_->setText(text);
}

void CalculatorWindow::Clear() {
  // The focus moves first: a screen reader that sees the weight's cursor move
  // before its focus takes the box as already announced and says nothing.
  PutCursorInWeightBox();
  weight_box_->clear();
  // setText, not clear(): only setText tells screen readers the text is gone.
  ShowDoseText(QString());
  interval_message_->setText(QString());
  announcement_->Withdraw();
}

void CalculatorWindow::PutCursorInWeightBox() { weight_box_->setFocus(Qt::OtherFocusReason); }

PictureButton* CalculatorWindow::medicine_button(dose::Medicine medicine) const {
  return medicine_buttons_.at(static_cast<std::size_t>(medicine));
}

}  // namespace gui
