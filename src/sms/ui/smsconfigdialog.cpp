/*
 * Edits the SMS settings row and the chosen gateway in a dialog. The constructor builds two tabs,
 * one for settings and one for a disclaimer. On the first showing, FormShow loads the stored row
 * into row_. BitBtn4Click copies row_, lays the form's values over it, checks both gateway
 * addresses through readAddresses and saves. Only after a successful save does it store the
 * gateway choice, apply the row and set Saved before accepting. TestConnectionClick builds gateway
 * settings from the unsaved form values and shows the reply in TestResult. In the six main fields,
 * eventFilter makes Enter move focus along a fixed chain instead of pressing a button.
 */
#include "sms/ui/smsconfigdialog.h"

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

namespace {
// Receipt-level variable names shown in the 单据变量列表 tab; each entry becomes one list row, in this
// order.
const char *const kReceiptFields[] = {"<客户名称>", "<联系人>",   "<联系电话>", "<地址>",     "<证件号码>",
                                      "<主管>",     "<会计>",     "<收款人>",   "<收款方式>", "<房费>",
                                      "<其它费用>", "<押金>",     "<优惠金额>", "<应收金额>", "<实收金额>",
                                      "<大写金额>", "<备注>",     "<开单日期>", "<单据编号>", "公司简称",
                                      "<入住明细>"};
// Per-line variable names shown in the 明细变量列表 tab, beside the 明细格式 template editor.
const char *const kLineFields[] = {"<房号>", "<入住时间>", "<入住日期>", "<退房时间>", "<退房日期>",
                                   "<数量>", "<单位>",     "<单价>",     "<房费>",     "<备注>"};

// Builds a list holding one row per name. The loop reads count entries from fields with no bounds
// check, so count must not exceed the array's length; the callers pass std::size of the array. The
// widget is returned without a parent and is owned by the tab it is added to.
QListWidget *fieldList(const char *name, const char *const *fields, int count) {
  auto *list = new QListWidget;
  list->setObjectName(QLatin1String(name));
  for (int i = 0; i < count; ++i) list->addItem(QString::fromUtf8(fields[i]));
  return list;
}
}  // namespace

