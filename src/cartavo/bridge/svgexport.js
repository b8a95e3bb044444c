// SPDX-License-Identifier: GPL-3.0-or-later
// Run in the capture page: the map as one standalone SVG document of the map box's size.
// The map's own SVG is copied with its computed styles written on every element, nested
// viewports become plain groups and lengths in percent become user units, so that drawing
// programs show it as browsers do. The boxes over the map (title, legends) are HTML; they
// are drawn as rectangles, text and images at the places the browser laid them out.
// Images keep absolute addresses; the editor embeds the local ones.
(function () {
  'use strict';
  const root = document.querySelector('.ctv5-root');
  const map = root && root.querySelector('.ctv5-svg');
  if (!map) return '';
  const origin = root.getBoundingClientRect();
  const W = Math.round(origin.width);
  const H = Math.round(origin.height);
  const rootStyle = getComputedStyle(root);
  const b = parseFloat(rootStyle.borderTopWidth) || 0;
  const w = W - 2 * b;
  const h = H - 2 * b;

  const PAINT = ['fill', 'fill-opacity', 'fill-rule', 'stroke', 'stroke-width', 'stroke-opacity',
    'stroke-dasharray', 'stroke-dashoffset', 'stroke-linecap', 'stroke-linejoin',
    'stroke-miterlimit', 'opacity', 'font-family', 'font-size', 'font-weight', 'font-style',
    'text-anchor', 'dominant-baseline', 'letter-spacing', 'paint-order', 'vector-effect'];
  // Editing aids and hit areas are not part of the picture.
  const SKIP = ['ctv5-handles', 'ctv5-draft', 'ctv5-hotcopies', 'ctv5-hit', 'ctv5-controls'];
  const DROP = /^(class|style|tabindex|role|aria-|data-|focusable|href|xlink:href|pointer-events)/;
  const LENGTHS = ['x', 'y', 'cx', 'cy', 'r', 'rx', 'ry', 'width', 'height', 'x1', 'y1', 'x2', 'y2',
    'dx', 'dy'];

  const esc = (t) => String(t).replace(/&/g, '&amp;').replace(/</g, '&lt;')
    .replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  const n = (v) => String(Math.round(v * 1000) / 1000);
  const skipped = (el) => {
    const cls = el.classList;
    return cls && SKIP.some((c) => cls.contains(c));
  };
  const absolute = (url) => new URL(url, document.baseURI).href;

  // "rgba(r, g, b, a)" as an SVG 1.1 colour and its opacity.
  function paint(css) {
    const m = /rgba?\(([^)]+)\)/.exec(css || '');
    if (!m) return css === 'transparent' ? null : { color: css, alpha: 1 };
    const p = m[1].split(',').map((s) => parseFloat(s));
    const alpha = p.length > 3 ? p[3] : 1;
    if (alpha <= 0) return null;
    return { color: `rgb(${p[0]},${p[1]},${p[2]})`, alpha };
  }

  function inlineStyle(el) {
    const cs = getComputedStyle(el);
    const parts = [];
    for (const name of PAINT) {
      const value = cs.getPropertyValue(name);
      if (value === '' || (value === 'normal' && name !== 'font-style')) continue;
      if (name === 'fill' || name === 'stroke') {
        // The colour's own alpha joins the element's fill or stroke opacity.
        const opacity = parseFloat(cs.getPropertyValue(`${name}-opacity`));
        const p = value === 'none' || value.startsWith('url(') ? null : paint(value);
        if (p) parts.push(`${name}:${p.color}`, `${name}-opacity:${n(opacity * p.alpha)}`);
        else parts.push(`${name}:${value.startsWith('url(') ? value : 'none'}`);
        continue;
      }
      if (name === 'fill-opacity' || name === 'stroke-opacity') continue;
      parts.push(`${name}:${value}`);
    }
    return parts.join(';');
  }

  // A length attribute as user units when it is a percentage (of the viewport it sits in).
  function lengthValue(el, name, value) {
    if (!value.includes('%')) return value;
    const animated = el[name];
    if (!animated || !animated.baseVal) return value;
    const base = animated.baseVal;
    if (typeof base.value === 'number') return n(base.value);
    const items = [];
    for (let i = 0; i < base.numberOfItems; i++) items.push(n(base.getItem(i).value));
    return items.join(' ');
  }

  function svgNode(el, out) {
    if (el.nodeType === 3) {
      out.push(esc(el.nodeValue));
      return;
    }
    if (el.nodeType !== 1 || skipped(el)) return;
    if (getComputedStyle(el).display === 'none') return;
    let tag = el.localName;
    const attrs = [];
    if (tag === 'svg') {
      // A nested viewport without a view box only moves what it holds.
      tag = 'g';
      const x = el.x.baseVal.value;
      const y = el.y.baseVal.value;
      if (x || y) attrs.push(`transform="translate(${n(x)},${n(y)})"`);
    } else {
      for (const a of el.attributes) {
        if (DROP.test(a.name)) continue;
        const value = LENGTHS.includes(a.name) ? lengthValue(el, a.name, a.value) : a.value;
        attrs.push(`${a.name}="${esc(value)}"`);
      }
      const href = el.getAttribute('href') || el.getAttribute('xlink:href');
      if (href) attrs.push(`xlink:href="${esc(href.startsWith('#') ? href : absolute(href))}"`);
    }
    if (!['defs', 'clipPath', 'linearGradient', 'radialGradient', 'stop', 'pattern', 'title']
      .includes(tag)) attrs.push(`style="${esc(inlineStyle(el))}"`);
    if (tag === 'text' || tag === 'tspan') attrs.push('xml:space="preserve"');
    out.push(`<${tag}${attrs.length ? ' ' + attrs.join(' ') : ''}>`);
    for (const child of el.childNodes) svgNode(child, out);
    out.push(`</${tag}>`);
  }

  // ---- HTML boxes ----

  const metrics = document.createElement('canvas').getContext('2d');

  function textLines(node, cs, out) {
    const text = node.nodeValue;
    if (!text.trim()) return;
    const range = document.createRange();
    const lines = [];
    let line = null;
    for (let i = 0; i < text.length; i++) {
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const rects = range.getClientRects();
      if (!rects.length) continue; // white space the layout collapsed
      const r = rects[0];
      if (!line || Math.abs(r.top - line.top) > r.height / 2) {
        line = { top: r.top, left: r.left, text: '' };
        lines.push(line);
      }
      line.text += text[i];
    }
    const fill = paint(cs.color);
    if (!fill) return;
    metrics.font = `${cs.fontStyle} ${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
    const ascent = metrics.measureText('Hg').fontBoundingBoxAscent || parseFloat(cs.fontSize) * 0.9;
    for (const l of lines) {
      const content = l.text.replace(/\s+$/, '');
      if (!content) continue;
      out.push(`<text x="${n(l.left - origin.left)}" y="${n(l.top - origin.top + ascent)}"` +
        ` xml:space="preserve" style="${esc(`fill:${fill.color};fill-opacity:${fill.alpha};` +
        `font-family:${cs.fontFamily};font-size:${cs.fontSize};font-weight:${cs.fontWeight};` +
        `font-style:${cs.fontStyle};letter-spacing:${cs.letterSpacing}`)}">${esc(content)}</text>`);
    }
  }

  function htmlBox(el, out) {
    if (skipped(el)) return;
    const cs = getComputedStyle(el);
    if (cs.display === 'none' || cs.visibility === 'hidden') return;
    const r = el.getBoundingClientRect();
    const x = r.left - origin.left;
    const y = r.top - origin.top;
    const opacity = parseFloat(cs.opacity);
    out.push(opacity < 1 ? `<g opacity="${opacity}">` : '<g>');
    const fill = paint(cs.backgroundColor);
    const bw = cs.borderTopStyle === 'none' ? 0 : parseFloat(cs.borderTopWidth) || 0;
    const stroke = bw > 0 ? paint(cs.borderTopColor) : null;
    if (r.width > 0 && r.height > 0 && (fill || stroke)) {
      const radius = parseFloat(cs.borderTopLeftRadius) || 0;
      let style = fill ? `fill:${fill.color};fill-opacity:${fill.alpha}` : 'fill:none';
      if (stroke) style += `;stroke:${stroke.color};stroke-opacity:${stroke.alpha};stroke-width:${bw}`;
      out.push(`<rect x="${n(x + bw / 2)}" y="${n(y + bw / 2)}" width="${n(r.width - bw)}"` +
        ` height="${n(r.height - bw)}" rx="${n(radius)}" style="${style}"/>`);
    }
    if (el.localName === 'img' && el.getAttribute('src')) {
      out.push(`<image x="${n(x)}" y="${n(y)}" width="${n(r.width)}" height="${n(r.height)}"` +
        ` preserveAspectRatio="xMidYMid meet" xlink:href="${esc(absolute(el.getAttribute('src')))}"/>`);
    } else if (el.localName === 'input' && el.type === 'checkbox') {
      out.push(`<rect x="${n(x + 0.5)}" y="${n(y + 0.5)}" width="${n(r.width - 1)}"` +
        ` height="${n(r.height - 1)}" rx="2" style="fill:#FFFFFF;stroke:#767676;stroke-width:1"/>`);
      if (el.checked) {
        out.push(`<path d="M${n(x + r.width * 0.2)},${n(y + r.height * 0.5)} L${n(x + r.width * 0.42)},` +
          `${n(y + r.height * 0.72)} L${n(x + r.width * 0.8)},${n(y + r.height * 0.28)}"` +
          ' style="fill:none;stroke:#1A73E8;stroke-width:2"/>');
      }
    } else if (el.namespaceURI === 'http://www.w3.org/2000/svg') {
      out.push(`<g transform="translate(${n(x)},${n(y)})">`);
      for (const child of el.childNodes) svgNode(child, out);
      out.push('</g>');
    }
    if (el.namespaceURI !== 'http://www.w3.org/2000/svg') {
      for (const child of el.childNodes) {
        if (child.nodeType === 3) textLines(child, cs, out);
        else if (child.nodeType === 1) htmlBox(child, out);
      }
    }
    out.push('</g>');
  }

  // ---- the document ----

  const out = [];
  out.push('<?xml version="1.0" encoding="UTF-8"?>\n');
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"` +
    ` version="1.1" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">\n`);
  out.push(`<title>${esc(map.getAttribute('aria-label') || '')}</title>\n`);
  out.push(`<defs><clipPath id="ctv5-export-clip"><rect x="0" y="0" width="${n(w)}"` +
    ` height="${n(h)}"/></clipPath></defs>\n`);

  const bg = root.querySelector('.ctv5-bg');
  if (bg) {
    const cs = getComputedStyle(bg);
    const fill = paint(cs.backgroundColor);
    out.push(`<g opacity="${parseFloat(cs.opacity)}">`);
    if (fill) {
      out.push(`<rect x="${n(b)}" y="${n(b)}" width="${n(w)}" height="${n(h)}"` +
        ` style="fill:${fill.color};fill-opacity:${fill.alpha}"/>`);
    }
    const image = /url\("?([^")]+)"?\)/.exec(cs.backgroundImage);
    if (image) {
      const fit = cs.backgroundSize === 'cover' ? 'xMidYMid slice'
        : cs.backgroundSize === 'contain' ? 'xMidYMid meet' : 'none';
      out.push(`<g transform="translate(${n(b)},${n(b)})"><image x="0" y="0" width="${n(w)}"` +
        ` height="${n(h)}" preserveAspectRatio="${fit}" clip-path="url(#ctv5-export-clip)"` +
        ` xlink:href="${esc(absolute(image[1]))}"/></g>`);
    }
    out.push('</g>\n');
  }

  out.push(`<g transform="translate(${n(b)},${n(b)})"><g clip-path="url(#ctv5-export-clip)">\n`);
  for (const child of map.childNodes) svgNode(child, out);
  out.push('</g></g>\n');

  const overlay = root.querySelector('.ctv5-overlay');
  if (overlay) {
    for (const child of overlay.children) htmlBox(child, out);
    out.push('\n');
  }

  if (b > 0 && rootStyle.borderTopStyle !== 'none') {
    const stroke = paint(rootStyle.borderTopColor);
    if (stroke) {
      const dash = rootStyle.borderTopStyle === 'dashed' ? `;stroke-dasharray:${3 * b} ${b}`
        : rootStyle.borderTopStyle === 'dotted' ? `;stroke-dasharray:${b} ${b}` : '';
      out.push(`<rect x="${n(b / 2)}" y="${n(b / 2)}" width="${n(W - b)}" height="${n(H - b)}"` +
        ` style="fill:none;stroke:${stroke.color};stroke-opacity:${stroke.alpha};` +
        `stroke-width:${b}${dash}"/>\n`);
    }
  }
  out.push('</svg>\n');
  return out.join('');
})();
