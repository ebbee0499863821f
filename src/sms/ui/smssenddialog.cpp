/*
 * Builds the manual SMS dialog: a recipients editor filled by typing, a text file or the customer
 * picker, and a content editor filled by typing, a numbered template or a phrase. When
 * ReceiptAttached is set before showing, the first show picks the default template from the SMS
 * settings and fills the receipt's recipient and the template's fields from SaleId. Send checks
 * both editors and the configured gateway, flattens the content to one line, appends the signature
 * and hands every recipient line to QueueManualSms. The shown_ flag keeps FormShow to the first
 * show, so showing the dialog again does not overwrite what was typed.
 */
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

#include "core/queryhooks.h"
#include "data/messages.h"
#include "masterdata/ui/customerpickerdialog.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smsrecords.h"
#include "sms/smssettings.h"

namespace {
// Auto-default is off on every button here, so no button becomes the dialog's default and fires
// when Enter is pressed.
QPushButton *button(const QString &name, const QString &text) {
  auto *b = new QPushButton(text);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

SmsSendDialog::SmsSendDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SM_Send1"));
  setWindowTitle(QStringLiteral("发送短信(严禁使用本软件发送非法短信)"));
  // A fixed-size dialog with only a close button in its title bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

  recipientsBox_ = new QGroupBox(QStringLiteral("接收手机号码和联系人"));
  recipientsBox_->setObjectName(QStringLiteral("GroupBox1"));
  auto *g1 = new QVBoxLayout(recipientsBox_);
  g1->addWidget(
      new QLabel(QStringLiteral("提示：手机号码一行一个。若需填写联系人则可以通过逗号分隔，如：133XXXXXXXX,林先生")));
  recipientsEdit_ = new QPlainTextEdit;
  recipientsEdit_->setObjectName(QStringLiteral("RichEdit1"));
  g1->addWidget(recipientsEdit_);
  auto *b1 = new QHBoxLayout;
  importCustomersButton_ = button(QStringLiteral("SpeedButton1"), QStringLiteral("导入客户"));
  importTextButton_ = button(QStringLiteral("SpeedButton4"), QStringLiteral("导入文本"));
  clearRecipientsButton_ = button(QStringLiteral("SpeedButton2"), QStringLiteral("清空号码"));
  b1->addWidget(importCustomersButton_);
  b1->addWidget(importTextButton_);
  b1->addWidget(clearRecipientsButton_);
  b1->addStretch();
  g1->addLayout(b1);

  contentBox_ = new QGroupBox(QStringLiteral("发送内容"));
  contentBox_->setObjectName(QStringLiteral("GroupBox2"));
  auto *g2 = new QVBoxLayout(contentBox_);
  auto *hint = new QHBoxLayout;
  hint->addWidget(new QLabel(QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。")));
  hint->addStretch();
  hint->addWidget(new QLabel(QStringLiteral("字符数：")));
  charCountLabel_ = new QLabel(QStringLiteral("0"));
  charCountLabel_->setObjectName(QStringLiteral("LB_CharCnt"));
  hint->addWidget(charCountLabel_);
  g2->addLayout(hint);
  contentEdit_ = new QPlainTextEdit;
  contentEdit_->setObjectName(QStringLiteral("RichEdit2"));
  g2->addWidget(contentEdit_);
  auto *choose = new QGridLayout;
  templateBox_ = new QComboBox;
  templateBox_->setObjectName(QStringLiteral("BoxDefaulttemplet"));
  // The blank first row carries -1; rows 格式1 to 格式5 carry 0 to 4, so choosing 格式3 passes 2 to
  // TemplateByIndex.
  templateBox_->addItem(QString(), -1);
  for (int i = 0; i < 5; ++i) templateBox_->addItem(QStringLiteral("格式%1").arg(i + 1), i);
  phraseBox_ = new QComboBox;
  phraseBox_->setObjectName(QStringLiteral("BoxPhrase"));
  phraseBox_->addItem(QString());
  clearContentButton_ = button(QStringLiteral("SpeedButton3"), QStringLiteral("清空内容"));
  choose->addWidget(new QLabel(QStringLiteral("短信格式：")), 0, 0);
  choose->addWidget(templateBox_, 0, 1);
  choose->addWidget(new QLabel(QStringLiteral("常用短信：")), 0, 2);
  choose->addWidget(phraseBox_, 0, 3);
  choose->addWidget(clearContentButton_, 0, 4);
  g2->addLayout(choose);

  sendButton_ = button(QStringLiteral("BitBtn4"), QStringLiteral("发送(&S)"));
  closeButton_ = button(QStringLiteral("BitBtn1"), QStringLiteral("退出(&C)"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sendButton_);
  buttons->addWidget(closeButton_);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(recipientsBox_);
  layout->addWidget(contentBox_);
  layout->addLayout(buttons);
  resize(560, 480);

  // The count is the plain-text length in UTF-16 units, line breaks included: "你好" plus a newline
  // shows 3.
  connect(contentEdit_, &QPlainTextEdit::textChanged, this,
          [this] { charCountLabel_->setText(QString::number(contentEdit_->toPlainText().size())); });
  // activated fires only on a user's choice, not on the setCurrentIndex in FormShow, which is why
  // FormShow fills the content itself. With a receipt the template's fields are filled from
  // SaleId; otherwise the raw template text replaces the whole content.
  connect(templateBox_, &QComboBox::activated, this, [this](int index) {
    const QString templ = TemplateByIndex(templateBox_->itemData(index).toInt());
    contentEdit_->setPlainText(ReceiptAttached ? FillSmsTemplate(SaleId, templ) : templ);
  });
  // A chosen phrase replaces the whole content rather than being inserted at the cursor.
  connect(phraseBox_, &QComboBox::activated, this,
          [this](int index) { contentEdit_->setPlainText(phraseBox_->itemText(index)); });
  // The customer picker belongs to the customer list, which is not there yet.
  connect(importCustomersButton_, &QPushButton::clicked, this, [this] { ImportCustomers(); });
  connect(importTextButton_, &QPushButton::clicked, this, &SmsSendDialog::ImportText);
  connect(clearRecipientsButton_, &QPushButton::clicked, recipientsEdit_, &QPlainTextEdit::clear);
  connect(clearContentButton_, &QPushButton::clicked, contentEdit_, &QPlainTextEdit::clear);
  connect(sendButton_, &QPushButton::clicked, this, &SmsSendDialog::Send);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// showEvent runs on every show; shown_ limits FormShow to the first one.
void SmsSendDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void SmsSendDialog::FormShow() {
  if (ReceiptAttached) {
    // findData maps the stored template index to its row, so defaultTemplet 2 selects row 3 (格式3);
    // a value no row carries gives -1 and an empty selection.
    templateBox_->setCurrentIndex(templateBox_->findData(CurrentSmsSettings().defaultTemplet));
    const QString recipient = ReceiptRecipient(SaleId);
    // An empty recipient leaves the editor as it was.
    if (!recipient.isEmpty()) recipientsEdit_->setPlainText(recipient);
    contentEdit_->setPlainText(FillSmsTemplate(SaleId, TemplateByIndex(CurrentSmsSettings().defaultTemplet)));
  } else {
    // Row 0 is the blank "no template" entry.
    templateBox_->setCurrentIndex(0);
  }
  recipientsEdit_->setFocus();
}

void SmsSendDialog::ImportText() {
  const QString file =
      QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("文本文件(*.txt,*TXT)(*.txt *TXT)"));
  if (file.isEmpty()) return;
  QFile f(file);
  // A file that cannot be opened is ignored without a message.
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.readAll();
  // Text files of this kind are UTF-8 or the local GBK.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // A stateless UTF-8 decode is tried first; on any invalid byte sequence the bytes are decoded
  // again as GBK, provided this Qt build supports that codec. The result replaces the recipients,
  // whereas ImportCustomers appends to them.
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    QStringDecoder gbk("GBK");
    if (gbk.isValid()) text = gbk.decode(bytes);
  }
  recipientsEdit_->setPlainText(text);
}

void SmsSendDialog::Send() {
  // The checks run in this order (recipients, content, gateway address), and the first failure
  // shows its hint and returns.
  if (recipientsEdit_->toPlainText().trimmed().isEmpty()) {
    ShowHint(QStringLiteral("手机号码不能为空，请重新输入！"));
    recipientsEdit_->setFocus();
    return;
  }
  if (contentEdit_->toPlainText().trimmed().isEmpty()) {
    ShowHint(QStringLiteral("发送内容不能为空，请重新输入！"));
    contentEdit_->setFocus();
    return;
  }
  // webType selects which gateway's base address must be set.
  if (SmsGatewayBase(CurrentSmsSettings().webType).isEmpty()) {
    ShowHint(kNoGatewayAddressHint);
    return;
  }
  QString content = contentEdit_->toPlainText().trimmed();
  // Line breaks are removed after trimming, so the message goes out as one line: "房间已备好" + CRLF +
  // "请入住" becomes "房间已备好请入住" followed by the signature.
  content.remove(QLatin1Char('\r'));
  content.remove(QLatin1Char('\n'));
  content += CurrentSmsSettings().signature;
  // Each line of the recipients editor becomes one entry. The return value is the number of
  // messages queued; only a positive count clears both editors, while zero leaves them for
  // correction.
  const int queued = QueueManualSms(recipientsEdit_->toPlainText().split(QLatin1Char('\n')), content, BillCode,
                                    ReceiptAttached, SaleId);
  if (queued > 0) {
    ShowHint(QStringLiteral("加入发送队列成功！"));
    recipientsEdit_->clear();
    contentEdit_->clear();
  } else {
    ShowHint(QStringLiteral("请输入正确的接收手机号码！"));
  }
  recipientsEdit_->setFocus();
}

// "导入客户": every ticked customer with a usable mobile number adds a line
// "mobile[,contact]".
void SmsSendDialog::ImportCustomers() {
  QVector<MasterRow> rows;
  // Nothing changes if the picker returns false.
  if (!PickCustomers(this, &rows)) return;
  // Cells are read with value(), so a row shorter than six cells yields an empty string instead of
  // an out-of-range read.
  const int linkmanCell = 4, phoneCell = 5;  // columns of the customer list
  QStringList lines;
  for (const MasterRow &row : rows) {
    const QString mobile = ExtractMobile(row.cells.value(phoneCell));
    if (mobile.isEmpty()) continue;
    const QString linkman = row.cells.value(linkmanCell).trimmed();
    lines << (linkman.isEmpty() ? mobile : mobile + QLatin1Char(',') + linkman);
  }
  // With no usable number the editor is left untouched.
  if (lines.isEmpty()) return;
  QString text = recipientsEdit_->toPlainText();
  // A newline is added only when the existing text lacks one, so the new lines always start on a
  // line of their own: "133…" gains a newline, while "133…" ending in a newline is left as it is.
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  recipientsEdit_->setPlainText(text + lines.join(QLatin1Char('\n')));
}
