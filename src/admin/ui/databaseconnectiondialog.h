#pragma once
// "数据库连接": which store this desk works on — the data file beside the
// program or a PostgreSQL server — written to config.ini's [Database]
// section. "测试连接" tries the settings on a connection of its own; the
// program's open store changes only at the next start.
#include <QDialog>

#include "data/dbtarget.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class DatabaseConnectionDialog : public QDialog {
  Q_OBJECT
 public:
  // Edits the [Database] section of the config.ini at `iniPath`.
  explicit DatabaseConnectionDialog(const QString &iniPath, QWidget *parent = nullptr);

  // The settings as the fields hold them.
  DatabaseTarget EnteredTarget() const;

 public slots:
  void testConnection();
  void save();

 private:
  void showTarget(const DatabaseTarget &target);
  void enableServerFields();

  QString iniPath_;
  QComboBox *driverBox;
  QLineEdit *hostEdit;
  QSpinBox *portBox;
  QLineEdit *nameEdit;
  QLineEdit *userEdit;
  QLineEdit *passwordEdit;
  QLineEdit *serviceEdit;
  QComboBox *sslModeBox;
  QLabel *restartNote;
  QPushButton *testButton;
  QPushButton *saveButton;
  QPushButton *exitButton;
};
