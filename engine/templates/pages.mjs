// SPDX-License-Identifier: GPL-3.0-or-later
// The page templates. They share one page and differ only in layout, so build.mjs composes
// them from here; the host fills the %_..._% placeholders when it writes a page.

const VIEWPORT = '<meta name="viewport" content="width=device-width, initial-scale=1">\n';

function mapBox(responsive, capture = false) {
  return `<div id="ctv5map_%_PROJECT_ID_%"${responsive ? ' data-ctv5-responsive="true"' : ''}${capture ? ' data-ctv5-capture="true"' : ''}></div>`;
}

function page({ head = `${VIEWPORT}<title></title>\n`, style, body }) {
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
${head}<style>
${style}</style>
</head>
<body>
${body}<script src="%_BASE_%ctv5core.js"></script>
<script src="%_BASE_%ctv5usermap_%_PROJECT_ID_%.js"></script>
</body>
</html>
`;
}

// The map alone, fixed or filling the window's width.
function plain(responsive) {
  return page({
    style: `html, body { margin: 0; padding: 0; background: #FFFFFF; }
.ctv5-page { padding: 8px; }
`,
    body: `<div class="ctv5-page">
${mapBox(responsive)}
</div>
`,
  });
}

// A shared map: the texts social sites show, and plain share links.
function share(responsive) {
  return page({
    head: `${VIEWPORT}<title>%_SHARE_TITLE_%</title>
<meta name="description" content="%_SHARE_DESC_%">
<meta property="og:type" content="website">
<meta property="og:title" content="%_SHARE_TITLE_%">
<meta property="og:description" content="%_SHARE_DESC_%">
<meta property="og:url" content="%_SHARE_URL_%">
<meta property="og:image" content="%_SHARE_IMAGE_%">
<meta property="og:image:width" content="%_SHARE_IMAGE_WIDTH_%">
<meta property="og:image:height" content="%_SHARE_IMAGE_HEIGHT_%">
<meta name="twitter:card" content="summary_large_image">
<meta name="twitter:title" content="%_SHARE_TITLE_%">
<meta name="twitter:description" content="%_SHARE_DESC_%">
<meta name="twitter:image" content="%_SHARE_IMAGE_%">
`,
    style: `html, body { margin: 0; padding: 0; background: #FFFFFF; font-family: Arial, Helvetica, sans-serif; }
.ctv5-page { padding: 8px; }
.ctv5-share { margin-top: 10px; font-size: 13px; color: #555555; }
.ctv5-share a { display: inline-block; margin-right: 10px; padding: 4px 10px; border: 1px solid #CCCCCC; border-radius: 3px; color: #1A4F8B; text-decoration: none; }
.ctv5-share a:hover, .ctv5-share a:focus { background: #EEF3FA; }
`,
    body: `<div class="ctv5-page">
${mapBox(responsive)}
<nav class="ctv5-share" aria-label="Share this map">
<a class="ctv5-share-link" data-service="facebook" href="https://www.facebook.com/sharer/sharer.php?u=%_SHARE_URL_%" target="_blank" rel="noopener noreferrer">Facebook</a>
<a class="ctv5-share-link" data-service="x" href="https://twitter.com/intent/tweet?url=%_SHARE_URL_%" target="_blank" rel="noopener noreferrer">X</a>
<a class="ctv5-share-link" data-service="linkedin" href="https://www.linkedin.com/sharing/share-offsite/?url=%_SHARE_URL_%" target="_blank" rel="noopener noreferrer">LinkedIn</a>
<a class="ctv5-share-link" data-service="email" href="mailto:?body=%_SHARE_URL_%">E-mail</a>
</nav>
</div>
<script>
// Plain links, no third-party scripts: only encode the page address and title into them.
(function () {
  var url = document.querySelector('meta[property="og:url"]').getAttribute('content');
  var title = document.querySelector('meta[property="og:title"]').getAttribute('content');
  var u = encodeURIComponent(url), t = encodeURIComponent(title);
  var links = { facebook: 'https://www.facebook.com/sharer/sharer.php?u=' + u,
    x: 'https://twitter.com/intent/tweet?url=' + u + '&text=' + t,
    linkedin: 'https://www.linkedin.com/sharing/share-offsite/?url=' + u,
    email: 'mailto:?subject=' + t + '&body=' + u };
  var a = document.querySelectorAll('.ctv5-share-link');
  for (var i = 0; i < a.length; i++) a[i].setAttribute('href', links[a[i].getAttribute('data-service')]);
})();
</script>
`,
  });
}

// Preview layouts: the map left, in the centre or right of a page of grey bars.
function preview(side) {
  const beside = side !== 'center';
  const wrap = {
    left: 'float: left; margin: 0 16px 12px 0;',
    center: 'display: flex; flex-direction: column; align-items: center; margin: 0 0 16px 0;',
    right: 'float: right; margin: 0 0 12px 16px;',
  }[side];
  const lines = '<div class="text"></div><div class="text"></div><div class="text short"></div>\n'.repeat(3);
  return page({
    style: `html, body { margin: 0; padding: 0; background: #F4F5F7; font-family: Arial, Helvetica, sans-serif; color: #333333; }
.page { max-width: 1200px; margin: 0 auto; padding: 16px; }
.bar { height: 44px; background: #DADDE3; border-radius: 4px; margin-bottom: 16px; }
.text { height: 12px; background: #E1E4E9; border-radius: 6px; margin: 0 0 10px 0; }
.text.short { width: 60%; }
.ctv5-wrap { ${wrap} }
${beside ? `/* The page text flows beside the map, and below it when the window is too narrow. */
.content { overflow: hidden; min-width: 160px; }
` : ''}.clear { clear: both; }
.footer { height: 32px; background: #DADDE3; border-radius: 4px; margin-top: 16px; }
`,
    body: `<!-- Preview layout: map ${side === 'center' ? 'in the centre' : `on the ${side}`}: shows how the map sits in a page; the grey bars stand for the page's own content. -->
<div class="page">
<div class="bar"></div>
<div class="ctv5-wrap">${mapBox(false)}</div>
${beside ? `<div class="content">\n${lines}</div>\n` : lines}<div class="clear"></div>
<div class="footer"></div>
</div>
`,
  });
}

// For image capture: the map with its border, an 8 pixel margin that the capture drops, and
// nothing that scrolls.
function capture() {
  return page({
    head: '<title></title>\n',
    style: `/* The capture takes the map with its border and drops an 8 pixel margin on every side. */
html, body { margin: 0; padding: 0; background: #FFFFFF; overflow: hidden; }
body { padding: 8px; }
`,
    body: `${mapBox(false, true)}\n`,
  });
}

export const pages = {
  'ctv5.html': plain(false),
  'ctv5_responsive.html': plain(true),
  'ctv5_left.html': preview('left'),
  'ctv5_center.html': preview('center'),
  'ctv5_right.html': preview('right'),
  'ctv5_export.html': capture(),
  'ctv5_share.html': share(false),
  'ctv5_share_responsive.html': share(true),
};
