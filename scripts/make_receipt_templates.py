#!/usr/bin/env python3
"""Writes the installed receipt templates (dist/Print/ss_sale1.fr3,
dist/Print/ss_sale2.fr3) and the sample layout (dist/Print_bak/Sample.fr3)
in the report XML format described in docs/report-format.md.
Run from the repository root after changing the layout here."""
import xml.etree.ElementTree as ET

H = 'frxDBDataset1'
L = 'frxDBDataset2'
DIGITS = ['千亿', '百亿', '十亿', '亿', '千万', '百万', '十万', '万', '千', '百', '十', '元', '角', '分']
COLUMNS = [('房号', 0.13, 'center', None), ('入住时间', 0.20, 'center', None), ('退房时间', 0.20, 'center', None),
           ('数量', 0.09, 'center', None), ('单位', 0.08, 'center', None), ('单价', 0.14, 'right', '0.00'),
           ('房费', 0.16, 'right', '0.00')]


def num(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


class Band:
    def __init__(self, page, kind, name, height, **attrs):
        self.el = ET.SubElement(page, 'band', kind=kind, name=name, height=num(height),
                                **{k: str(v) for k, v in attrs.items()})

    def memo(self, name, x, y, w, h, text, size, bold=False, halign='left', valign='center',
             frame='', fmt=None, color=None, wrap=True, shrink_to=None):
        o = ET.SubElement(self.el, 'object', type='Memo', name=name, left=num(x), top=num(y),
                          width=num(w), height=num(h))
        if frame:
            o.set('frame', frame)
        o.set('frameWidth', '0.25')
        if color:
            o.set('color', color)
        o.set('halign', halign)
        o.set('valign', valign)
        o.set('wordWrap', '1' if wrap else '0')
        o.set('html', '1')
        if shrink_to:
            # Long names and remarks shrink to stay inside their box.
            o.set('fit', 'shrink')
            o.set('minFontSize', num(shrink_to))
        f = ET.SubElement(o, 'font', family='宋体', size=num(size))
        if bold:
            f.set('bold', '1')
        if fmt:
            ET.SubElement(o, 'format', kind=fmt[0], pattern=fmt[1])
        ET.SubElement(o, 'text').text = text
        return o

    def line(self, name, x, y, w, h, width=0.25):
        ET.SubElement(self.el, 'object', type='Line', name=name, left=num(x), top=num(y), width=num(w),
                      height=num(h), frameWidth=num(width))


def field(ds, name):
    return '[%s."%s"]' % (ds, name)


def receipt(title, paper_w, paper_h, margins, scale, row_h, signatures_in_summary=False):
    """One receipt form; scale enlarges fonts and heights for the A4 sheet."""
    left, top, right, bottom = margins
    width = paper_w - left - right
    report = ET.Element('report', format='hotel-report', version='1', title=title)
    page = ET.SubElement(report, 'page', name='Page1', paperWidth=num(paper_w), paperHeight=num(paper_h),
                         orientation='portrait', marginLeft=num(left), marginTop=num(top),
                         marginRight=num(right), marginBottom=num(bottom), pageCount='1')
    s = scale
    fs = 10 * s        # body text
    small = 7.5 * s

    # Master data: bound to the header data set (one row per receipt); the
    # header itself is printed by the page header on every page.
    ET.SubElement(page, 'band', kind='MasterData', name='MasterData1', height='0', dataSet=H)

    ph = Band(page, 'PageHeader', 'PageHeader1', 36 * s)
    ph.memo('Title', 0, 0, width, 10 * s, '收据', 18 * s, bold=True, halign='center')
    ph.line('TitleLine1', width / 2 - 30 * s, 10.5 * s, 60 * s, 0, 0.4)
    ph.line('TitleLine2', width / 2 - 30 * s, 11.3 * s, 60 * s, 0, 0.25)
    y = 13 * s
    ph.memo('BillDate', 0, y, width * 0.5, 6 * s,
            '日期：[%s."年"]年[%s."月"]月[%s."日"]日' % (H, H, H), fs)
    ph.memo('BillCode', width * 0.5, y, width * 0.5, 6 * s, 'NO: ' + field(H, '单据编号'), fs,
            halign='right', color='#c00000', bold=True)
    y += 6.5 * s
    ph.memo('Customer', 0, y, width * 0.5, 6 * s, '客户名称：' + field(H, '客户名称'), fs,
            shrink_to=5)
    ph.memo('Linkman', width * 0.5, y, width * 0.25, 6 * s, '联系人：' + field(H, '联系人'), fs)
    ph.memo('Phone', width * 0.75, y, width * 0.25, 6 * s, '电话：' + field(H, '联系电话'), fs, halign='right')
    y += 7 * s
    x = 0
    for i, (name, share, _, _) in enumerate(COLUMNS):
        w = width * share
        ph.memo('Head%d' % (i + 1), x, y, w, 36 * s - y, name, fs, bold=True, halign='center',
                frame='left top right bottom')
        x += w

    detail = Band(page, 'DetailData', 'DetailData1', row_h, dataSet=L, rowsPerPage=4)
    child = Band(page, 'Child', 'Child1', row_h)
    x = 0
    for i, (name, share, align, fmt) in enumerate(COLUMNS):
        w = width * share
        detail.memo('Line%d' % (i + 1), x, 0, w, row_h, field(L, name), fs * 0.9, halign=align,
                    frame='left top right bottom', fmt=('number', fmt) if fmt else None, wrap=False)
        child.memo('Empty%d' % (i + 1), x, 0, w, row_h, '', fs, frame='left top right bottom')
        x += w

    box = 5.5 * s
    amounts_h = 7 * s
    capital_h = 12 * s
    sign_h = 9 * s if signatures_in_summary else 0
    summary = Band(page, 'Summary', 'Summary1', amounts_h + capital_h + 7 * s + sign_h)
    parts = [('其它费用', '其它费用'), ('押金', '押金'), ('优惠', '优惠金额'), ('应收', '应收金额'), ('实收', '实收金额')]
    cell = width / len(parts)
    for i, (label, name) in enumerate(parts):
        summary.memo('Amount%d' % (i + 1), i * cell, 0, cell, amounts_h, '%s：%s' % (label, field(H, name)), fs,
                     frame='left top right bottom', fmt=('number', '0.00'))
    y = amounts_h
    digits_w = box * len(DIGITS)
    cap_w = width - digits_w
    summary.memo('CapitalsLabel', 0, y, 26 * s, capital_h, '合计人民币\n（大写）', fs, bold=True,
                 halign='center', frame='left top bottom')
    summary.memo('Capitals', 26 * s, y, cap_w - 26 * s, capital_h, field(H, '大写人民币'), fs + 1 * s, bold=True,
                 frame='top right bottom', shrink_to=6)
    for i, name in enumerate(DIGITS):
        summary.memo('DigitHead%d' % (i + 1), cap_w + i * box, y, box, 4.5 * s, name, small * 0.85,
                     halign='center', frame='left top right bottom', wrap=False, shrink_to=4)
        summary.memo('Digit%d' % (i + 1), cap_w + i * box, y + 4.5 * s, box, capital_h - 4.5 * s,
                     '[NumToCN(<%s."%s">)]' % (H, name), fs, halign='center', frame='left top right bottom')
    y += capital_h
    summary.memo('PayType', 0, y, width * 0.35, 7 * s, '收款方式：' + field(H, '收款方式'), fs,
                 frame='left bottom')
    summary.memo('Remark', width * 0.35, y, width * 0.65, 7 * s, '备注：' + field(H, '备注'), fs,
                 frame='right bottom', shrink_to=5)

    # The signature line closes the form: right under it on the A4 sheet,
    # at the foot of every half sheet.
    footer = Band(page, 'PageFooter', 'PageFooter1', 9 * s)
    signs = summary if signatures_in_summary else footer
    sy = y + 7 * s if signatures_in_summary else 0
    sign = width / 4
    for i, (label, name) in enumerate([('主管', '主管'), ('会计', '会计'), ('收款人', '收款人'), ('开单人', '开单人')]):
        signs.memo('Sign%d' % (i + 1), i * sign, sy + 1 * s, sign, 6 * s, '%s：%s' % (label, field(H, name)), fs)
    footer.memo('PageNo', width - 20 * s, 6 * s, 20 * s, 3 * s, '第[Page#]页', small * 0.8, halign='right')
    return report


def write(report, path):
    ET.indent(report, ' ')
    data = ET.tostring(report, encoding='unicode')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n' + data + '\n')


write(receipt('A4收据', 210, 297, (15, 15, 15, 15), 1.1, 10, signatures_in_summary=True), 'dist/Print/ss_sale1.fr3')
write(receipt('二等分收据', 241, 140, (8, 7, 8, 5), 1.0, 7.5), 'dist/Print/ss_sale2.fr3')
write(receipt('收据', 210, 148, (10, 8, 10, 6), 1.0, 8), 'dist/Print_bak/Sample.fr3')
