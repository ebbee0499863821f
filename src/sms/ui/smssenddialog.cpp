#include "sms/ui/smssenddialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "data/messages.h"
#include "masterdata/ui/customerpickerdialog.h"
#include "core/queryhooks.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smsrecords.h"
#include "sms/smssettings.h"

namespace {
QPushButton *button(const QString &name, const QString &text) {
  auto *b = new QPushButton(text);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

TForm_SM_Send1::TForm_SM_Send1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SM_Send1"));
  setWindowTitle(QStringLiteral("发送短信(严禁使用本软件发送非法短信)"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

  GroupBox1 = new QGroupBox(QStringLiteral("接收手机号码和联系人"));
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto *g1 = new QVBoxLayout(GroupBox1);
  g1->addWidget(new QLabel(QStringLiteral("提示：手机号码一行一个。若需填写联系人则可以通过逗号分隔，如：133XXXXXXXX,林先生")));
  RichEdit1 = new QPlainTextEdit;
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  g1->addWidget(RichEdit1);
  auto *b1 = new QHBoxLayout;
  SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("导入客户"));
  SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("导入文本"));
  SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("清空号码"));
  b1->addWidget(SpeedButton1);
  b1->addWidget(SpeedButton4);
  b1->addWidget(SpeedButton2);
  b1->addStretch();
  g1->addLayout(b1);

  GroupBox2 = new QGroupBox(QStringLiteral("发送内容"));
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto *g2 = new QVBoxLayout(GroupBox2);
  auto *hint = new QHBoxLayout;
  hint->addWidget(new QLabel(QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。")));
  hint->addStretch();
  hint->addWidget(new QLabel(QStringLiteral("字符数：")));
  LB_CharCnt = new QLabel(QStringLiteral("0"));
  LB_CharCnt->setObjectName(QStringLiteral("LB_CharCnt"));
  hint->addWidget(LB_CharCnt);
  g2->addLayout(hint);
  RichEdit2 = new QPlainTextEdit;
  RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
  g2->addWidget(RichEdit2);
  auto *choose = new QGridLayout;
  BoxDefaulttemplet = new QComboBox;
  BoxDefaulttemplet->setObjectName(QStringLiteral("BoxDefaulttemplet"));
  BoxDefaulttemplet->addItem(QString(), -1);
  for (int i = 0; i < 5; ++i) BoxDefaulttemplet->addItem(QStringLiteral("格式%1").arg(i + 1), i);
  BoxPhrase = new QComboBox;
  BoxPhrase->setObjectName(QStringLiteral("BoxPhrase"));
  BoxPhrase->addItem(QString());
  SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("清空内容"));
  choose->addWidget(new QLabel(QStringLiteral("短信格式：")), 0, 0);
  choose->addWidget(BoxDefaulttemplet, 0, 1);
  choose->addWidget(new QLabel(QStringLiteral("常用短信：")), 0, 2);
  choose->addWidget(BoxPhrase, 0, 3);
  choose->addWidget(SpeedButton3, 0, 4);
  g2->addLayout(choose);

  BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("发送(&S)"));
  BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("退出(&C)"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn4);
  buttons->addWidget(BitBtn1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addLayout(buttons);
  resize(560, 480);

  connect(RichEdit2, &QPlainTextEdit::textChanged, this,
          [this] { LB_CharCnt->setText(QString::number(RichEdit2->toPlainText().size())); });
  connect(BoxDefaulttemplet, &QComboBox::activated, this, [this](int index) {
    const QString templ = TemplateByIndex(BoxDefaulttemplet->itemData(index).toInt());
    RichEdit2->setPlainText(ReceiptAttached ? FillSmsTemplate(SaleId, templ) : templ);
  });
  connect(BoxPhrase, &QComboBox::activated, this,
          [this](int index) { RichEdit2->setPlainText(BoxPhrase->itemText(index)); });
  // The customer picker belongs to the customer list, which is not there yet.
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { ImportCustomers(); });
  connect(SpeedButton4, &QPushButton::clicked, this, &TForm_SM_Send1::ImportText);
  connect(SpeedButton2, &QPushButton::clicked, RichEdit1, &QPlainTextEdit::clear);
  connect(SpeedButton3, &QPushButton::clicked, RichEdit2, &QPlainTextEdit::clear);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm_SM_Send1::BitBtn4Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SM_Send1::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TForm_SM_Send1::FormShow() {
  if (ReceiptAttached) {
    BoxDefaulttemplet->setCurrentIndex(BoxDefaulttemplet->findData(SmsDefaultTemplet));
    const QString recipient = ReceiptRecipient(SaleId);
    if (!recipient.isEmpty()) RichEdit1->setPlainText(recipient);
    RichEdit2->setPlainText(FillSmsTemplate(SaleId, TemplateByIndex(SmsDefaultTemplet)));
  } else {
    BoxDefaulttemplet->setCurrentIndex(0);
  }
  RichEdit1->setFocus();
}

void TForm_SM_Send1::ImportText() {
  const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                    QStringLiteral("文本文件(*.txt,*TXT)(*.txt *TXT)"));
  if (file.isEmpty()) return;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.readAll();
  // Text files of this kind are UTF-8 or the local GBK.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    QStringDecoder gbk("GBK");
    if (gbk.isValid()) text = gbk.decode(bytes);
  }
  RichEdit1->setPlainText(text);
}

void TForm_SM_Send1::BitBtn4Click() {
  if (RichEdit1->toPlainText().trimmed().isEmpty()) {
    ShowHint(QStringLiteral("手机号码不能为空，请重新输入！"));
    RichEdit1->setFocus();
    return;
  }
  if (RichEdit2->toPlainText().trimmed().isEmpty()) {
    ShowHint(QStringLiteral("发送内容不能为空，请重新输入！"));
    RichEdit2->setFocus();
    return;
  }
  if (SmsGatewayBase(SmsWebType).isEmpty()) {
    ShowHint(kNoGatewayAddressHint);
    return;
  }
  QString content = RichEdit2->toPlainText().trimmed();
  content.remove(QLatin1Char('\r'));
  content.remove(QLatin1Char('\n'));
  content += SmsSignature;
  const int queued = QueueManualSms(RichEdit1->toPlainText().split(QLatin1Char('\n')), content, BillCode,
                                    ReceiptAttached, SaleId);
  if (queued > 0) {
    ShowHint(QStringLiteral("加入发送队列成功！"));
    RichEdit1->clear();
    RichEdit2->clear();
  } else {
    ShowHint(QStringLiteral("请输入正确的接收手机号码！"));
  }
  RichEdit1->setFocus();
}

// "导入客户": every ticked customer with a usable mobile number adds a line
// "mobile[,contact]".
void TForm_SM_Send1::ImportCustomers() {
  QVector<MasterRow> rows;
  if (!PickCustomers(this, &rows)) return;
  const int linkmanCell = 4, phoneCell = 5;  // columns of the customer list
  QStringList lines;
  for (const MasterRow &row : rows) {
    const QString mobile = ExtractMobile(row.cells.value(phoneCell));
    if (mobile.isEmpty()) continue;
    const QString linkman = row.cells.value(linkmanCell).trimmed();
    lines << (linkman.isEmpty() ? mobile : mobile + QLatin1Char(',') + linkman);
  }
  if (lines.isEmpty()) return;
  QString text = RichEdit1->toPlainText();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  RichEdit1->setPlainText(text + lines.join(QLatin1Char('\n')));
}
