#!/usr/bin/python3
# Writes import_rooms.xls (BIFF8) for the import tests with xlwt
# (Debian package python3-xlwt): usage  /usr/bin/python3 make_import_rooms_xls.py import_rooms.xls
import sys
import xlwt

wb = xlwt.Workbook(encoding='utf-8')
rooms = [
    ['房号', '名称', '类别', '楼层', '单位', '单价', '备注'],
    ['101', '标准间', '标准间', '1楼', '间/天', 168, ''],
    ['102', '豪华大床房', '无此类别', '1楼', '间/天', 88.5, '含早餐'],
    ['', '钟点房', '', '2楼', '小时', 'abc', ''],
    ['101', '重复房', '', '', '', 50, ''],
]
pay = [['*方式', '助记码'], ['现金', ''], ['微信支付', 'WX'], ['现金', '']]
for name, rows in (('房间资料', rooms), ('收款方式', pay)):
    ws = wb.add_sheet(name)
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v != '':
                ws.write(r, c, v)
wb.save(sys.argv[1])
