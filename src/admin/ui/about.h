#pragma once
// "关于...": the banner, the version line and a few words on the program.
#include <QDialog>

class TFrm_About : public QDialog {
  Q_OBJECT
 public:
  explicit TFrm_About(QWidget *parent = nullptr);
};
