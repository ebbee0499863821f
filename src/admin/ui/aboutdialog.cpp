/*
 * Builds the "关于..." dialog: a banner drawn at its label's size, a version line from the
 * application version and the session's build number, and a fixed description, in a layout that
 * fixes the dialog's size.
 */
#include "admin/ui/aboutdialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "admin/versioninfo.h"
#include "core/session.h"
#include "widgets/banner.h"

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Frm_About"));
  setWindowTitle(QStringLiteral("关于..."));
  setStyleSheet(QStringLiteral("QDialog { background: white; }"));

  auto *bannerImage = new QLabel(this);
  bannerImage->setObjectName(QStringLiteral("Image1"));
  bannerImage->setFixedSize(534, 190);
  bannerImage->setScaledContents(true);
  // Drawn at the label's fixed size, so scaled contents do not stretch it.
  bannerImage->setPixmap(DrawBanner(QSize(534, 190)));

  auto *version = new QLabel(
      QStringLiteral("版本：") + VersionText(QCoreApplication::applicationVersion(), CurrentSession().buildNo), this);
  version->setObjectName(QStringLiteral("LB_Ver"));
  auto *about = new QLabel(QStringLiteral("本软件供酒店、宾馆、客栈前台开具和打印房费收据使用：\n"
                                          "收据录入与编号、金额大写、套打与自定义打印样式、\n"
                                          "单据查询、汇总与明细报表、基础资料、短信通知和数据备份。\n"
                                          "数据保存在程序目录下的数据文件中，请定期备份。"),
                           this);
  about->setObjectName(QStringLiteral("Label1"));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 16);
  layout->addWidget(bannerImage);
  auto *text = new QVBoxLayout;
  text->setContentsMargins(24, 8, 24, 0);
  text->addWidget(version);
  text->addWidget(about);
  layout->addLayout(text);
  // The dialog takes its layout's size and can't be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
