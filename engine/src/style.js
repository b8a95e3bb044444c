// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own style sheet, added once per page.
const CSS = `
.ctv5-root{line-height:1.3;-webkit-tap-highlight-color:transparent}
.ctv5-svg{overflow:hidden}
.ctv5-pinned,.ctv5-pinned svg{overflow:visible}
.ctv5-shapes path{vector-effect:non-scaling-stroke}
.ctv5-region{vector-effect:non-scaling-stroke;cursor:default}
.ctv5-regions{transition:opacity .15s}
.ctv5-region[data-link],.ctv5-root .ctv5-el[data-link]{cursor:pointer}
.ctv5-fade .ctv5-regions{opacity:.55}
.ctv5-hotcopies .ctv5-focus{stroke:#0B57D0;stroke-width:3;filter:drop-shadow(0 0 1px #FFF) drop-shadow(0 0 1px #FFF)}
.ctv5-region:focus{outline:none}
.ctv5-region:focus-visible{stroke:#0B57D0;stroke-width:3;filter:drop-shadow(0 0 1px #FFF) drop-shadow(0 0 1px #FFF)}
.ctv5-el:focus{outline:none}
.ctv5-el:focus-visible .ctv5-shape,.ctv5-el:focus-visible text{stroke:#0B57D0}
.ctv5-el:focus-visible{filter:drop-shadow(0 0 1px #FFF) drop-shadow(0 0 1px #FFF)}
.ctv5-el:focus-visible image{outline:2px solid #0B57D0}
.ctv5-hit{pointer-events:all}
.ctv5-mappath .ctv5-shape,.ctv5-mapcurve .ctv5-shape{pointer-events:none}
.ctv5-bubble.ctv5-hot{stroke:#333;stroke-width:1.5}
.ctv5-pie.ctv5-hot path,.ctv5-pie.ctv5-hot circle{stroke:var(--ctv5-pie-hover)}
.ctv5-selected .ctv5-shape{filter:drop-shadow(0 0 2px #1A73E8)}
.ctv5-handle{fill:#fff;stroke:#1A73E8;stroke-width:2;cursor:move}
.ctv5-draft-shape{fill:rgba(26,115,232,.12);stroke:#1A73E8;stroke-width:2;stroke-dasharray:5 4}
.ctv5-draft-shape[d$="Z"]{fill:rgba(26,115,232,.12)}
.ctv5-draft-point{fill:#fff;stroke:#1A73E8;stroke-width:2}
.ctv5-root[data-mode=mappath] .ctv5-draft-shape,.ctv5-root[data-mode=mapcurve] .ctv5-draft-shape{fill:none}
.ctv5-root[data-mode=marker] svg,.ctv5-root[data-mode=maplabel] svg,.ctv5-root[data-mode=mappath] svg,
.ctv5-root[data-mode=mapcurve] svg,.ctv5-root[data-mode=mappoly] svg,.ctv5-root[data-mode=maprect] svg{cursor:crosshair}
.ctv5-root[data-mode=marker] .ctv5-el,.ctv5-root[data-mode=maplabel] .ctv5-el,.ctv5-root[data-mode=mappath] .ctv5-el,
.ctv5-root[data-mode=mapcurve] .ctv5-el,.ctv5-root[data-mode=mappoly] .ctv5-el,.ctv5-root[data-mode=maprect] .ctv5-el,
.ctv5-root[data-mode=marker] .ctv5-viz,.ctv5-root[data-mode=maplabel] .ctv5-viz,.ctv5-root[data-mode=mappath] .ctv5-viz,
.ctv5-root[data-mode=mapcurve] .ctv5-viz,.ctv5-root[data-mode=mappoly] .ctv5-viz,.ctv5-root[data-mode=maprect] .ctv5-viz{pointer-events:none}
.ctv5-root[data-mode=edit] .ctv5-marker,.ctv5-root[data-mode=edit] .ctv5-maplabel{cursor:move}
.ctv5-overlay{position:absolute;inset:0;pointer-events:none}
.ctv5-anchor{position:absolute;display:flex;flex-direction:column;gap:6px;max-width:calc(100% - 20px);max-height:calc(100% - 20px)}
.ctv5-anchor>*{pointer-events:auto}
.ctv5-anchor-1,.ctv5-anchor-4,.ctv5-anchor-7{left:10px;align-items:flex-start}
.ctv5-anchor-2,.ctv5-anchor-5,.ctv5-anchor-8{left:50%;transform:translateX(-50%);align-items:center}
.ctv5-anchor-3,.ctv5-anchor-6,.ctv5-anchor-9{right:10px;align-items:flex-end}
.ctv5-anchor-1,.ctv5-anchor-2,.ctv5-anchor-3{top:10px}
.ctv5-anchor-4,.ctv5-anchor-6{top:50%;transform:translateY(-50%)}
.ctv5-anchor-5{top:50%;transform:translate(-50%,-50%)}
.ctv5-anchor-7,.ctv5-anchor-8,.ctv5-anchor-9{bottom:10px}
.ctv5-title{pointer-events:none;text-align:center;white-space:pre-wrap}
.ctv5-controls{display:flex;flex-direction:column;gap:4px}
.ctv5-btn{width:28px;height:28px;padding:0;display:flex;align-items:center;justify-content:center;border:1px solid;border-radius:4px;cursor:pointer;box-shadow:0 1px 3px rgba(0,0,0,.25)}
.ctv5-btn:disabled{opacity:.45;cursor:default}
.ctv5-btn:focus-visible{outline:2px solid #0B57D0;outline-offset:2px;box-shadow:0 0 0 2px #FFFFFF}
.ctv5-box{box-sizing:border-box;overflow:auto}
.ctv5-legend-title{font-weight:bold;margin-bottom:4px}
.ctv5-legend-items{display:grid;gap:3px 6px}
.ctv5-legend-item,.ctv5-cat-item{display:flex;align-items:center;gap:5px;min-width:0}
.ctv5-legend-text{overflow-wrap:anywhere}
.ctv5-legend-symbol{flex:none;display:inline-block}
.ctv5-legend-line{display:inline-flex;align-items:center}
.ctv5-legend-line>span{display:block;width:100%;height:3px}
.ctv5-cat-title{font-weight:bold}
.ctv5-cat-item{cursor:pointer;min-height:24px}
.ctv5-cat-item input{margin:0}
.ctv5-pickable{cursor:pointer;outline:1px dashed rgba(26,115,232,.6)}
.ctv5-tooltip{position:absolute;display:none;pointer-events:none;z-index:3;background:rgba(255,255,255,.95);color:#222;border:1px solid #999;border-radius:3px;padding:3px 7px;font-size:12px;white-space:nowrap;box-shadow:1px 1px 4px rgba(0,0,0,.3)}
.ctv5-infobox{position:absolute;display:none;z-index:4}
.ctv5-infobox-title{font-weight:bold;margin-bottom:4px}
.ctv5-infobox-body img{max-width:100%;height:auto}
.ctv5-infobox-close{position:absolute;top:2px;right:4px;border:0;background:none;font-size:16px;line-height:1;cursor:pointer;color:inherit}
.ctv5-svg:focus{outline:none}
.ctv5-svg:focus-visible{outline:2px solid #0B57D0;outline-offset:-2px;box-shadow:inset 0 0 0 4px #FFFFFF}
.ctv5-hint{position:absolute;inset:0;z-index:5;display:flex;align-items:center;justify-content:center;padding:20px;text-align:center;font-size:18px;color:#fff;background:rgba(0,0,0,.45);pointer-events:none;opacity:0;transition:opacity .3s}
.ctv5-hint.ctv5-shown{opacity:1}
.ctv5-live{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}
.ctv5-sr{position:absolute!important;width:1px!important;height:1px!important;padding:0!important;margin:-1px!important;overflow:hidden!important;clip:rect(0 0 0 0)!important;white-space:nowrap!important;border:0!important}
.ctv5-data{margin-top:4px;font:13px/1.4 Arial,Helvetica,sans-serif;color:#1F1F1F}
.ctv5-data[hidden]{display:none}
.ctv5-data-toggle{padding:2px 0;border:0;background:none;color:#0B57D0;text-decoration:underline;font:inherit;cursor:pointer;min-height:24px}
.ctv5-data-toggle:focus-visible{outline:2px solid #0B57D0;outline-offset:2px}
.ctv5-data-tables:not(.ctv5-sr){margin-top:4px}
.ctv5-table{border-collapse:collapse;margin:0 0 10px 0;background:#FFFFFF}
.ctv5-table caption{text-align:left;font-weight:bold;padding:2px 0}
.ctv5-table th,.ctv5-table td{border:1px solid #C4C4C4;padding:2px 8px;text-align:left;font-weight:normal}
.ctv5-table thead th{background:#F0F0F0;font-weight:bold}
.ctv5-table td{text-align:right}
.ctv5-table td:last-child:not(:nth-child(2)){text-align:left}
.ctv5-error{padding:12px;color:#8A1F11;background:#FDECEA;border:1px solid #F5C2BC;font:13px Arial,sans-serif}
@media (prefers-reduced-motion:reduce){.ctv5-regions,.ctv5-hint{transition:none}}
@media (forced-colors:active){
.ctv5-svg{forced-color-adjust:none}
.ctv5-region:focus-visible,.ctv5-hotcopies .ctv5-focus,.ctv5-el:focus-visible .ctv5-shape,.ctv5-el:focus-visible text{stroke:Highlight}
.ctv5-btn{border-color:ButtonText}
.ctv5-btn:focus-visible,.ctv5-svg:focus-visible,.ctv5-data-toggle:focus-visible,.ctv5-el:focus-visible image{outline-color:Highlight}
.ctv5-tooltip,.ctv5-infobox,.ctv5-box{border:1px solid CanvasText}
.ctv5-hint{background:Canvas;color:CanvasText}
.ctv5-table th,.ctv5-table td{border-color:CanvasText}
}
`;

export function installStyle() {
  if (document.getElementById('ctv5-style')) return;
  const s = document.createElement('style');
  s.id = 'ctv5-style';
  s.textContent = CSS;
  (document.head || document.documentElement).appendChild(s);
}
