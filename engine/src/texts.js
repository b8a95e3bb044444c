// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the engine writes into a published page for its readers, by language. A text may hold
// {name} places that say() fills; a language that lacks a text falls back to English.
const TEXTS = {
  en: {
    mapName: 'Interactive map',
    mapOf: 'Map of {template}.',
    regionsShown: '{count} regions.',
    oneRegionShown: '1 region.',
    heatClasses: 'Heat map in {count} classes, from {min} to {max}.',
    heatContinuous: 'Heat map on a continuous scale, from {min} to {max}.',
    heatEmpty: 'Heat map without values.',
    highest: 'Highest: {list}.',
    lowest: 'Lowest: {list}.',
    noData: '{count} regions have no data.',
    oneNoData: '1 region has no data.',
    markers: '{count} markers.',
    oneMarker: '1 marker.',
    legends: 'Legends: {list}.',
    legendCount: '{count} legends.',
    oneLegend: '1 legend.',
    tableHint: 'A data table follows the map.',
    showTable: 'Show data table',
    hideTable: 'Hide data table',
    regionsCaption: 'Regions of the map',
    markersCaption: 'Markers of the map',
    colRegion: 'Region',
    colValue: 'Value',
    colClass: 'Class',
    colMarker: 'Marker',
    colPlace: 'Latitude, longitude',
    noDataCell: 'No data',
    below: 'below {limit}',
    between: '{low} to {high}',
    atLeast: '{limit} or more',
    regionsLabel: 'Regions',
    categories: 'Categories',
    resetView: 'Reset view',
    zoomIn: 'Zoom in',
    zoomOut: 'Zoom out',
    close: 'Close',
  },
};

// The page's language, as its <html lang> names it, among those the table holds.
export function pageLanguage() {
  const lang = (typeof document !== 'undefined' && document.documentElement.lang) || 'en';
  const code = lang.toLowerCase();
  if (TEXTS[code]) return code;
  const base = code.split('-')[0];
  return TEXTS[base] ? base : 'en';
}

export function say(key, vars = {}, lang = pageLanguage()) {
  const t = (TEXTS[lang] && TEXTS[lang][key]) || TEXTS.en[key] || key;
  return t.replace(/\{(\w+)\}/g, (m, name) => (name in vars ? String(vars[name]) : m));
}
