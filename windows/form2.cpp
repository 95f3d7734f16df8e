// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <limits>
#include <string_view>

#include "windows/dose_announcement.h"
#include "windows/fitted_font.h"
#include "windows/focus_frame.h"
#include "windows/layout.h"
#include "windows/makers.h"
#include "windows/picture_box.h"
#include "windows/picture_button.h"
#include "windows/pictures.h"
#include "windows/window_fit.h"
#include "windows/window_set.h"

namespace windows {
namespace {

// The six medicine buttons, left to right.
struct MedicineButton {
  dose::Medicine medicine;
  PictureButton* Form2::*member;
  const char* name;
  const char* caption;
  const char* picture;
  QRect geometry;
  Face face;
  qreal points;
};

// clang-format off
const MedicineButton kMedicineButtons[] = {
  // medicine                 member            name        caption      picture      left top width height  face               points
  {dose::Medicine::Depon,     &Form2::Command1, "Command1", "DEPON",     "depon",     {336, 224, 97, 209},  Face::SegoePrint,  12},
  {dose::Medicine::Panadol,   &Form2::Command2, "Command2", "Panadol",   "panadol",   {448, 224, 89, 209},  Face::SegoePrint,  14.25},
  {dose::Medicine::Ponstan,   &Form2::Command6, "Command6", "Ponstan",   "ponstan",   {552, 224, 105, 209}, Face::SegoeScript, 14.25},
  {dose::Medicine::Augmentin, &Form2::Command5, "Command5", "Augmentin", "augmentin", {672, 224, 121, 217}, Face::SegoeScript, 14.25},
  {dose::Medicine::Algofren,  &Form2::Command7, "Command7", "Algofren",  "algofren",  {808, 224, 97, 217},  Face::SegoePrint,  14.25},
  {dose::Medicine::Atarax,    &Form2::Command8, "Command8", "Atarax",    "atarax",    {928, 224, 81, 217},  Face::SegoePrint,  14.25},
};
// clang-format on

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

Form2::Form2(WindowSet& windows) {
  setObjectName(QStringLiteral("Form2"));
  const QColor button_face = palette().color(QPalette::Button);
  // The calculator's title is its own name.
  SetUpWindow(this, QStringLiteral("Form2"), {167, 69, 1062, 622}, button_face);

  Picture1 = new PictureBox(LoadPicture(kDoctorPicture), this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setGeometry(16, 8, 273, 297);
  Picture1->setAccessibleName(QStringLiteral("Γιατρός με σύριγγα δίπλα σε ντουλάπι φαρμάκων"));
  Picture1->setAccessibleDescription(
      QStringLiteral("Εικόνα: χαμογελαστός γιατρός με λευκή μπλούζα και στηθοσκόπιο κρατά μια σύριγγα, "
                     "δίπλα σε γυάλινο ντουλάπι με φάρμακα."));

  Label1 = MakeLabel(this, "Label1",
                     QStringLiteral("Προσοχή !!! Η εφαρμογή μας δεν αντικαθιστά τον γιατρό σας, αλλά σας "
                                    "βοηθά σε μια επείγουσα στιγμή να ελέγξετε αν η δοσολογία που θέλετε να "
                                    "δώσετε, είναι η σωστή. Συμβουλευτήκαμε την παιδίατρο κ.") +
                         QLatin1Char(' ') + QString::fromUtf8(makers::kPaediatrician),
                     {16, 304, 297, 201}, LayoutFont(Face::SegoePrint, 11.25, false), Qt::AlignHCenter);
  SetBackground(Label1, QColor(0xC0FFC0));

  Label2 =
      MakeLabel(this, "Label2",
                QStringLiteral("Δώστε τα κιλά και επιλέξτε το φάρμακο που θέλετε να δώσετε στο παιδί σας"),
                {440, 8, 369, 65}, LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(Label2, kBlue);

  for (const MedicineButton& row : kMedicineButtons) {
    auto* button = new PictureButton(QString::fromLatin1(row.caption), LoadPicture(row.picture), this);
    button->setObjectName(QString::fromLatin1(row.name));
    button->setGeometry(row.geometry);
    button->setFont(LayoutFont(row.face, row.points, true));
    this->*row.member = button;
    connect(button, &QPushButton::clicked, this, [this, medicine = row.medicine] { ShowDose(medicine); });
  }

  Label3 = MakeLabel(this, "Label3", QStringLiteral("Δώστε τα κιλά του παιδιού (με . όχι ,)"),
                     {456, 96, 345, 33}, LayoutFont(Face::SegoePrint, 12, true), Qt::AlignLeft);
  SetTextColour(Label3, kBlue);

  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(528, 136, 177, 57);
  Text1->setFont(LayoutFont(Face::SegoePrint, 15.75, true));
  Text1->setAlignment(Qt::AlignCenter);
  // The default limit of 32767 characters would cut a long paste silently
  // and the dose would follow the cut text.
  Text1->setMaxLength(std::numeric_limits<int>::max());
  SetTextColour(Text1, kRed);
  Label3->setBuddy(Text1);  // the weight box is announced by what Label3 asks for

  Label4 = MakeLabel(this, "Label4", QString(), {544, 504, 137, 33}, DoseFont(), Qt::AlignHCenter);
  SetTextColour(Label4, kRed);

  Label5 = MakeLabel(this, "Label5", QStringLiteral("c c"), {672, 504, 73, 25},
                     LayoutFont(Face::SegoePrint, 14.25, true), Qt::AlignHCenter);
  SetTextColour(Label5, kRed);

  Label6 = MakeLabel(this, "Label6", QStringLiteral("Δόση φαρμάκου"), {536, 456, 249, 33},
                     LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(Label6, kBlue);
  SetBackground(Label6, QApplication::palette("QMenu").color(QPalette::Window));

  Label7 = MakeLabel(this, "Label7", QString(), {304, 552, 553, 33}, LayoutFont(Face::SegoePrint, 12, true),
                     Qt::AlignHCenter);
  SetTextColour(Label7, QColor(0xFF8000));

  // The labels without a colour of their own show the button face.
  for (QLabel* label : {Label2, Label3, Label4, Label5, Label7}) SetBackground(label, button_face);

  // "Aρχική" starts with a Latin capital A.
  Command3 = MakeButton(this, "Command3", QStringLiteral("Aρχική"), {904, 480, 145, 49},
                        LayoutFont(Face::SegoePrint, 14.25, true));
  Command4 = MakeButton(this, "Command4", QStringLiteral("Ξανά"), {792, 144, 145, 49},
                        LayoutFont(Face::SegoePrint, 14.25, true));
  Command9 = MakeButton(this, "Command9", QStringLiteral("Έξοδος"), {920, 552, 113, 49},
                        LayoutFont(Face::SegoePrint, 14.25, true));

  QWidget* const tab_order[] = {Picture1, Command1, Text1,    Command2, Command3, Command4,
                                Command5, Command6, Command7, Command8, Command9};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);

  // A screen reader reads the heading, then the dose, then its unit, and
  // finds the heading and the unit as the dose's labels.
  static const bool installed = (QAccessible::installFactory(&DoseLabelFactory), true);
  (void)installed;
  Label4->setProperty(kDoseLabelProperty, true);
  Label6->stackUnder(Label4);
  Label6->setBuddy(Label4);
  Label5->setBuddy(Label4);
  announcement_ = new DoseAnnouncement(this);
  announcement_->setGeometry(Label4->geometry());

  ShowFocusClearly(this);

  connect(Command4, &QPushButton::clicked, this, &Form2::Clear);
  connect(Command3, &QPushButton::clicked, &windows, &WindowSet::ShowWelcome);
  connect(Command9, &QPushButton::clicked, &windows, &WindowSet::EndProgram);
  FitToScreen(this);
}

void Form2::ShowDose(dose::Medicine medicine) {
  const QByteArray weight = Text1->text().toUtf8();
  // Asked at every click: the regional settings may change while the program runs.
  const QByteArray separator = QLocale::system().decimalPoint().toUtf8();
  try {
    const dose::DoseResult result = dose::ComputeDose(
        medicine, std::string_view(weight.constData(), static_cast<std::size_t>(weight.size())),
        std::string_view(separator.constData(), static_cast<std::size_t>(separator.size())));
    const QString shown_message = Label7->text();
    ShowDoseText(QString::fromStdString(result.text));
    if (result.message) {
      const std::string_view message = dose::IntervalMessageText(*result.message);
      Label7->setText(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    }
    // Spoken at once, with the message only when it is new to the listener.
    QString spoken = Label6->text() + QLatin1Char(' ') + Label4->text() + QLatin1Char(' ') + Label5->text();
    if (Label7->text() != shown_message) spoken += QStringLiteral(". ") + Label7->text();
    announcement_->Announce(spoken);
    // On a screen too small for the window, the dose and message come into view.
    ScrollIntoView(Label7);
    ScrollIntoView(Label6);
  } catch (const dose::DoseOverflowError& error) {
    // Nothing shown has changed; the parent reads why and corrects the weight.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Πολύ μεγάλο βάρος"),
                    QString::fromUtf8(error.what()), QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("Εντάξει"), QMessageBox::AcceptRole);
    box.exec();
  }
}

void Form2::ShowDoseText(const QString& text) {
  // The unit label lies over the dose label's right end: a long dose is
  // written smaller so that it shows whole beside the unit.
  const int visible = Label5->geometry().left() - Label4->geometry().left();
  const QFont designed = DoseFont();
  const QFont font = FontToFit(designed, text, Label4->width(), visible);
  // Written smaller, it keeps its baseline level with the unit's.
  const qreal drop = QFontMetricsF(designed).ascent() - QFontMetricsF(font).ascent();
  Label4->setContentsMargins(0, qRound(drop), 0, 0);
  Label4->setFont(font);
  Label4->setText(text);
}

void Form2::Clear() {
  // The focus moves first: a screen reader that sees the weight's cursor move
  // before its focus takes the box as already announced and says nothing.
  Text1->setFocus(Qt::OtherFocusReason);
  Text1->clear();
  // setText, not clear(): only setText tells screen readers the text is gone.
  ShowDoseText(QString());
  Label7->setText(QString());
  announcement_->Withdraw();
}

}  // namespace windows
