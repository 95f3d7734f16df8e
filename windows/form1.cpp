// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/form1.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "windows/focus_frame.h"
#include "windows/layout.h"
#include "windows/makers.h"
#include "windows/pictures.h"
#include "windows/window_fit.h"
#include "windows/window_set.h"

namespace windows {

// Builds the whole welcome window in its constructor: the fixed client area first, then the
// picture, labels and buttons at set pixel positions inside it, then the Tab order and focus
// marking. The window keeps no state beyond its controls. A click on either button goes straight
// to the WindowSet.
Form1::Form1(WindowSet& windows) {
  setObjectName(QStringLiteral("Form1"));
  // The size is fixed, but the position may give way: where the available area spans x 0 to 1023,
  // the right edge at 273 + 899 - 1 = 1171 is pulled in to 1015, so the window starts at 117.
  SetUpWindow(this, QStringLiteral("Εφαρμογή υπολογισμού δόσεων φαρμάκων"), {273, 108, 899, 580},
              QColor(0xE0E0E0));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(344, 16, 245, 206);
  Image1->setPixmap(LoadPicture("pouring"));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setAccessibleName(QStringLiteral("Φάρμακο που αδειάζει σε δοσομετρικό ποτήρι"));
  Image1->setAccessibleDescription(QStringLiteral(
      "Εικόνα: ένα μπουκάλι σιρόπι αδειάζει πορτοκαλί φάρμακο σε διάφανο δοσομετρικό ποτήρι."));

  // The labels are transparent: the window's grey shows through.
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Δοσολογία φαρμάκων για παιδιά"), {304, 256, 329, 33},
                     LayoutFont(Face::TrebuchetMS, 14.25, true), Qt::AlignHCenter);

  Label2 = MakeLabel(this, "Label2",
                     QStringLiteral("Αγαπητοί γονείς, συμβουλευτείτε την εφαρμογή μας για την σωστή "
                                    "δοσολογία φαρμάκων στα παιδιά έως 12 ετών."),
                     {240, 304, 481, 97}, LayoutFont(Face::SegoeScript, 14.25, true), Qt::AlignHCenter);
  SetTextColour(Label2, QColor(0xC000C0));

  Command1 = MakeButton(this, "Command1", QStringLiteral("Είσοδος"), {384, 432, 169, 41},
                        LayoutFont(Face::Cambria, 14.25, true));

  Label3 = MakeLabel(this, "Label3", QString::fromUtf8(makers::kNotice), {24, 528, 593, 33},
                     LayoutFont(Face::SegoePrint, 12, true), Qt::AlignHCenter);
  SetTextColour(Label3, QColor(0xFF8000));

  // Ends at 656 + 233 = 889 across and 520 + 49 = 569 down, just inside the 899 by 580 client
  // area.
  Command9 = MakeButton(this, "Command9", QStringLiteral("Συντελεστές εφαρμογής"), {656, 520, 233, 49},
                        LayoutFont(Face::SegoeScript, 12, true));

  setTabOrder(Command1, Command9);

  ShowFocusClearly(this);

  connect(Command1, &QPushButton::clicked, &windows, &WindowSet::ShowCalculator);
  connect(Command9, &QPushButton::clicked, &windows, &WindowSet::ShowCredits);
  FitToScreen(this);
}

}  // namespace windows
