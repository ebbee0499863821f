// Writes import_rooms.xls (BIFF8) with the SheetJS "xlsx" package from npm:
//   npm install xlsx@0.18.5 && node make_import_rooms_xls.js import_rooms.xls
const XLSX = require('xlsx');
const wb = XLSX.utils.book_new();
const rooms = [
  ['房号', '名称', '类别', '楼层', '单位', '单价', '备注'],
  ['101', '标准间', '标准间', '1楼', '间/天', 168, ''],
  ['102', '豪华大床房', '无此类别', '1楼', '间/天', 88.5, '含早餐'],
  ['', '钟点房', '', '2楼', '小时', 'abc', ''],
  ['101', '重复房', '', '', '', 50, ''],
];
XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(rooms), '房间资料');
const pay = [['*方式', '助记码'], ['现金', ''], ['微信支付', 'WX'], ['现金', '']];
XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(pay), '收款方式');
XLSX.writeFile(wb, process.argv[2], {bookType: 'biff8'});
