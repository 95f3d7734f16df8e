// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace gui {
namespace {

const QScreen* ScreenOf(const QWidget* window) {
  return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The window's controls moved onto a page inside a scroll area, which fills
// the window; returns the scroll area.
QScrollArea* MoveOntoScrollPage(QWidget* window) {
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
  page->setFixedSize(window->size());
  page->setPalette(window->palette());
  page->setAutoFillBackground(true);
  // In creation order, which is also their stacking and reading order.
  for (QObject* child : window->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control && control != scroll && !control->isWindow()) {
      const QRect geometry = control->geometry();
      const bool hidden = control->isHidden();
      control->setParent(page);
      control->setGeometry(geometry);
      control->setVisible(!hidden);
    }
  }
  scroll->setWidget(page);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return scroll;
}

// Fits the window to its screen inside `frame`: see FitToScreen.
void Fit(QWidget* window, const QMargins& frame) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect available = AvailableClientArea(*screen, frame);
  auto* scroll = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  QWidget* page = scroll ? scroll->widget() : nullptr;
  const QSize design = page ? page->size() : window->size();
  if (design.width() <= available.width() && design.height() <= available.height()) {
    // It fits; a window already on a page keeps it, at its full size.
    if (page) window->setFixedSize(design);
  } else {
    if (!scroll) scroll = MoveOntoScrollPage(window);
    // A scroll bar along one side takes room from the other; on a scaled
    // screen Qt rounds the bar up to whole pixels, so a pixel more is kept.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll) + 1;
    QSize fitted = design;
    if (fitted.height() > available.height()) fitted.rwidth() += bar;
    if (fitted.width() > available.width()) fitted.rheight() += bar;
    // A bar only along a side that does not fit: never one for the pixel
    // or two that rounding takes from a page that fits beside the other bar.
    scroll->setHorizontalScrollBarPolicy(design.width() + bar <= available.width() ? Qt::ScrollBarAlwaysOff
                                                                                   : Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(design.height() + bar <= available.height() ? Qt::ScrollBarAlwaysOff
                                                                                   : Qt::ScrollBarAsNeeded);
    window->setFixedSize(fitted.boundedTo(available.size()));
  }
  // By the client area, which pos() is not once the window has a frame.
  const QRect client(window->geometry().topLeft(), window->size());
  window->move(window->pos() + (PlacedInside(client, available).topLeft() - client.topLeft()));
}

// Fits the window again, once, with the frame the window manager drew, if
// the window and that frame stick out of the screen. Later moves are the
// user's and are left alone.
class RealFrameWatcher : public QObject {
 public:
  explicit RealFrameWatcher(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
      const QRect client = window_->geometry();
      const QRect frame = window_->frameGeometry();
      if (window_->isVisible() && frame != client) {
        window_->removeEventFilter(this);
        const QMargins real(client.left() - frame.left(), client.top() - frame.top(),
                            frame.right() - client.right(), frame.bottom() - client.bottom());
        // A window manager may also put the frame, not the client area, where
        // the window asked to be. A window that is inside stays as it is.
        const QScreen* screen = ScreenOf(window_);
        // On a scaled screen Qt rounds the frame to whole logical pixels, maybe
        // down: a pixel more on each side keeps all of it inside.
        if (screen && !screen->availableGeometry().contains(frame)) Fit(window_, real + QMargins(1, 1, 1, 1));
        deleteLater();
      }
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

QRect AvailableClientArea(const QScreen& screen, const QMargins& frame) {
  return screen.availableGeometry() - frame;
}

QRect PlacedInside(QRect placed, const QRect& available) {
  placed.moveRight(std::min(placed.right(), available.right()));
  placed.moveBottom(std::min(placed.bottom(), available.bottom()));
  placed.moveLeft(std::max(placed.left(), available.left()));
  placed.moveTop(std::max(placed.top(), available.top()));
  return placed;
}

void PlaceWindow(QWidget* window, QRect client_geometry) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    client_geometry = PlacedInside(client_geometry, AvailableClientArea(*screen));
  }
  window->setGeometry(client_geometry);
}

void FitToScreen(QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect available = AvailableClientArea(*screen);
  const QSize design = window->size();
  // A window that fits is left exactly as it is, as before any frame is known.
  if (design.width() > available.width() || design.height() > available.height()) Fit(window, kAssumedFrame);
  new RealFrameWatcher(window);
}

void ScrollIntoView(QWidget* control) {
  for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureWidgetVisible(control, 0, 0);
      return;
    }
  }
}

}  // namespace gui
