/*
 * Renders a template with long header texts and records how each text was laid out, so the PDF can
 * be checked against the expected line breaks. LongNameReceipt builds the data from the sample
 * receipt. WritePrintCheck loads the template, fills and prepares it, writes the PDF, then writes
 * the JSON beside it.
 */
#include "printing/printcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "printing/printfields.h"
#include "printing/report/memolayout.h"
#include "printing/report/reportengine.h"
#include "printing/report/reportrender.h"
#include "printing/reportfunctions.h"

void LongNameReceipt(report::DataSet *header, report::DataSet *detail) {
  report::DataSet sample;
  // The five sample lines go straight into detail; only the header row is rebuilt below.
  SampleReceipt(5, &sample, detail);
  *header = EmptyHeaderDataSet();
  const QStringList fields = HeaderFieldAliases();
  QVariantList row;
  for (int f = 0; f < fields.size(); ++f) {
    const QString &name = fields[f];
    // Both header data sets are built from HeaderFieldAliases(), so index f in the sample row is
    // the same field as name here.
    if (name == QLatin1String("客户名称"))
      row << QStringLiteral("浙江省杭州市西湖区文三路国际会议展览服务中心有限责任公司第二分公司");
    else if (name == QLatin1String("地址"))
      row << QStringLiteral("浙江省杭州市西湖区文三路 478 号华星时代广场 A 座 1608 室（近教工路口）");
    else if (name == QLatin1String("备注"))
      row << QStringLiteral("含双早；会议团队 32 人，房费由公司统一结算，押金退回原卡，发票抬头同客户名称");
    else if (name == QLatin1String("大写人民币"))
      row << QStringLiteral("壹拾贰万叁仟肆佰伍拾陆元柒角捌分");
    else
      row << sample.value(0, f);
  }
  header->addRow(row);
}

bool WritePrintCheck(const QString &templatePath, const QString &dir, QString *error) {
  report::ReportEngine engine;
  if (!engine.loadFromFile(templatePath, error)) return false;
  // No capitals routine is given because the amount in capitals comes from the 大写人民币 field; the
  // unit sign is fixed to 元.
  InstallReceiptFunctions(engine, nullptr, [] { return QStringLiteral("元"); });
  report::DataSet header, detail;
  LongNameReceipt(&header, &detail);
  engine.setDataSet(header);
  engine.setDataSet(detail);
  engine.setObjectText(QStringLiteral("Title"), QStringLiteral("青禾宾馆收据"));
  if (!engine.prepare()) {
    if (error) *error = QStringLiteral("无法准备报表");
    return false;
  }
  // completeBaseName drops only the last suffix, so Sample.fr3 gives dir/Sample.pdf and
  // dir/Sample.json.
  const QString base = QDir(dir).filePath(QFileInfo(templatePath).completeBaseName());
  if (!report::ExportPdf(engine.prepared(), base + QStringLiteral(".pdf"), error)) return false;

  QJsonArray pages;
  for (const report::PreparedPage &page : engine.prepared().pages) {
    QJsonArray memos;
    for (const report::DrawItem &i : page.items) {
      // Only text items with text are listed; lines and empty memos are skipped.
      if (i.kind != report::DrawItem::Text || i.text.isEmpty()) continue;
      // The layout is recomputed from the item's own text, font, size, box, alignment and wrap
      // flag; it supplies the lines, fits and fonts values.
      const report::MemoLayout layout(i.text, i.font, i.font.pointSize, i.rect.size(), i.halign, i.valign, i.wordWrap);
      memos.append(QJsonObject{
          {QStringLiteral("name"), i.objectName},
          {QStringLiteral("rect"), QJsonArray{i.rect.left(), i.rect.top(), i.rect.width(), i.rect.height()}},
          {QStringLiteral("lines"), QJsonArray::fromStringList(layout.lines())},
          {QStringLiteral("fits"), layout.fits()},
          {QStringLiteral("fonts"), layout.fontCount()},
          {QStringLiteral("size"), i.font.pointSize}});
    }
    pages.append(QJsonObject{{QStringLiteral("width"), page.width},
                             {QStringLiteral("height"), page.height},
                             {QStringLiteral("memos"), memos}});
  }
  QSaveFile json(base + QStringLiteral(".json"));
  const QByteArray data = QJsonDocument(QJsonObject{{QStringLiteral("pages"), pages}}).toJson();
  // A short write or a failed commit leaves any earlier .json as it was, and the PDF written above
  // stays either way.
  if (!json.open(QIODevice::WriteOnly) || json.write(data) != data.size() || !json.commit()) {
    if (error) *error = QStringLiteral("无法写入文件：%1").arg(json.fileName());
    return false;
  }
  return true;
}