TForm_SM_Config::TForm_SM_Config(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SM_Config"));
  setWindowTitle(QStringLiteral("短信参数设置(使用此功能需要向软件供应商购买短信账号并充值)"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  // The dialog is not deleted on close, so the object outlives close and the caller can still read
  // Saved after the dialog returns.
  setAttribute(Qt::WA_DeleteOnClose, false);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto *page1 = new QWidget;
  auto *p1 = new QVBoxLayout(page1);

  GroupBox1 = new QGroupBox(QStringLiteral("短信自动发送方式及短信账号和密码"));
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto *g1 = new QFormLayout(GroupBox1);
  BoxSendType = new QComboBox;
  BoxSendType->setObjectName(QStringLiteral("BoxSendType"));
  BoxSendType->addItems({QStringLiteral("不发送"), QStringLiteral("单据保存后自动发送短信通知"),
                         QStringLiteral("单据打印后自动发送短信通知")});
  BoxDefaulttemplet = new QComboBox;
  BoxDefaulttemplet->setObjectName(QStringLiteral("BoxDefaulttemplet"));
  // Box indexes 0 to 4 stand for 格式1 to 格式5, matching Memo[0] to Memo[4]. FormShow leaves the box
  // unselected for a stored value outside 0..4.
  for (int i = 1; i <= 5; ++i) BoxDefaulttemplet->addItem(QStringLiteral("格式%1").arg(i));
  Edit3 = new QLineEdit;
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit3->setMaxLength(50);
  MaskEdit2 = new QLineEdit;
  MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
  MaskEdit2->setMaxLength(50);
  MaskEdit2->setEchoMode(QLineEdit::Password);
  g1->addRow(QStringLiteral("发送方式："), BoxSendType);
  g1->addRow(QStringLiteral("默认格式："), BoxDefaulttemplet);
  g1->addRow(QStringLiteral("账号："), Edit3);
  g1->addRow(QStringLiteral("密码："), MaskEdit2);
  p1->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("短信模板"));
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto *g2 = new QVBoxLayout(GroupBox2);
  PageControl2 = new QTabWidget;
  PageControl2->setObjectName(QStringLiteral("PageControl2"));
  // Memo[0] to Memo[4] are the tabs 格式1 to 格式5, and Memo[5] is 明细格式. BitBtn4Click saves them into
  // row.templet in this same order, and FormShow reads them back by the same index.
  for (int i = 0; i < 6; ++i) {
    Memo[i] = new QPlainTextEdit;
    Memo[i]->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
    PageControl2->addTab(Memo[i], i < 5 ? QStringLiteral("格式%1").arg(i + 1) : QStringLiteral("明细格式"));
  }
  // The two variable lists are added after the six template tabs, so tab indexes 0 to 5 stay the
  // editors.
  PageControl2->addTab(fieldList("ListBox1", kReceiptFields, int(std::size(kReceiptFields))),
                       QStringLiteral("单据变量列表"));
  PageControl2->addTab(fieldList("ListBox2", kLineFields, int(std::size(kLineFields))), QStringLiteral("明细变量列表"));
  g2->addWidget(PageControl2);
  g2->addWidget(new QLabel(QStringLiteral("<>中的内容是系统变量，调用相关的格式后将自动替换单据中的内容。")));
  p1->addWidget(GroupBox2);

  auto *more = new QFormLayout;
  Edit1 = new QLineEdit;
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(50);
  Edit2 = new QLineEdit;
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setMaxLength(50);
  more->addRow(QStringLiteral("公司简称："), Edit1);
  more->addRow(QString(), new QLabel(QStringLiteral("对应短信格式中【公司简称】变量。")));
  more->addRow(QStringLiteral("短信签名："), Edit2);
  more->addRow(QString(), new QLabel(QStringLiteral("发送短信时自动在短信末尾加上签名。如：【岚禾酒店】")));
  p1->addLayout(more);

  RadioGroup1 = new QGroupBox;
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto *rg = new QHBoxLayout(RadioGroup1);
  // Gateway[0] stands for web type 0 and Gateway[1] for web type 1. FormShow, BitBtn4Click and
  // TestConnectionClick all map the checked button to a web type this way.
  Gateway[0] = new QRadioButton(QStringLiteral("短信网关1 "));
  Gateway[1] = new QRadioButton(QStringLiteral("短信网关2"));
  for (int i = 0; i < 2; ++i) {
    Gateway[i]->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
    rg->addWidget(Gateway[i]);
  }
  p1->addWidget(RadioGroup1);

  auto *addresses = new QFormLayout;
  // GatewayAddress[i] holds the address of gateway i+1 and lines up with row.address[i] and
  // s.address[i]. readAddresses normalises both addresses before any save or test.
  for (int i = 0; i < 2; ++i) {
    GatewayAddress[i] = new QLineEdit;
    GatewayAddress[i]->setObjectName(QStringLiteral("GatewayAddress%1").arg(i + 1));
    GatewayAddress[i]->setMaxLength(200);
    GatewayAddress[i]->setPlaceholderText(QStringLiteral("http://主机[:端口] 或 https://主机[:端口]"));
    addresses->addRow(QStringLiteral("网关%1地址：").arg(i + 1), GatewayAddress[i]);
  }
  TestConnection = new QPushButton(QStringLiteral("测试连接"));
  TestConnection->setObjectName(QStringLiteral("TestConnection"));
  // Not auto-default, so this button never becomes the dialog's default button for Enter.
  TestConnection->setAutoDefault(false);
  TestResult = new QLabel;
  TestResult->setObjectName(QStringLiteral("TestResult"));
  TestResult->setWordWrap(true);
  auto *test = new QHBoxLayout;
  test->addWidget(TestConnection);
  test->addWidget(TestResult, 1);
  addresses->addRow(QString(), test);
  p1->addLayout(addresses);
  connect(TestConnection, &QPushButton::clicked, this, &TForm_SM_Config::TestConnectionClick);
  auto *note = new QLabel(QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。网关1发送时间为早8点-晚20点！"));
  note->setStyleSheet(QStringLiteral("color: red"));
  p1->addWidget(note);
  PageControl1->addTab(page1, QStringLiteral("参数设置"));

  auto *page2 = new QLabel(QStringLiteral(
      "严禁使用本软件发送任何违反国家法律法规的短信内容，包括但不限于反动、色情、暴力、诈骗、赌博及垃圾广告信息。"
      "因发送非法短信所产生的一切后果由使用者自行承担，软件供应商不承担任何责任。"));
  page2->setWordWrap(true);
  page2->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  PageControl1->addTab(page2, QStringLiteral("免责声明"));

  BitBtn4 = new QPushButton(QStringLiteral("保存(&S)"));
  BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
  BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"));
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Neither button is auto-default, so Enter is handled only through eventFilter and never closes
  // or saves on its own.
  BitBtn4->setAutoDefault(false);
  BitBtn1->setAutoDefault(false);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm_SM_Config::BitBtn4Click);
  // 退出 rejects the dialog, leaving Saved false and writing nothing.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn4);
  buttons->addWidget(BitBtn1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);

  // Only these six widgets are filtered. The template editors and address fields keep Enter for
  // themselves, so a Memo still takes new lines.
  for (QWidget *w : {static_cast<QWidget *>(BoxSendType), static_cast<QWidget *>(BoxDefaulttemplet),
                     static_cast<QWidget *>(Edit3), static_cast<QWidget *>(MaskEdit2), static_cast<QWidget *>(Edit1),
                     static_cast<QWidget *>(Edit2)})
    w->installEventFilter(this);
}

void TForm_SM_Config::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Settings load only on the first show, so hiding and showing again keeps whatever the user has
  // typed.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TForm_SM_Config::FormShow() {
  // SmsWebType 0 checks gateway 1; any other value checks gateway 2.
  Gateway[SmsWebType == 0 ? 0 : 1]->setChecked(true);
  row_ = SmsConfigRow();
  row_.templet = QStringList(6, QString());
  // loaded_ records whether a settings row was read. When it is false, the fields stay as
  // constructed and BitBtn4Click refuses to save.
  loaded_ = ReadSmsConfig(&row_, false);
  if (loaded_) {
    // A stored value out of range leaves the box with no selection (index -1). For example, a
    // sendType of 7 shows blank and is saved back as 0, because BitBtn4Click clamps the index with
    // qMax.
    BoxSendType->setCurrentIndex(row_.sendType >= 0 && row_.sendType <= 2 ? row_.sendType : -1);
    BoxDefaulttemplet->setCurrentIndex(row_.defaultTemplet >= 0 && row_.defaultTemplet <= 4 ? row_.defaultTemplet : -1);
    Edit3->setText(row_.user);
    MaskEdit2->setText(row_.pwd);
    // value(i) yields an empty string if the read returned fewer than six templates, rather than
    // indexing past the end.
    for (int i = 0; i < 6; ++i) Memo[i]->setPlainText(row_.templet.value(i));
    Edit1->setText(row_.companyName);
    Edit2->setText(row_.signature);
    for (int i = 0; i < 2; ++i) GatewayAddress[i]->setText(row_.address[i]);
  }
  Edit3->setFocus();
  // end(false) moves the caret to the end of the account text without selecting anything.
  Edit3->end(false);
}

