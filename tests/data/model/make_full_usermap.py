#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes full_usermap.js and full_usermap_indented.js: a user map in which every field of
# every class holds a value other than its default, laid out independently of the C++ writer
# (member order, number text, escapes and the indented layout are written out here by hand).
import math

def num(v):
    if isinstance(v, bool):
        return 'true' if v else 'false'
    if isinstance(v, int):
        return str(v)
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    return ('%.15g' % v)

def esc(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch == '\b': out.append('\\b')
        elif ch == '\t': out.append('\\t')
        elif ch == '\n': out.append('\\n')
        elif ch == '\f': out.append('\\f')
        elif ch == '\r': out.append('\\r')
        elif ch in '"/\\': out.append('\\' + ch)
        elif o < 32: out.append('\\u%04X' % o)
        else: out.append(ch)
    return '"' + ''.join(out) + '"'

def write(v, indented, level=0):
    if isinstance(v, list):  # list of (key, value) pairs: an object
        if not v:
            return '{}'
        parts = []
        for k, x in v:
            parts.append(esc(k) + ':' + write(x, indented, level + 1))
        if indented:
            pad = '\r\n' + '  ' * (level + 1)
            return '{' + pad + (',' + pad).join(parts) + '\r\n' + '  ' * level + '}'
        return '{' + ','.join(parts) + '}'
    if isinstance(v, str):
        return esc(v)
    return num(v)

O = lambda *pairs: list(pairs)

def text_style(size, colour, family, style, weight, shadow, opacity):
    return O(('fontSize', size), ('fontColor', colour), ('fontFamily', family), ('fontStyle', style),
             ('fontWeight', weight), ('shadowColor', shadow), ('shadowOpacity', opacity))

def box_style(n):
    return O(('backgroundColor', '#F0F0E%d' % n), ('padding', '%dpx' % (n + 2)), ('borderColor', '#10203%d' % n),
             ('borderWidth', '%dpx' % n), ('borderStyle', 'dotted'), ('borderRadius', '%dpx' % (n + 6)),
             ('opacity', 0.75), ('fontSize', '%dpx' % (n + 10)), ('fontFamily', 'Verdana, "Noto Sans"'),
             ('color', '#33221%d' % n), ('boxShadow', '-1px 3px 4px 2px #00FF0%d inset' % n))

link = lambda i: (('link', 'https://example.org/%d?a=1&b="2"' % i), ('link_target', '_blank'),
                  ('infobox', '<p class="x">Info %d</p>\r\n<img src="%%_BASE_%%mapmedia/a.png"/>' % i))

region = lambda i, title: O(('title', title), ('fill', '#A1B2C%d' % i), ('fill_mouseover', '#0A0B0%d' % i), *link(i),
                            ('group', i + 3), ('heatvalue', 12.5 + i), ('bubblevalue', -3.25 * i), ('pievalue', '1,2.5,3,%d' % i),
                            ('hideAbbreviation', True), ('disableHeatMap', True), ('hidden', True))

marker = lambda i: O(('categoryid', i), ('lat', 51.5072 + i), ('lng', -0.1276 - i), ('name', 'Marker "%d" / é' % i),
                     ('icon', O(('type', 'remote'), ('path', 'mapicons/icon0%d.svg' % (10 + i)), ('width', '20.5px'), ('height', '24px'),
                                ('anchorx', '-10.25px'), ('anchory', '-24px'))),
                     ('label', O(('text', 'Label\t%d' % i), ('position', 'bottom'), ('offsetX', '1.5px'), ('offsetY', '-2px'),
                                 ('style', text_style('13px', '#112233', 'Georgia', 'italic', 'bold', '#445566', 0.3)))),
                     *link(i))

path_style = O(('stroke', '#C0392B'), ('strokeWidth', 3.5), ('strokeOpacity', 0.8), ('strokeDasharray', '4,2'),
               ('arrowStartType', 2), ('arrowEndType', 7))
poly_style = O(('stroke', '#1E8449'), ('strokeWidth', 4), ('strokeOpacity', 0.6), ('strokeDasharray', '1,1'))
path = lambda i: O(('categoryid', i), ('name', 'Path %d' % i), ('points', '[[1.5,2],[3,4]] "raw"'), ('style', path_style), *link(i))
poly = lambda i: O(('categoryid', i), ('name', 'Poly %d' % i), ('points', '10,20 30,40 50,%d' % i), ('fill', '#27AE60'),
                   ('fillOpacity', 0.35), ('fillHighlight', '#FFFF00'), ('fillHighlightOpacity', 0.65), ('style', poly_style), *link(i))

legend_items = O(('1', O(('type', 1), ('text', 'Heading'))),
                 ('2', O(('type', 2), ('text', 'Icon'), ('image', 'mapicons/icon005.svg'))),
                 ('3', O(('type', 3), ('text', 'Area'), ('fill', '#FF0000'), ('opacity', 0.4))),
                 ('4', O(('type', 4), ('text', 'Road'), ('stroke', '#0000FF'), ('opacity', 0.9))))

doc = O(
    ('id', 41234567), ('title', 'Full "map" / test'), ('subtitle', 'Every field'), ('deprecated', True),
    ('infobox', O(('show', 'onmouseclick'), ('style', O(
        ('backgroundColor', '#FFFFF0'), ('width', '280px'), ('height', '150px'), ('padding', '6px'), ('borderColor', '#333333'),
        ('borderWidth', '2px'), ('borderStyle', 'dashed'), ('borderRadius', '7px'), ('opacity', 0.95), ('fontSize', '13px'),
        ('fontFamily', 'Tahoma'), ('color', '#101010'), ('wordWrap', 'normal'), ('overflow', 'scroll'),
        ('boxShadow', '3px 4px 6px 1px #808080 inset'), ('sensitivity', 22))))),
    ('map', O(
        ('id', 7), ('zoom', 2.5), ('lat', 38.25), ('lng', -97.125),
        ('maptitle', O(('text', 'Title <b>'), ('style', text_style('20px', '#202020', 'Georgia, serif', 'italic', '700', '#EEEEEE', 0.5)), ('anchor', 8))),
        ('fadeout', O(('enable', False))),
        ('grouphighlight', O(('enable', True))),
        ('heatmap', O(('enable', True), ('heattype', 'discrete'),
                      ('continuous', O(('startcolor', '#111111'), ('endcolor', '#222222'), ('highlightcolor', '#333333'))),
                      ('discrete', O(('rangeset', '0,10,20'), ('colorset', '#FFFFB2,#FD8D3C'), ('highlightcolor', '#444444'))))),
        ('bubblemap', O(('enable', True), ('radius', 30), ('poscolor', '#00FF00'), ('negcolor', '#FF00FF'), ('opacity', 0.75),
                        ('showdetails', False), ('contentformat', '<i>__TITLE__</i> = __DATA__'))),
        ('piechart', O(('enable', True), ('series', 3), ('radius', 15), ('colorset', '#111111,#222222,#333333'), ('opacity', 0.8),
                       ('stroke', '#010101'), ('strokeHover', '#020202'), ('strokeWidth', 1.5), ('strokeOpacity', 0.25),
                       ('showdetails', False), ('contentformat', 'A: __PERCENT1__%\r\nB: __DATA2__'))),
        ('categorylegend', O(('mode', 1), ('enable', True), ('style', box_style(1)), ('columnsPerRow', 2), ('columnWidth', '150px'),
                             ('anchor', 9),
                             ('categoryitems', O(('1', O(('name', 'Cities'))), ('3', O(('name', 'Parks / "green"'))))),
                             ('items', O(('1', O(('type', 1), ('text', 'Show'))),
                                         ('2', O(('type', 2), ('text', 'Cities'), ('categoryid', 1), ('checked', False))))))),
        ('zoom_setting', O(('homeControl', False), ('zoomControl', False), ('draggable', False), ('mouseWheel', False),
                           ('init', O(('zoom', 1.5), ('lat', 39.5), ('lng', -98.35))),
                           ('style', O(('backgroundColor', '#FFFFFF'), ('borderColor', '#4080FF'), ('symbolColor', '#123456'))),
                           ('maxzoomlevel', 12), ('minzoomlevel', 2))),
        ('geometry_default', O(('stroke', '#FFFFFF'), ('stroke_width', 3), ('stroke_linejoin', 'bevel'), ('disableTooltip', True),
                               ('geometryAbbreviation', O(('enable', True), ('style', text_style('11px', '#0000FF', 'Arial Narrow', 'normal', 'bold', '#FF0000', 0.45)))))),
        ('geometry', O(('6', region(6, 'California')), ('-1', region(1, 'Minus one')), ('2147483647', region(2, 'Largest')))),
        ('marker', O(('1', marker(1)), ('12', marker(2)))),
        ('maplabel', O(('4', O(('categoryid', 3), ('lat', -33.8688), ('lng', 151.2093), ('name', 'Sydney'),
                              ('label', O(('text', 'Two\nlines'), ('style', text_style('14px', '#604020', 'Arial', 'oblique', 'lighter', '#FFFFFF', 0.9)))))))),
        ('mappath', O(('1', path(1)))),
        ('mappoly', O(('2', poly(2)))),
        ('maprect', O(('3', poly(3)))),
        ('mapcurve', O(('5', path(5)))),
        ('maplegend', O(('1', O(('categoryid', 3), ('name', 'Legend 1'), ('style', box_style(2)), ('icon', O(('width', '24px'), ('height', '20.5px'))),
                               ('columnsPerRow', 3), ('columnWidth', '140px'), ('anchor', 7), ('items', legend_items))))),
    )),
    ('div', O(('style', O(('backgroundColor', '#F4F6F7'), ('backgroundImage', 'url(mapmedia/bg.png)'), ('backgroundPosition', 'center'),
                          ('backgroundRepeat', 'no-repeat'), ('backgroundSize', 'contain'), ('width', '800px'), ('height', '600px'),
                          ('borderColor', '#0000FF'), ('borderWidth', '3px'), ('borderStyle', 'none'), ('opacity', 1),
                          ('boxShadow', '5px 6px 7px 8px #ABCDEF'))))),
    ('sharesetting', O(('title', 'Share & "enjoy"'), ('desc', 'Line one\nline two'), ('imagepath', 'mapmedia/share.png'),
                       ('width', 1200), ('height', 630))),
)

for name, indented in (('full_usermap.js', False), ('full_usermap_indented.js', True)):
    with open(name, 'wb') as f:
        f.write(b'ctv5.initUserMap(' + write(doc, indented).encode('utf-8') + b');')
