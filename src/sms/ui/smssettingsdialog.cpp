/*
 * Builds the SMS settings dialog: account and send type, six template editors with two reference
 * lists of field names, short company name, signature, the gateway choice with two addresses and a
 * connection test, plus a disclaimer page. On the first show, FormShow reads the stored
 * SmsConfigRow into row_ and fills the widgets. Save copies row_, overwrites it from the widgets
 * and normalises the addresses, then stores it. Only after a successful store does it update the
 * running settings, the SM_WebType config value and Saved, and accept. The gateway choice is kept
 * in the running settings, not in row_. An event filter moves the focus on Enter through the
 * account and naming fields.
 */
#include "sms/ui/smssettingsdialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/systemsettings.h"
#include "data/messages.h"
#include "sms/smsbalance.h"
#include "sms/smsgateway.h"
#include "sms/smssettings.h"

namespace {
// Field names listed on the 单据变量列表 tab as a reference for writing the five receipt formats.
const char *const kReceiptFields[] = {
    "<客户名称>", "<联系人>",   "<联系电话>", "<地址>",     "<证件号码>", "<主管>",     "<会计>",
    "<收款人>",   "<收款方式>", "<房费>",     "<其它费用>", "<押金>",     "<优惠金额>", "<应收金额>",
    "<实收金额>", "<大写金额>", "<备注>",     "<开单日期>", "<单据编号>", "公司简称",   "<入住明细>"};
// Field names listed on the 明细变量列表 tab as a reference for writing the detail format.
const char *const kLineFields[] = {"<房号>", "<入住时间>", "<入住日期>", "<退房时间>", "<退房日期>",
                                   "<数量>", "<单位>",     "<单价>",     "<房费>",     "<备注>"};

// count must not exceed the array's length; both callers pass std::size of it.
QListWidget *fieldList(const char *name, const char *const *fields, int count) {
  auto *list = new QListWidget;
  list->setObjectName(QLatin1String(name));
  for (int i = 0; i < count; ++i) list->addItem(QString::fromUtf8(fields[i]));
  return list;
}
}  // namespace