bool TForm_SM_Config::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Enter steps through send type, default format, account, password, company name, signature
    // and finally the Save button. Returning true consumes the key, so it does nothing else.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QWidget *next = nullptr;
      if (watched == BoxSendType) next = BoxDefaulttemplet;
      else if (watched == BoxDefaulttemplet) next = Edit3;
      else if (watched == Edit3) next = MaskEdit2;
      else if (watched == MaskEdit2) next = Edit1;
      else if (watched == Edit1) next = Edit2;
      else if (watched == Edit2) next = BitBtn4;
      if (next) {
        next->setFocus();
        return true;
      }
    }
  }
  // Other keys, and Enter in any widget outside the chain, go on to QDialog.
  return QDialog::eventFilter(watched, event);
}

void TForm_SM_Config::BitBtn4Click() {
  // Starts from row_, so any fields of the settings row that are not on this form are written back
  // unchanged.
  SmsConfigRow row = row_;
  // qMax turns an empty selection (-1) into 0.
  row.sendType = qMax(0, BoxSendType->currentIndex());
  row.defaultTemplet = qMax(0, BoxDefaulttemplet->currentIndex());
  row.user = Edit3->text();
  row.pwd = MaskEdit2->text();
  // templet is rebuilt from all six editors, with index i taken from Memo[i].
  row.templet.clear();
  for (QPlainTextEdit *m : Memo) row.templet << m->toPlainText();
  row.companyName = Edit1->text();
  row.signature = Edit2->text();
  // On a bad address, readAddresses has already shown why and focused the field, and nothing is
  // saved.
  if (!readAddresses(row.address)) return;
  // No settings row, or the database refused: nothing changes.
  if (!loaded_ || !SaveSmsConfig(row)) {
    ShowHint(QStringLiteral("保存失败！"));
    Edit3->setFocus();
    return;
  }
  // The gateway choice is stored only after the database save succeeds, both in SmsWebType and
  // under SM_WebType, so a failed save changes neither.
  const int webType = Gateway[1]->isChecked() ? 1 : 0;
  SmsWebType = webType;
  WriteConfigInt(QStringLiteral("SM_WebType"), webType);
  ApplySmsConfig(row);
  // row_ now matches what was saved; because shown_ stops FormShow from running again, a later
  // show relies on this copy.
  row_ = row;
  Saved = true;
  accept();
}

