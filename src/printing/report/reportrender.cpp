#include "printing/report/reportrender.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "data/ownerfiles.h"

namespace report {

namespace {

constexpr double kTextPadding = 0.5;  // mm between a memo's box and its text

QFont MakeFont(const FontSpec &spec, double dotsPerMm) {
  QFont f(spec.family);
  f.setStyleHint(QFont::Serif);
  // Pixel size keeps text the same physical size on every device.
  f.setPixelSize(qMax(1, qRound(spec.pointSize * 25.4 / 72.0 * dotsPerMm)));
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  return f;
}

int AlignFlags(const DrawItem &i) {
  int f = i.halign == HAlign::Left ? Qt::AlignLeft : i.halign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
  f |= i.valign == VAlign::Top ? Qt::AlignTop : i.valign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom;
  if (i.wordWrap) f |= Qt::TextWordWrap;
  return f;
}

QPen MakePen(const DrawItem &i, double k) {
  QPen pen(i.color, qMax(0.5, i.penWidth * k));
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void DrawFrame(QPainter &p, const DrawItem &i, const QRectF &r, double k) {
  if (!i.frame) return;
  p.setPen(MakePen(i, k));
  if (i.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (i.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
  if (i.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
  if (i.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void PaintPage(QPainter &p, const PreparedPage &page, double k) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const DrawItem &i : page.items) {
    const QRectF r(i.rect.left() * k, i.rect.top() * k, i.rect.width() * k, i.rect.height() * k);
    switch (i.kind) {
      case DrawItem::Text: {
        if (i.fill.isValid()) p.fillRect(r, i.fill);
        if (!i.text.isEmpty()) {
          p.setFont(MakeFont(i.font, k));
          p.setPen(i.color);
          const double pad = kTextPadding * k;
          p.drawText(r.adjusted(pad, 0, -pad, 0), AlignFlags(i), i.text);
        }
        DrawFrame(p, i, r, k);
        break;
      }
      case DrawItem::Line:
        p.setPen(MakePen(i, k));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
      case DrawItem::Rect:
        p.setPen(MakePen(i, k));
        p.setBrush(i.fill.isValid() ? QBrush(i.fill) : Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
      case DrawItem::Fill:
        p.fillRect(r, i.fill.isValid() ? i.fill : i.color);
        break;
      case DrawItem::Image: {
        if (!i.image.isNull()) {
          QRectF target = r;
          if (i.keepAspect) {
            const QSizeF s = QSizeF(i.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
          }
          p.drawImage(target, i.image);
        }
        DrawFrame(p, i, r, k);
        break;
      }
    }
  }
  p.restore();
}

QImage RenderPageImage(const PreparedPage &page, double dpi) {
  const double k = dpi / 25.4;
  QImage image(qMax(1, qRound(page.width * k)), qMax(1, qRound(page.height * k)), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPage(p, page, k);
  p.end();
  return image;
}

bool PaintReport(const PreparedReport &report, QPagedPaintDevice *device, QString *error) {
  if (report.pages.isEmpty()) {
    if (error) *error = QStringLiteral("没有可输出的页面");
    return false;
  }
  auto layoutFor = [](const PreparedPage &pg) {
    return QPageLayout(QPageSize(QSizeF(pg.width, pg.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  };
  device->setPageLayout(layoutFor(report.pages.first()));
  QPainter p;
  if (!p.begin(device)) {
    if (error) *error = QStringLiteral("无法开始输出");
    return false;
  }
  for (int n = 0; n < report.pages.size(); ++n) {
    const PreparedPage &page = report.pages[n];
    if (n > 0) {
      device->setPageLayout(layoutFor(page));
      device->newPage();
    }
    PaintPage(p, page, device->logicalDpiX() / 25.4);
  }
  p.end();
  return true;
}

bool ExportPdf(const PreparedReport &report, const QString &path, QString *error) {
  const OwnerOnlyCreation ownerOnly;  // a printed receipt names the guest
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("ZEL"));
    writer.setTitle(QFileInfo(path).completeBaseName());
    if (!PaintReport(report, &writer, error)) {
      file.cancelWriting();
      return false;
    }
  }
  if (!file.commit() || !RestrictToOwner(path)) {
    if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
    return false;
  }
  return true;
}

bool ExportPng(const PreparedReport &report, const QString &path, double dpi, QStringList *files, QString *error) {
  if (report.pages.isEmpty()) {
    if (error) *error = QStringLiteral("没有可输出的页面");
    return false;
  }
  const QFileInfo info(path);
  const OwnerOnlyCreation ownerOnly;
  QStringList written;
  for (int n = 0; n < report.pages.size(); ++n) {
    const QString name = n == 0 ? path
                                : info.path() + '/' + info.completeBaseName() + QStringLiteral("_%1.").arg(n + 1) +
                                      (info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix());
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !RenderPageImage(report.pages[n], dpi).save(&file, "PNG") ||
        !file.commit() || !RestrictToOwner(name)) {
      if (error) *error = QStringLiteral("无法写入文件：%1").arg(name);
      return false;
    }
    written << name;
  }
  if (files) *files = written;
  return true;
}

}  // namespace report
