#pragma once
// While the screen is locked nothing of the data may show: the main window's
// tab strip and child windows are hidden behind a blank panel, the program's
// other windows are hidden, and modal ones (hiding would end them) get a
// blank cover. Everything comes back when the curtain goes.
#include <QList>
#include <QPointer>
#include <QWidget>

class LockCurtain {
 public:
  // `dataParts`: the main window's widgets that show data; `blank`: the panel
  // shown in their place. Other windows are found among the top-level ones.
  LockCurtain(QWidget *mainWindow, const QList<QWidget *> &dataParts, QWidget *blank);
  ~LockCurtain();
  // Leaves everything hidden (the program is ending from the lock).
  void Keep();
  LockCurtain(const LockCurtain &) = delete;
  LockCurtain &operator=(const LockCurtain &) = delete;

 private:
  QList<QPointer<QWidget>> hidden_;
  QList<QPointer<QWidget>> covers_;
  QPointer<QWidget> blank_;
};
