/*
 * Hides or covers everything showing data while the screen is locked, and restores it when the
 * curtain is destroyed. The constructor hides the visible data parts and every visible non-modal
 * top-level window other than the main window, popups, tool tips and the desktop, remembering
 * each; modal windows get a Cover child instead. The destructor deletes the covers, hides the
 * blank panel and shows the remembered widgets again; Keep empties these lists first, so nothing
 * comes back.
 */
#include "shell/ui/lockcurtain.h"

#include <QApplication>
#include <QEvent>

namespace {
// A blank child that keeps covering its window when the window is resized.
class Cover : public QWidget {
 public:
  explicit Cover(QWidget *window) : QWidget(window) {
    setObjectName(QStringLiteral("LockCover"));
    setAutoFillBackground(true);
    setGeometry(window->rect());
    // Watching the window's events lets the cover follow its resizes.
    window->installEventFilter(this);
    raise();
    show();
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Returning false lets the window handle its own resize as usual.
    return false;
  }
};
}  // namespace

LockCurtain::LockCurtain(QWidget *mainWindow, const QList<QWidget *> &dataParts, QWidget *blank) : blank_(blank) {
  for (QWidget *part : dataParts) {
    // A part already hidden is not recorded, so the destructor will not show it.
    if (!part || part->isHidden()) continue;
    part->hide();
    hidden_.append(part);
  }
  if (blank_) blank_->show();
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (window == mainWindow || !window->isVisible()) continue;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    if (window->windowModality() != Qt::NonModal) {
      covers_.append(new Cover(window));
    } else {
      window->hide();
      hidden_.append(window);
    }
  }
}

void LockCurtain::Keep() {
  covers_.clear();
  hidden_.clear();
  blank_ = nullptr;
}

LockCurtain::~LockCurtain() {
  // The QPointers skip covers and windows deleted while the curtain was up.
  for (const QPointer<QWidget> &cover : covers_) delete cover.data();
  if (blank_) blank_->hide();
  for (const QPointer<QWidget> &w : hidden_)
    if (w) w->show();
}
