#pragma once
// The two layouts of a receipt: with lines (the detail entry frame) or a
// single line (the no-detail frame). The values are those of ss_sale.billtype.

enum class ReceiptLayout { Detail = 0, NoDetail = 1 };

inline ReceiptLayout ReceiptLayoutOf(int billType) {
  return billType == 0 ? ReceiptLayout::Detail : ReceiptLayout::NoDetail;
}
inline int BillTypeOf(ReceiptLayout layout) { return layout == ReceiptLayout::Detail ? 0 : 1; }
