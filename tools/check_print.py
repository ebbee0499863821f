#!/usr/bin/env python3
"""Print-fidelity check of the receipt templates.

Renders every template of a folder with a receipt of long names to PDF (through
the printcheck tool, which also writes the memo boxes and the lines its text
layout made, the layout the preview draws) and reports from the PDF itself:
  - text outside its memo's box (word boxes of `pdftotext -bbox`),
  - line breaks that differ from the layout's (preview and paper),
  - a MediaBox more than 0.01 mm off the template's paper size (`pdfinfo -box`),
  - a memo drawn in more than one font, fonts that are not embedded (`pdffonts`).
Usage: check_print.py --tool build/printcheck --templates dist/Print [--out DIR]
Exit status 0 when every template passes."""
import argparse
import html
import json
import os
import re
import subprocess
import sys
import tempfile

MM = 25.4 / 72.0
SIZE_TOLERANCE = 0.01   # mm
BOX_TOLERANCE = 0.3     # mm; word boxes come from the font's ascent and descent


def run(*cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def media_boxes(pdf, pages):
    out = run('pdfinfo', '-box', '-f', '1', '-l', str(pages), pdf)
    boxes = []
    for m in re.finditer(r'Page\s+\d+\s+MediaBox:\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)', out):
        x0, y0, x1, y1 = (float(v) for v in m.groups())
        boxes.append(((x1 - x0) * MM, (y1 - y0) * MM))
    return boxes


def fonts(pdf):
    rows = run('pdffonts', pdf).splitlines()[2:]
    result = []
    for row in rows:
        parts = row.split()
        # name type [encoding…] emb sub uni object ID: emb is 5th from the end
        if len(parts) >= 7:
            result.append((parts[0], parts[-5] == 'yes'))
    return result


def words(pdf):
    """Per page, the words with their boxes in mm."""
    out = run('pdftotext', '-bbox', pdf, '-')
    pages = []
    for page in re.findall(r'<page[^>]*>(.*?)</page>', out, re.S):
        ws = []
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>',
                             page):
            x0, y0, x1, y1 = (float(v) * MM for v in m.groups()[:4])
            ws.append((x0, y0, x1, y1, html.unescape(m.group(5))))
        pages.append(ws)
    return pages


def inside(rect, box, tol):
    x, y, w, h = rect
    return box[0] >= x - tol and box[2] <= x + w + tol and box[1] >= y - tol and box[3] <= y + h + tol


def squeeze(text):
    return re.sub(r'\s+', '', text)


def check(pdf, layout):
    problems = []
    pages = layout['pages']
    for n, (size, page) in enumerate(zip(media_boxes(pdf, len(pages)), pages), 1):
        if abs(size[0] - page['width']) > SIZE_TOLERANCE or abs(size[1] - page['height']) > SIZE_TOLERANCE:
            problems.append('page %d: MediaBox %.3f × %.3f mm, template %.2f × %.2f mm'
                            % (n, size[0], size[1], page['width'], page['height']))
    for name, embedded in fonts(pdf):
        if not embedded:
            problems.append('font %s is not embedded' % name)
    for n, (ws, page) in enumerate(zip(words(pdf), pages), 1):
        memos = page['memos']
        found = {i: [] for i in range(len(memos))}
        for w in ws:
            cx, cy = (w[0] + w[2]) / 2, (w[1] + w[3]) / 2
            owners = [i for i, m in enumerate(memos) if inside(m['rect'], (cx, cy, cx, cy), 0)]
            if not owners:
                problems.append('page %d: "%s" lies outside every memo' % (n, w[4]))
                continue
            # The smallest box holding the word's centre is its memo.
            i = min(owners, key=lambda k: memos[k]['rect'][2] * memos[k]['rect'][3])
            found[i].append(w)
            if not inside(memos[i]['rect'], w[:4], BOX_TOLERANCE):
                problems.append('page %d, %s: "%s" runs outside the box' % (n, memos[i]['name'], w[4]))
        for i, m in enumerate(memos):
            if m['fonts'] > 1:
                problems.append('page %d, %s: %d fonts in one memo' % (n, m['name'], m['fonts']))
            if not m['fits']:
                problems.append('page %d, %s: text does not fit its box' % (n, m['name']))
            # Words on one baseline (within 0.3 mm) make a line.
            lines = []
            for w in sorted(found[i], key=lambda w: (round(w[3], 1), w[0])):
                if lines and abs(lines[-1][0] - w[3]) < 0.3:
                    lines[-1][1].append(w[4])
                else:
                    lines.append([w[3], [w[4]]])
            pdf_lines = [squeeze(''.join(t)) for _, t in lines]
            want = [squeeze(l) for l in m['lines'] if squeeze(l)]
            if pdf_lines != want:
                problems.append('page %d, %s: lines %s in the PDF, %s in the preview' % (n, m['name'], pdf_lines, want))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tool', required=True)
    parser.add_argument('--templates', required=True)
    parser.add_argument('--out')
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix='printcheck-')
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
    subprocess.run([args.tool, args.templates, out], check=True, env=env)
    failed = False
    for name in sorted(os.listdir(out)):
        if not name.endswith('.json'):
            continue
        with open(os.path.join(out, name), encoding='utf-8') as f:
            layout = json.load(f)
        pdf = os.path.join(out, name[:-5] + '.pdf')
        problems = check(pdf, layout)
        print('%s: %s' % (name[:-5], 'ok' if not problems else '%d problem(s)' % len(problems)))
        for p in problems:
            print('  ' + p)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
