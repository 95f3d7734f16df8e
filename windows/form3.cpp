// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form3.h"

#include <QLabel>
#include <QPushButton>

#include "windows/focus_frame.h"
#include "windows/layout.h"
#include "windows/makers.h"
#include "windows/program_starter.h"
#include "windows/window_fit.h"

namespace windows {
namespace {

// Builds the credits window: labels for the makers on one shared background colour, and a button
// that opens their web page. The constructor lays everything out, and a click passes the address
// from SiteAddress to the ProgramStarter, which the form holds by reference.
const QColor kBackground(0x8080FF);

}  // namespace

// The starter is not owned and is used at each click, so it must outlive the form.
Form3::Form3(ProgramStarter& starter) : starter_(starter) {
  setObjectName(QStringLiteral("Form3"));
  SetUpWindow(this, QStringLiteral("Συντελεστές εφαρμογής"), {499, 212, 746, 486}, kBackground);

  // Made before Label1, so that a screen reader going through the window's children meets the
  // heading ahead of the names.
  Label3 = MakeLabel(this, "Label3", QStringLiteral("Μαθητές"), {32, 8, 257, 33},
                     LayoutFont(Face::SegoePrint, 14.25, true), Qt::AlignLeft);
  SetTextColour(Label3, QColor(0xFFC080));

  Label1 = MakeLabel(this, "Label1", QString::fromUtf8(makers::kStudents), {32, 56, 233, 185},
                     LayoutFont(Face::SegoeScript, 14.25, true), Qt::AlignLeft);
  SetTextColour(Label1, QColor(0x000080));

  Label2 = MakeLabel(
      this, "Label2",
      QStringLiteral("Υπεύθυνη Εκπαιδευτικός:") + QLatin1Char(' ') + QString::fromUtf8(makers::kTeacher),
      {32, 272, 361, 73}, LayoutFont(Face::SegoePrint, 14.25, true), Qt::AlignLeft);
  SetTextColour(Label2, QColor(0x800080));

  Label4 = MakeLabel(this, "Label4", QString::fromUtf8(makers::kSchool), {32, 368, 369, 25},
                     LayoutFont(Face::SegoePrint, 12, true), Qt::AlignLeft);
  SetTextColour(Label4, QColor(0xFFFF00));

  for (QLabel* label : {Label3, Label1, Label2, Label4}) SetBackground(label, kBackground);

  // The caption shows only the host; the click opens SiteAddress, which adds the path.
  Command1 =
      MakeButton(this, "Command1", QStringLiteral("http://%1/").arg(QString::fromUtf8(makers::kWebHost)),
                 {432, 416, 289, 57}, LayoutFont(Face::SegoePrint, 12, true));
  // Changes a copy of the button's own palette, so its other colours stay as they were.
  QPalette face = Command1->palette();
  face.setColor(QPalette::Button, QColor(0xFF8080));
  Command1->setPalette(face);
  // The only control that takes the focus, so it has it when the window opens.
  Command1->setFocus(Qt::OtherFocusReason);

  ShowFocusClearly(this);

  // Every click starts the browser again; nothing here changes.
  connect(Command1, &QPushButton::clicked, this, [this] { starter_.OpenWebAddress(SiteAddress()); });
  FitToScreen(this);
}

QUrl Form3::SiteAddress() {
  QUrl address;
  address.setScheme(QStringLiteral("http"));
  address.setHost(QString::fromUtf8(makers::kWebHost));
  // The leading slash is required: QUrl treats an address with a host and a relative path as
  // invalid.
  address.setPath(QStringLiteral("/vodovuv/joomla15/"));
  return address;
}

}  // namespace windows