bool TForm_SM_Config::readAddresses(QString out[2]) {
  for (int i = 0; i < 2; ++i) {
    QString error;
    // Stops at the first bad address, and an earlier address may already be written to out. For
    // example, a good gateway 1 and a bad gateway 2 leave out[0] filled and report 网关2地址不正确.
    if (!NormaliseGatewayAddress(GatewayAddress[i]->text(), &out[i], &error)) {
      ShowHint(QStringLiteral("网关%1地址不正确：").arg(i + 1) + error);
      GatewayAddress[i]->setFocus();
      return false;
    }
  }
  return true;
}

void TForm_SM_Config::TestConnectionClick() {
  SmsGatewaySettings s;
  s.on = true;
  // Built from the unsaved form values, so the test checks what is typed, not what is stored.
  s.webType = Gateway[1]->isChecked() ? 1 : 0;
  s.user = Edit3->text();
  s.pwd = MaskEdit2->text();
  // Both addresses must pass, even though only the chosen gateway is queried.
  if (!readAddresses(s.address)) return;
  // An empty address was accepted by readAddresses but cannot be queried, so it is reported here
  // without starting a query.
  if (s.address[s.webType].isEmpty()) {
    TestResult->setText(QStringLiteral("连接失败：未设置网关%1地址").arg(s.webType + 1));
    return;
  }
  // The query runs on a thread of its own; the dialog stays usable.
  TestConnection->setEnabled(false);
  TestResult->setText(QStringLiteral("正在连接……"));
  // The callback re-enables the button and shows either 连接成功 with the remaining count from the
  // reply or 连接失败 with its error text.
  StartTestQuery(s, this, [this](const GatewayOutcome &o) {
    TestConnection->setEnabled(true);
    TestResult->setText(o.success ? QStringLiteral("连接成功！剩余条数：") + o.count
                                  : QStringLiteral("连接失败：") + o.errorText);
  });
}
