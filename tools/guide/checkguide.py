#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the built user guide against the editor and itself:
- every window the editor names (an object name frm…, Tfrm… or dlg… in src/cartavo) has its
  page help/<name>.html, and that page leads to a section that exists;
- every link, picture and search entry inside the guide resolves, anchors included, and none
  leaves the guide (it is read offline);
- the guide's sources hold no pictures: every picture is made by the build.

    checkguide.py SOURCE_ROOT GUIDE_DIR
"""
import html.parser
import json
import os
import re
import sys
import urllib.parse

WINDOW_NAME = re.compile(r'"((?:T?frm|dlg)[A-Z][A-Za-z0-9_]*)"')
PICTURE_TYPES = ('.png', '.jpg', '.jpeg', '.gif', '.svg', '.webp', '.bmp')


class LinkReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = set()
        self.links = []      # (attribute, value)
        self.pictures = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if 'id' in attrs:
            self.ids.add(attrs['id'])
        if tag == 'a' and 'name' in attrs:
            self.ids.add(attrs['name'])
        for key in ('href', 'src'):
            if attrs.get(key) is not None:
                self.links.append((key, attrs[key]))
        if attrs.get('srcset'):
            for candidate in attrs['srcset'].split(','):
                self.links.append(('srcset', candidate.split()[0]))
        if tag == 'img':
            self.pictures.append(attrs.get('src', ''))
        if tag == 'meta' and (attrs.get('http-equiv') or '').lower() == 'refresh':
            url = (attrs.get('content') or '').partition('url=')[2]
            self.links.append(('refresh', url))


def editor_windows(root):
    names = set()
    for folder, _, files in os.walk(os.path.join(root, 'src', 'cartavo')):
        for name in files:
            if name.endswith(('.cpp', '.h')):
                with open(os.path.join(folder, name), encoding='utf-8') as f:
                    names.update(WINDOW_NAME.findall(f.read()))
    return names


def check(root, guide):
    faults = []
    pages = {}
    for name in sorted(os.listdir(guide)):
        if name.endswith('.html'):
            reader = LinkReader()
            with open(os.path.join(guide, name), encoding='utf-8') as f:
                reader.feed(f.read())
            pages[name] = reader

    def resolve(page, value, where):
        parts = urllib.parse.urlsplit(value)
        if parts.scheme or parts.netloc:
            faults.append(f'{page}: {where} "{value}" leaves the guide, which is read offline')
            return
        if parts.path.startswith('/'):
            faults.append(f'{page}: {where} "{value}" is not relative')
            return
        target = os.path.normpath(os.path.join(os.path.dirname(page), urllib.parse.unquote(parts.path)))
        if parts.path and (target.startswith('..') or not os.path.isfile(os.path.join(guide, target))):
            faults.append(f'{page}: {where} "{value}" names no file of the guide')
            return
        target = target if parts.path else page
        if parts.fragment:
            reader = pages.get(target)
            if reader is None or parts.fragment not in reader.ids:
                faults.append(f'{page}: {where} "{value}" names no anchor of {target}')

    for page, reader in pages.items():
        for key, value in reader.links:
            if key == 'href' and page == 'search.html' and value == '':
                continue
            resolve(page, value, key)
        for src in reader.pictures:
            if not src.startswith('pictures/'):
                faults.append(f'{page}: picture "{src}" is not one the build makes (pictures/)')

    windows = editor_windows(root)
    if not windows:
        faults.append('no window names found in src/cartavo')
    for name in sorted(windows):
        if name + '.html' not in pages:
            faults.append(f'the window {name} has no section in the guide (help/{name}.html)')

    index_file = os.path.join(guide, 'search-index.js')
    with open(index_file, encoding='utf-8') as f:
        text = f.read()
    entries = json.loads(text[text.index('=') + 1:].strip().rstrip(';'))
    if not entries:
        faults.append('the search index is empty')
    for entry in entries:
        resolve('search-index.js', entry['page'] + ('#' + entry['anchor'] if entry['anchor'] else ''),
                'search entry')

    for folder, _, files in os.walk(os.path.join(root, 'data', 'help')):
        for name in files:
            if name.lower().endswith(PICTURE_TYPES):
                faults.append(f'data/help holds the picture {name}: pictures come from the build')
    return faults, len(windows), len(pages)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faults, windows, pages = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(fault)
    print(f'{pages} pages, {windows} windows of the editor, {len(faults)} faults')
    sys.exit(1 if faults else 0)
