// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "windows/layout.h"

namespace windows {

// Measures a window against its screen and, if it is too large, moves its child controls onto a
// fixed-size page in a scroll area, then shrinks and repositions the window. Call it once the
// window has its full size and its controls, since both are read here. A later call on the same
// screen returns early, because the fitted size stays within the available area. ScrollIntoView
// finds that scroll area by walking up from a control.
void FitToScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = AvailableClientArea(*screen);
  const QSize design = window->size();
  if (design.width() <= available.width() && design.height() <= available.height()) return;

  // The focus chain, to be restored once the controls have moved.
  std::vector<QWidget*> chain;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) chain.push_back(w);
  }

  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("FitScrollArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  scroll->setFocusPolicy(Qt::NoFocus);  // the focus stays with the controls, in their order
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("FitPage"));
  page->setFixedSize(design);
  page->setPalette(window->palette());
  page->setAutoFillBackground(true);
  // In creation order, which is also their stacking and reading order.
  for (QObject* child : window->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control && control != scroll && !control->isWindow()) {
      // Read before setParent, which hides the control and moves it to the page's corner; the
      // lines below put both back.
      const QRect geometry = control->geometry();
      const bool hidden = control->isHidden();
      control->setParent(page);
      control->setGeometry(geometry);
      control->setVisible(!hidden);
    }
  }
  // The scroll area takes ownership of the page, which had no parent until now.
  scroll->setWidget(page);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  // A scroll bar along one side takes room from the other.
  const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
  QSize fitted = design;
  if (fitted.height() > available.height()) fitted.rwidth() += bar;
  // Tests the width already widened above. With a 17-pixel bar and 1000x600 available, a 990x700
  // design becomes 1007x700, then 1007x717, and is cut to 1000x600.
  if (fitted.width() > available.width()) fitted.rheight() += bar;
  fitted = fitted.boundedTo(available.size());
  window->setFixedSize(fitted);

  window->move(PlacedInside(QRect(window->pos(), fitted), available).topLeft());
}

// The search starts at the parent and stops at the nearest scroll area; without one, nothing
// happens.
void ScrollIntoView(QWidget* control) {
  for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureWidgetVisible(control, 0, 0);
      return;
    }
  }
}

}  // namespace windows
