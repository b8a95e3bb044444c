// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's search, offline: search-index.js (built with the guide) holds one entry per
// section: its page and anchor, its title and its words. Pages open from file://, where a
// browser refuses to fetch files, so the index is a script rather than a JSON file.
(function () {
    'use strict';

    function words(text) {
        return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '')
            .split(/[^a-z0-9%@.+-]+/).filter(function (w) { return w.length > 0; });
    }

    // Every word of the query must start a word of the section; title hits count more.
    function search(index, query) {
        var terms = words(query);
        if (terms.length === 0) return [];
        var found = [];
        index.forEach(function (entry) {
            var title = words(entry.title);
            var body = entry.words.split(' ');
            var score = 0;
            for (var i = 0; i < terms.length; ++i) {
                var t = terms[i];
                var inTitle = title.some(function (w) { return w.indexOf(t) === 0; });
                var inBody = body.some(function (w) { return w.indexOf(t) === 0; });
                if (!inTitle && !inBody) return;
                score += inTitle ? 3 : 1;
            }
            found.push({ entry: entry, score: score });
        });
        found.sort(function (a, b) { return b.score - a.score; });
        return found.map(function (f) { return f.entry; });
    }

    function show() {
        var list = document.getElementById('results');
        var box = document.getElementById('q');
        if (!list || !box || typeof GUIDE_INDEX === 'undefined') return;
        var query = new URLSearchParams(window.location.search).get('q') || '';
        box.value = query;
        var hits = search(GUIDE_INDEX, query);
        var summary = document.getElementById('summary');
        summary.textContent = query === '' ? 'Type a word and press Enter.'
            : hits.length === 0 ? 'Nothing in the guide matches "' + query + '".'
            : hits.length + (hits.length === 1 ? ' section matches' : ' sections match') +
              ' "' + query + '".';
        list.textContent = '';
        hits.slice(0, 50).forEach(function (entry) {
            var item = document.createElement('li');
            var link = document.createElement('a');
            link.href = entry.page + (entry.anchor ? '#' + entry.anchor : '');
            link.textContent = entry.title;
            var where = document.createElement('div');
            where.className = 'where';
            where.textContent = entry.pageTitle + ' \u2014 ' + entry.snippet;
            item.appendChild(link);
            item.appendChild(where);
            list.appendChild(item);
        });
    }

    if (typeof module !== 'undefined') module.exports = { words: words, search: search };
    else document.addEventListener('DOMContentLoaded', show);
})();
