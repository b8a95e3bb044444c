#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the user guide into the program folder: copies the pages, writes the offline search
index and one small page per window (help/frmHeatMap.html), which the editor's F1 opens and
which sends the browser on to the window's section.

    buildguide.py SOURCE_DIR OUT_DIR
"""
import html
import html.parser
import json
import os
import re
import shutil
import sys

# Object names of windows: what the editor's F1 looks up as help/<name>.html.
WINDOW_NAME = re.compile(r'^(T?frm|dlg)[A-Z][A-Za-z0-9_]*$')
COPIED = ('.html', '.css', '.js')
SNIPPET_WORDS = 24


class Section:
    def __init__(self, anchor, title):
        self.anchor = anchor
        self.title = title
        self.text = []


class PageReader(html.parser.HTMLParser):
    """Splits a page into sections at h1/h2/h3 and collects every id."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = []
        self.page_title = ''
        self.sections = []
        self._heading = None   # the heading being read: [anchor, text parts]
        self._in_title = False
        self._skip = 0         # inside script, style, header or form: not guide text
        self._pending_id = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if 'id' in attrs:
            self.ids.append(attrs['id'])
        if tag in ('script', 'style', 'header', 'form'):
            self._skip += 1
        elif tag == 'title':
            self._in_title = True
        elif tag in ('h1', 'h2', 'h3'):
            # A heading without an id belongs to the last anchor before it.
            anchor = attrs.get('id') or self._pending_id or ''
            self._heading = [anchor, []]
        elif 'id' in attrs:
            self._pending_id = attrs['id']

    def handle_endtag(self, tag):
        if tag in ('script', 'style', 'header', 'form'):
            self._skip = max(0, self._skip - 1)
        elif tag == 'title':
            self._in_title = False
        elif tag in ('h1', 'h2', 'h3') and self._heading is not None:
            anchor, parts = self._heading
            self.sections.append(Section(anchor, ' '.join(''.join(parts).split())))
            self._heading = None
            self._pending_id = None

    def handle_data(self, data):
        if self._in_title:
            self.page_title += data
        elif self._skip:
            return
        elif self._heading is not None:
            self._heading[1].append(data)
        elif self.sections:
            self.sections[-1].text.append(data)


def index_entries(name, reader):
    title = reader.page_title.split(' - Cartavo HTML5 Userguide')[0].strip()
    entries = []
    for section in reader.sections:
        text = ' '.join(' '.join(section.text).split())
        words = sorted(set(re.findall(r'[a-z0-9%@.+-]+', text.lower() + ' ' + section.title.lower())))
        snippet = ' '.join(text.split()[:SNIPPET_WORDS])
        entries.append({
            'page': name,
            'anchor': section.anchor if section is not reader.sections[0] else '',
            'title': section.title,
            'pageTitle': title,
            'snippet': snippet + (' …' if len(text.split()) > SNIPPET_WORDS else ''),
            'words': ' '.join(w.strip('.') for w in words if w.strip('.')),
        })
    return entries


def window_page(name, target):
    """A page that sends the browser to the window's section (a file URL's #fragment does not
    survive every desktop's URL opener, so F1 opens this page by its plain name)."""
    target = html.escape(target, quote=True)
    return (
        '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
        f'<meta http-equiv="refresh" content="0; url={target}">\n'
        f'<title>{html.escape(name)} - Cartavo HTML5 Userguide</title>\n'
        f'<link rel="canonical" href="{target}">\n</head>\n<body>\n'
        f'<p><a href="{target}">Open the guide\'s page of this window</a></p>\n</body>\n</html>\n')


def build(source, out):
    os.makedirs(out, exist_ok=True)
    pages = sorted(f for f in os.listdir(source) if f.endswith('.html'))
    for name in sorted(os.listdir(source)):
        if name.endswith(COPIED):
            shutil.copyfile(os.path.join(source, name), os.path.join(out, name))

    entries = []
    windows = {}
    for name in pages:
        if name in ('search.html', 'index.html'):  # the contents, not a topic
            continue
        reader = PageReader()
        with open(os.path.join(source, name), encoding='utf-8') as f:
            reader.feed(f.read())
        entries.extend(index_entries(name, reader))
        for anchor in reader.ids:
            if WINDOW_NAME.match(anchor):
                if anchor in windows:
                    sys.exit(f'{name}: the window {anchor} has a section in {windows[anchor]} too')
                windows[anchor] = f'{name}#{anchor}'

    with open(os.path.join(out, 'search-index.js'), 'w', encoding='utf-8') as f:
        f.write('// Generated by tools/guide/buildguide.py: one entry per section of the guide.\n')
        f.write('var GUIDE_INDEX = ')
        json.dump(entries, f, ensure_ascii=False, separators=(',', ':'))
        f.write(';\n')
    for name, target in windows.items():
        if name + '.html' in pages:
            sys.exit(f'{name}.html is a page of the guide and a window name')
        with open(os.path.join(out, name + '.html'), 'w', encoding='utf-8') as f:
            f.write(window_page(name, target))
    with open(os.path.join(out, 'windows.txt'), 'w', encoding='utf-8') as f:
        for name in sorted(windows):
            f.write(f'{name}\t{windows[name]}\n')


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2])
