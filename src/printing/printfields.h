#pragma once
// The field names receipt templates address: [frxDBDataset1."客户名称"] for
// the header, [frxDBDataset2."房号"] for the lines. They are the template
// contract and must not change.
#include <QStringList>

#include "printing/report/reportdata.h"

QStringList HeaderFieldAliases();  // 收款日期, 单据编号, … 证件号码
QStringList LineFieldAliases();    // 房号, 单位, … 实收金额

// Empty header and line data sets with those fields.
report::DataSet EmptyHeaderDataSet();
report::DataSet EmptyLineDataSet();

// A filled example receipt with `lines` room lines, for the preview of
// templates in the designer and the screenshot tour.
void SampleReceipt(int lines, report::DataSet *header, report::DataSet *detail);
