/*
 * Edits which database the program uses. The constructor fills the fields from ReadDatabaseTarget
 * and links the driver choice to enabling the server fields. EnteredTarget turns the fields back
 * into a DatabaseTarget. Both the test and the save checks begin with DatabaseTargetProblem.
 * Testing only probes the settings. Saving probes a server target and asks before keeping
 * unreachable settings, then writes with WriteDatabaseTarget and closes.
 */
#include "admin/ui/databaseconnectiondialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/dbtargetcheck.h"
#include "data/messages.h"

namespace {
// Stored as UTF-8 bytes and decoded with fromUtf8 each time. It serves as both the window title
// and the caption of the error messages.
const char *const kTitle = "数据库连接";

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &placeholder = QString()) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setPlaceholderText(placeholder);
  e->setMinimumWidth(240);
  return e;
}
}  // namespace

DatabaseConnectionDialog::DatabaseConnectionDialog(const QString &iniPath, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      iniPath_(iniPath) {
  setObjectName(QStringLiteral("DatabaseConnectionDialog"));
  setWindowTitle(QString::fromUtf8(kTitle));

  driverBox = new QComboBox(this);
  driverBox->setObjectName(QStringLiteral("driverBox"));
  // The code compares the item data ("sqlite", "postgresql"), never the shown text. showTarget
  // also relies on the index order: 0 is SQLite, 1 is PostgreSQL.
  driverBox->addItem(QStringLiteral("本机数据文件（SQLite）"), QStringLiteral("sqlite"));
  driverBox->addItem(QStringLiteral("PostgreSQL 服务器"), QStringLiteral("postgresql"));
  hostEdit = lineEdit(this, "hostEdit", QStringLiteral("服务器名称或地址"));
  portBox = new QSpinBox(this);
  portBox->setObjectName(QStringLiteral("portBox"));
  // 5432 is shown only until showTarget sets the stored port. QSpinBox clamps that value into
  // 1–65535, so a stored 0 would show as 1 and be saved as 1.
  portBox->setRange(1, 65535);
  portBox->setValue(5432);
  nameEdit = lineEdit(this, "nameEdit");
  userEdit = lineEdit(this, "userEdit");
  passwordEdit = lineEdit(this, "passwordEdit", QStringLiteral("可留空，使用本机的 .pgpass"));
  passwordEdit->setEchoMode(QLineEdit::Password);
  serviceEdit = lineEdit(this, "serviceEdit", QStringLiteral("pg_service.conf 中的服务名，可留空"));
  sslModeBox = new QComboBox(this);
  sslModeBox->setObjectName(QStringLiteral("sslModeBox"));
  // The empty item data stands for the default SSL mode. EnteredTarget then yields an empty
  // sslMode.
  sslModeBox->addItem(QStringLiteral("（默认）"), QString());
  for (const QString &mode : SslModes()) sslModeBox->addItem(mode, mode);

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("数据库类型："), driverBox);
  form->addRow(QStringLiteral("服务器："), hostEdit);
  form->addRow(QStringLiteral("端口："), portBox);
  form->addRow(QStringLiteral("数据库名："), nameEdit);
  form->addRow(QStringLiteral("用户名："), userEdit);
  form->addRow(QStringLiteral("密码："), passwordEdit);
  form->addRow(QStringLiteral("服务名："), serviceEdit);
  form->addRow(QStringLiteral("SSL 模式："), sslModeBox);

  restartNote = new QLabel(QStringLiteral("修改后需重新启动程序才能生效。"), this);
  restartNote->setObjectName(QStringLiteral("restartNote"));
  restartNote->setStyleSheet(QStringLiteral("color: grey;"));

  testButton = new QPushButton(QStringLiteral("测试连接"), this);
  testButton->setObjectName(QStringLiteral("testButton"));
  saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
  saveButton->setObjectName(QStringLiteral("saveButton"));
  exitButton = new QPushButton(QStringLiteral("退出(&C)"), this);
  exitButton->setObjectName(QStringLiteral("exitButton"));
  for (QPushButton *b : {testButton, saveButton, exitButton}) b->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(testButton);
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(exitButton);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(restartNote);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A read error replaces the restart note. The fields still show whatever target
  // ReadDatabaseTarget returned.
  QString error;
  showTarget(ReadDatabaseTarget(iniPath_, &error));
  if (!error.isEmpty()) restartNote->setText(error);

  // Connected after the initial fill. showTarget calls enableServerFields itself, so the state is
  // correct from the start.
  connect(driverBox, &QComboBox::currentIndexChanged, this, &DatabaseConnectionDialog::enableServerFields);
  connect(testButton, &QPushButton::clicked, this, &DatabaseConnectionDialog::testConnection);
  connect(saveButton, &QPushButton::clicked, this, &DatabaseConnectionDialog::save);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DatabaseConnectionDialog::showTarget(const DatabaseTarget &target) {
  driverBox->setCurrentIndex(target.isServer() ? 1 : 0);
  hostEdit->setText(target.host);
  portBox->setValue(target.port);
  nameEdit->setText(target.name);
  userEdit->setText(target.user);
  passwordEdit->setText(target.password);
  serviceEdit->setText(target.service);
  // findData returns -1 for a mode missing from the list. That mode is appended as the last item
  // and selected, so saving writes it back unchanged.
  const int ssl = sslModeBox->findData(target.sslMode);
  // A mode typed into config.ini by hand that the list lacks stays as it is.
  if (ssl < 0) sslModeBox->addItem(target.sslMode, target.sslMode);
  sslModeBox->setCurrentIndex(ssl < 0 ? sslModeBox->count() - 1 : ssl);
  enableServerFields();
}

// For SQLite the server fields and the test button are disabled, but their values remain.
// EnteredTarget still reads them and they are written on save.
void DatabaseConnectionDialog::enableServerFields() {
  const bool server = driverBox->currentData().toString() == QLatin1String("postgresql");
  for (QWidget *w :
       std::initializer_list<QWidget *>{hostEdit, portBox, nameEdit, userEdit, passwordEdit, serviceEdit, sslModeBox})
    w->setEnabled(server);
  testButton->setEnabled(server);
}

// Host, name, user and service are trimmed; the password is kept exactly as typed, spaces
// included. The engine follows the item data, just as in enableServerFields.
DatabaseTarget DatabaseConnectionDialog::EnteredTarget() const {
  DatabaseTarget t;
  t.engine = driverBox->currentData().toString() == QLatin1String("postgresql") ? DatabaseTarget::Engine::Postgres
                                                                                : DatabaseTarget::Engine::Sqlite;
  t.host = hostEdit->text().trimmed();
  t.port = portBox->value();
  t.name = nameEdit->text().trimmed();
  t.user = userEdit->text().trimmed();
  t.password = passwordEdit->text();
  t.service = serviceEdit->text().trimmed();
  t.sslMode = sslModeBox->currentData().toString();
  return t;
}

// The wait cursor covers the blocking probe and is restored before any message appears. The
// probe's answer is trimmed only on failure.
void DatabaseConnectionDialog::testConnection() {
  const DatabaseTarget target = EnteredTarget();
  const QString problem = DatabaseTargetProblem(target);
  if (!problem.isEmpty()) {
    ShowHint(problem);
    return;
  }
  QString answer;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ProbeDatabaseTarget(target, &answer);
  QApplication::restoreOverrideCursor();
  if (ok)
    ShowHint(QStringLiteral("连接成功！\n%1").arg(answer));
  else
    ShowMessage(MsgKind::Error, QString::fromUtf8(kTitle), QStringLiteral("连接失败！\n%1").arg(answer.trimmed()));
}

// A SQLite target is written without a probe. A server target that fails the probe is written only
// after the operator answers Yes. If the write fails, the dialog stays open. On success it closes
// with accept().
void DatabaseConnectionDialog::save() {
  const DatabaseTarget target = EnteredTarget();
  const QString problem = DatabaseTargetProblem(target);
  if (!problem.isEmpty()) {
    ShowHint(problem);
    return;
  }
  if (target.isServer()) {
    // Settings for a server that is not up yet may be saved, but knowingly.
    QString answer;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ProbeDatabaseTarget(target, &answer);
    QApplication::restoreOverrideCursor();
    if (!ok && !AskYesNo(QStringLiteral("无法连接服务器：\n%1\n仍要保存吗？").arg(answer.trimmed()))) return;
  }
  if (!WriteDatabaseTarget(iniPath_, target)) {
    ShowMessage(MsgKind::Error, QString::fromUtf8(kTitle), QStringLiteral("保存失败！无法写入“%1”。").arg(iniPath_));
    return;
  }
  ShowHint(QStringLiteral("数据库连接已保存，重新启动程序后生效。"));
  accept();
}
