#pragma once
// "关于...": the banner, the version line and a few words on the program.
#include <QDialog>

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget *parent = nullptr);
};
