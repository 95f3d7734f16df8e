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

// Where the layout puts each medicine's button, found by the button's
// objectName; its medicine, caption, picture and face come from the
// medicines' table (texts/texts.json.in). Each button is announced by its
// medicine, never by its caption.
struct ButtonPlace {
  std::string_view button;
  Rectangle geometry;
  qreal points;
};

// clang-format off
constexpr ButtonPlace kMedicinePlaces[] = {
  // button    left top width height   points
  {"Command1", kDeponButtonGeometry,   12},
  {"Command2", {448, 224, 89, 209},    14.25},
  {"Command6", {552, 224, 105, 209},   14.25},
  {"Command5", {672, 224, 121, 217},   14.25},
  {"Command7", {808, 224, 97, 217},    14.25},
  {"Command8", {928, 224, 81, 217},    14.25},
};
// clang-format on

constexpr const ButtonPlace* PlaceOf(std::string_view button) {
  for (const ButtonPlace& place : kMedicinePlaces) {
    if (place.button == button) return &place;
  }
  return nullptr;
}

constexpr bool EveryMedicineHasOnePlace() {
  for (const texts::Medicine& medicine : texts::kMedicines) {
    if (!PlaceOf(medicine.button)) return false;
  }
  return std::size(kMedicinePlaces) == texts::kMedicines.size();
}
static_assert(EveryMedicineHasOnePlace(),
              "a place in kMedicinePlaces for each medicine's button, and no other");

Face CaptionFont(texts::CaptionFace face) {
  return face == texts::CaptionFace::Script ? Face::SegoeScript : Face::SegoePrint;
}

const char* const kDoctorPicture = "doctor";

QFont DoseFont() { return LayoutFont(Face::SegoePrint, 14.25, true); }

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
  SetUpWindow(this, "Form2", QString::fromUtf8(texts::calculator::kTitle), kCalculatorWindowGeometry,
              button_face);

  doctor_picture_ = new PictureBox(LoadPicture(kDoctorPicture), this);
  doctor_picture_->setObjectName(QStringLiteral("Picture1"));
  doctor_picture_->setGeometry(16, 8, 273, 297);
  doctor_picture_->setAccessibleName(QString::fromUtf8(texts::calculator::picture::kName));
  doctor_picture_->setAccessibleDescription(QString::fromUtf8(texts::calculator::picture::kDescription));

  caution_ = MakeLabel(this, "Label1", QString::fromUtf8(texts::calculator::kCaution), {16, 304, 297, 201},
                       LayoutFont(Face::SegoePrint, 11.25, false), Qt::AlignHCenter);
  SetBackground(caution_, QColor(0xC0FFC0));

  instructions_ = MakeLabel(this, "Label2", QString::fromUtf8(texts::calculator::kInstructions),
                            {440, 8, 369, 65}, LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(instructions_, kBlue);

  for (const texts::Medicine& medicine : texts::kMedicines) {
    const ButtonPlace& place = *PlaceOf(medicine.button);
    auto* button = new PictureButton(QString::fromUtf8(medicine.name), LoadPicture(medicine.picture), this);
    button->setObjectName(QString::fromLatin1(medicine.button));
    button->setGeometry(ToQRect(place.geometry));
    button->setFont(LayoutFont(CaptionFont(medicine.face), place.points, true));
    medicine_buttons_[static_cast<std::size_t>(medicine.id)] = button;
    connect(button, &QPushButton::clicked, this, [this, id = medicine.id] { ShowDose(id); });
  }

  weight_hint_ = MakeLabel(this, "Label3", QString::fromUtf8(texts::calculator::kWeightHint),
                           {456, 96, 345, 33}, LayoutFont(Face::SegoePrint, 12, true), Qt::AlignLeft);
  SetTextColour(weight_hint_, kBlue);

  weight_box_ = new WeightBox(this);
  weight_box_->setObjectName(QStringLiteral("Text1"));
  weight_box_->setGeometry(ToQRect(kWeightBoxGeometry));
  weight_box_->setFont(LayoutFont(Face::SegoePrint, 15.75, true));
  weight_box_->setAlignment(Qt::AlignCenter);
  // The default limit of 32767 characters would cut a long paste silently
  // and the dose would follow the cut text.
  weight_box_->setMaxLength(std::numeric_limits<int>::max());
  SetTextColour(weight_box_, kRed);
  weight_hint_->setBuddy(weight_box_);  // the weight box is announced by what weight_hint_ asks for

  dose_label_ =
      MakeLabel(this, kDoseLabelName, QString(), ToQRect(kDoseLabelGeometry), DoseFont(), Qt::AlignHCenter);
  SetTextColour(dose_label_, kRed);

  dose_unit_ =
      MakeLabel(this, "Label5", QString::fromUtf8(texts::calculator::kDoseUnit), ToQRect(kDoseUnitGeometry),
                LayoutFont(Face::SegoePrint, 14.25, true), Qt::AlignHCenter);
  SetTextColour(dose_unit_, kRed);

  dose_heading_ = MakeLabel(this, "Label6", QString::fromUtf8(texts::calculator::kDoseHeading),
                            {536, 456, 249, 33}, LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(dose_heading_, kBlue);
  SetBackground(dose_heading_, QApplication::palette("QMenu").color(QPalette::Window));

  interval_message_ = MakeLabel(this, "Label7", QString(), {304, 552, 553, 33},
                                LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(interval_message_, QColor(0xFF8000));

  // The labels without a colour of their own show the button face.
  for (QLabel* label : {instructions_, weight_hint_, dose_label_, dose_unit_, interval_message_})
    SetBackground(label, button_face);

  home_button_ = MakeButton(this, "Command3", QString::fromUtf8(texts::calculator::kHome),
                            ToQRect(kHomeButtonGeometry), LayoutFont(Face::SegoePrint, 14.25, true));
  clear_button_ = MakeButton(this, "Command4", QString::fromUtf8(texts::calculator::kAgain),
                             {792, 144, 145, 49}, LayoutFont(Face::SegoePrint, 14.25, true));
  exit_button_ = MakeButton(this, "Command9", QString::fromUtf8(texts::calculator::kExit),
                            ToQRect(kExitButtonGeometry), LayoutFont(Face::SegoePrint, 14.25, true));

  const auto control = [this](std::string_view name) {
    return findChild<QWidget*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  };
  for (std::size_t i = 1; i < std::size(kCalculatorTabOrder); ++i)
    setTabOrder(control(kCalculatorTabOrder[i - 1]), control(kCalculatorTabOrder[i]));

  // A screen reader reads the heading, then the dose, then its unit, and
  // finds the heading and the unit as the dose's labels.
  InstallAccessibleFactory<&DoseLabelFactory>();
  dose_label_->setProperty(kDoseLabelProperty, true);
  dose_heading_->stackUnder(dose_label_);
  dose_heading_->setBuddy(dose_label_);
  dose_unit_->setBuddy(dose_label_);
  announcement_ = new DoseAnnouncement(this, announcer);
  announcement_->setGeometry(dose_label_->geometry());

  ShowFocusClearly(this);

  connect(clear_button_, &QPushButton::clicked, this, &CalculatorWindow::Clear);
  RelayClicks(home_button_, this, &CalculatorWindow::WelcomeRequested);
  RelayClicks(exit_button_, this, &CalculatorWindow::EndRequested);
  FitToScreen(this);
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
    // On a screen too small for the window, the dose and message come into view.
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