SmsSettingsDialog::SmsSettingsDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SM_Config"));
  setWindowTitle(QStringLiteral("短信参数设置(使用此功能需要向软件供应商购买短信账号并充值)"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  // With delete-on-close off, the object outlives closing, so the caller can still read Saved.
  setAttribute(Qt::WA_DeleteOnClose, false);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  auto *page1 = new QWidget;
  auto *p1 = new QVBoxLayout(page1);

  accountBox_ = new QGroupBox(QStringLiteral("短信自动发送方式及短信账号和密码"));
  accountBox_->setObjectName(QStringLiteral("GroupBox1"));
  auto *g1 = new QFormLayout(accountBox_);
  sendTypeBox_ = new QComboBox;
  sendTypeBox_->setObjectName(QStringLiteral("BoxSendType"));
  sendTypeBox_->addItems({QStringLiteral("不发送"), QStringLiteral("单据保存后自动发送短信通知"),
                          QStringLiteral("单据打印后自动发送短信通知")});
  defaultTemplateBox_ = new QComboBox;
  defaultTemplateBox_->setObjectName(QStringLiteral("BoxDefaulttemplet"));
  // Rows 0 to 4 match the stored defaultTemplet directly, unlike the send dialog, where a blank
  // row comes first.
  for (int i = 1; i <= 5; ++i) defaultTemplateBox_->addItem(QStringLiteral("格式%1").arg(i));
  userEdit_ = new QLineEdit;
  userEdit_->setObjectName(QStringLiteral("Edit3"));
  userEdit_->setMaxLength(50);
  passwordEdit_ = new QLineEdit;
  passwordEdit_->setObjectName(QStringLiteral("MaskEdit2"));
  passwordEdit_->setMaxLength(50);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  g1->addRow(QStringLiteral("发送方式："), sendTypeBox_);
  g1->addRow(QStringLiteral("默认格式："), defaultTemplateBox_);
  g1->addRow(QStringLiteral("账号："), userEdit_);
  g1->addRow(QStringLiteral("密码："), passwordEdit_);
  p1->addWidget(accountBox_);

  templateBox_ = new QGroupBox(QStringLiteral("短信模板"));
  templateBox_->setObjectName(QStringLiteral("GroupBox2"));
  auto *g2 = new QVBoxLayout(templateBox_);
  templateTabs_ = new QTabWidget;
  templateTabs_->setObjectName(QStringLiteral("PageControl2"));
  // Tabs 格式1 to 格式5 edit templet[0] to templet[4], and 明细格式 edits templet[5]; Save writes them
  // back in the same order.
  for (int i = 0; i < 6; ++i) {
    templateEdits_[i] = new QPlainTextEdit;
    templateEdits_[i]->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
    templateTabs_->addTab(templateEdits_[i], i < 5 ? QStringLiteral("格式%1").arg(i + 1) : QStringLiteral("明细格式"));
  }
  templateTabs_->addTab(fieldList("ListBox1", kReceiptFields, int(std::size(kReceiptFields))),
                        QStringLiteral("单据变量列表"));
  templateTabs_->addTab(fieldList("ListBox2", kLineFields, int(std::size(kLineFields))),
                        QStringLiteral("明细变量列表"));
  g2->addWidget(templateTabs_);
  g2->addWidget(new QLabel(QStringLiteral("<>中的内容是系统变量，调用相关的格式后将自动替换单据中的内容。")));
  p1->addWidget(templateBox_);

  auto *more = new QFormLayout;
  companyNameEdit_ = new QLineEdit;
  companyNameEdit_->setObjectName(QStringLiteral("Edit1"));
  companyNameEdit_->setMaxLength(50);
  signatureEdit_ = new QLineEdit;
  signatureEdit_->setObjectName(QStringLiteral("Edit2"));
  signatureEdit_->setMaxLength(50);
  more->addRow(QStringLiteral("公司简称："), companyNameEdit_);
  more->addRow(QString(), new QLabel(QStringLiteral("对应短信格式中【公司简称】变量。")));
  more->addRow(QStringLiteral("短信签名："), signatureEdit_);
  more->addRow(QString(), new QLabel(QStringLiteral("发送短信时自动在短信末尾加上签名。如：【岚禾酒店】")));
  p1->addLayout(more);

  gatewayGroup_ = new QGroupBox;
  gatewayGroup_->setObjectName(QStringLiteral("RadioGroup1"));
  auto *rg = new QHBoxLayout(gatewayGroup_);
  gatewayButtons_[0] = new QRadioButton(QStringLiteral("短信网关1 "));
  gatewayButtons_[1] = new QRadioButton(QStringLiteral("短信网关2"));
  for (int i = 0; i < 2; ++i) {
    gatewayButtons_[i]->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
    rg->addWidget(gatewayButtons_[i]);
  }
  p1->addWidget(gatewayGroup_);

  auto *addresses = new QFormLayout;
  for (int i = 0; i < 2; ++i) {
    gatewayAddressEdits_[i] = new QLineEdit;
    gatewayAddressEdits_[i]->setObjectName(QStringLiteral("GatewayAddress%1").arg(i + 1));
    gatewayAddressEdits_[i]->setMaxLength(200);
    gatewayAddressEdits_[i]->setPlaceholderText(QStringLiteral("http://主机[:端口] 或 https://主机[:端口]"));
    addresses->addRow(QStringLiteral("网关%1地址：").arg(i + 1), gatewayAddressEdits_[i]);
  }
  testButton_ = new QPushButton(QStringLiteral("测试连接"));
  testButton_->setObjectName(QStringLiteral("TestConnection"));
  testButton_->setAutoDefault(false);
  testResult_ = new QLabel;
  testResult_->setObjectName(QStringLiteral("TestResult"));
  testResult_->setWordWrap(true);
  auto *test = new QHBoxLayout;
  test->addWidget(testButton_);
  test->addWidget(testResult_, 1);
  addresses->addRow(QString(), test);
  p1->addLayout(addresses);
  connect(testButton_, &QPushButton::clicked, this, &SmsSettingsDialog::TestConnection);
  auto *note = new QLabel(QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。网关1发送时间为早8点-晚20点！"));
  note->setStyleSheet(QStringLiteral("color: red"));
  p1->addWidget(note);
  pages_->addTab(page1, QStringLiteral("参数设置"));

  auto *page2 = new QLabel(QStringLiteral(
      "严禁使用本软件发送任何违反国家法律法规的短信内容，包括但不限于反动、色情、暴力、诈骗、赌博及垃圾广告信息。"
      "因发送非法短信所产生的一切后果由使用者自行承担，软件供应商不承担任何责任。"));
  page2->setWordWrap(true);
  page2->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  pages_->addTab(page2, QStringLiteral("免责声明"));

  saveButton_ = new QPushButton(QStringLiteral("保存(&S)"));
  saveButton_->setObjectName(QStringLiteral("BitBtn4"));
  closeButton_ = new QPushButton(QStringLiteral("退出(&C)"));
  closeButton_->setObjectName(QStringLiteral("BitBtn1"));
  saveButton_->setAutoDefault(false);
  closeButton_->setAutoDefault(false);
  connect(saveButton_, &QPushButton::clicked, this, &SmsSettingsDialog::Save);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton_);
  buttons->addWidget(closeButton_);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  // Only these six widgets use the Enter-moves-focus filter; the template editors and gateway
  // fields keep their normal Enter.
  for (QWidget *w : {static_cast<QWidget *>(sendTypeBox_), static_cast<QWidget *>(defaultTemplateBox_),
                     static_cast<QWidget *>(userEdit_), static_cast<QWidget *>(passwordEdit_),
                     static_cast<QWidget *>(companyNameEdit_), static_cast<QWidget *>(signatureEdit_)})
    w->installEventFilter(this);
}

void SmsSettingsDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void SmsSettingsDialog::FormShow() {
  // The radio button comes from the running settings: webType 0 selects gateway 1, and any other
  // value selects gateway 2.
  gatewayButtons_[CurrentSmsSettings().webType == 0 ? 0 : 1]->setChecked(true);
  row_ = SmsConfigRow();
  // Six empty strings, so templet has an entry for every editor even when the stored row holds
  // fewer.
  row_.templet = QStringList(6, QString());
  // loaded_ records whether a settings row was read; Save refuses to store without one. With no
  // row, the widgets stay empty.
  loaded_ = ReadSmsConfig(&row_, false);
  if (loaded_) {
    // A stored value outside the combo's rows gives -1, an empty selection, which Save later turns
    // into 0.
    sendTypeBox_->setCurrentIndex(row_.sendType >= 0 && row_.sendType <= 2 ? row_.sendType : -1);
    defaultTemplateBox_->setCurrentIndex(row_.defaultTemplet >= 0 && row_.defaultTemplet <= 4 ? row_.defaultTemplet
                                                                                              : -1);
    userEdit_->setText(row_.user);
    passwordEdit_->setText(row_.pwd);
    for (int i = 0; i < 6; ++i) templateEdits_[i]->setPlainText(row_.templet.value(i));
    companyNameEdit_->setText(row_.companyName);
    signatureEdit_->setText(row_.signature);
    for (int i = 0; i < 2; ++i) gatewayAddressEdits_[i]->setText(row_.address[i]);
  }
  userEdit_->setFocus();
  // Puts the cursor after the account text with nothing selected.
  userEdit_->end(false);
}

// Return or Enter in a watched widget moves the focus to the next one in the chain and is
// consumed. After the signature field the focus goes to the save button without pressing it. Other
// keys and widgets go on to QDialog's handling.
bool SmsSettingsDialog::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QWidget *next = nullptr;
      if (watched == sendTypeBox_)
        next = defaultTemplateBox_;
      else if (watched == defaultTemplateBox_)
        next = userEdit_;
      else if (watched == userEdit_)
        next = passwordEdit_;
      else if (watched == passwordEdit_)
        next = companyNameEdit_;
      else if (watched == companyNameEdit_)
        next = signatureEdit_;
      else if (watched == signatureEdit_)
        next = saveButton_;
      if (next) {
        next->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SmsSettingsDialog::Save() {
  // Starting from row_ keeps any fields of the row that this dialog does not edit.
  SmsConfigRow row = row_;
  // qMax turns an empty selection (-1) into 0.
  row.sendType = qMax(0, sendTypeBox_->currentIndex());
  row.defaultTemplet = qMax(0, defaultTemplateBox_->currentIndex());
  row.user = userEdit_->text();
  row.pwd = passwordEdit_->text();
  row.templet.clear();
  for (QPlainTextEdit *m : templateEdits_) row.templet << m->toPlainText();
  row.companyName = companyNameEdit_->text();
  row.signature = signatureEdit_->text();
  // A bad address stops Save before anything is stored; readAddresses has already shown the hint.
  if (!readAddresses(row.address)) return;
  // No settings row, or the database refused: nothing changes.
  if (!loaded_ || !SaveSmsConfig(row)) {
    ShowHint(QStringLiteral("保存失败！"));
    userEdit_->setFocus();
    return;
  }
  // The gateway choice is stored apart from the row, both in the running settings and in the
  // SM_WebType config value, and only after the row was saved.
  const int webType = gatewayButtons_[1]->isChecked() ? 1 : 0;
  CurrentSmsSettings().webType = webType;
  WriteConfigInt(QStringLiteral("SM_WebType"), webType);
  // The saved row is applied and kept as row_, so a later Save starts from it.
  ApplySmsConfig(row);
  row_ = row;
  Saved = true;
  accept();
}

// The addresses are checked in order, and the first bad one stops the check. On success each
// out[i] holds the normalised form, not the text as typed.
bool SmsSettingsDialog::readAddresses(QString out[2]) {
  for (int i = 0; i < 2; ++i) {
    QString error;
    if (!NormaliseGatewayAddress(gatewayAddressEdits_[i]->text(), &out[i], &error)) {
      ShowHint(QStringLiteral("网关%1地址不正确：").arg(i + 1) + error);
      gatewayAddressEdits_[i]->setFocus();
      return false;
    }
  }
  return true;
}

// The test uses the typed account, password and addresses, not the stored ones, so it can run
// before Save.
void SmsSettingsDialog::TestConnection() {
  SmsGatewaySettings s;
  s.on = true;
  s.webType = gatewayButtons_[1]->isChecked() ? 1 : 0;
  s.user = userEdit_->text();
  s.pwd = passwordEdit_->text();
  if (!readAddresses(s.address)) return;
  // Only the chosen gateway's address must be set: with gateway 2 chosen and its address empty,
  // the result reads 未设置网关2地址.
  if (s.address[s.webType].isEmpty()) {
    testResult_->setText(QStringLiteral("连接失败：未设置网关%1地址").arg(s.webType + 1));
    return;
  }
  // The query runs on a thread of its own; the dialog stays usable.
  testButton_->setEnabled(false);
  testResult_->setText(QStringLiteral("正在连接……"));
  // The callback re-enables the button, then shows either the remaining count or the error text.
  StartTestQuery(s, this, [this](const GatewayOutcome &o) {
    testButton_->setEnabled(true);
    testResult_->setText(o.success ? QStringLiteral("连接成功！剩余条数：") + o.count
                                   : QStringLiteral("连接失败：") + o.errorText);
  });
}
