// Helpers every page of ours shares: translating the page's texts, reading
// the query, and reporting a script error inside the page instead of
// failing silently.
(function () {
  'use strict';
  var ui = { errors: [] };
  window.ui = ui;

  // Script errors are kept so the page can show them and tests can see them.
  window.addEventListener('error', function (e) { ui.errors.push(String(e.message || e)); });
  window.addEventListener('unhandledrejection', function (e) {
    ui.errors.push(String(e.reason && e.reason.message || e.reason));
  });

  // The page's texts are written in Chinese, the program's own language;
  // elements with data-t (text), data-t-title (tooltip) or data-t-placeholder
  // get the current language's row.
  ui.translate = async function (ctl, root) {
    root = root || document;
    if (!ctl || ctl.language === 'Chinese')
      return;
    // Every text of the page is collected and translated in one call.
    var jobs = [];
    root.querySelectorAll('[data-t]').forEach(function (el) {
      var text = el.getAttribute('data-t') || el.textContent.trim();
      el.setAttribute('data-t', text);
      jobs.push({ text: text, apply: function (t) { el.textContent = t; } });
    });
    ['title', 'placeholder', 'aria-label'].forEach(function (attr) {
      root.querySelectorAll('[data-t-' + attr + ']').forEach(function (el) {
        jobs.push({ text: el.getAttribute('data-t-' + attr), apply: function (t) { el.setAttribute(attr, t); } });
      });
    });
    var title = document.querySelector('title');
    if (root === document && title && title.textContent)
      jobs.push({ text: title.textContent, apply: function (t) { document.title = t; } });
    if (!jobs.length)
      return;
    var answer = JSON.parse(await ctl.getLanguageStrings('html', JSON.stringify(jobs.map(function (j) { return j.text; }))));
    jobs.forEach(function (j, i) { if (answer[i]) j.apply(answer[i]); });
  };

  // One text of a script, translated.
  ui.t = async function (ctl, text) {
    if (!ctl || ctl.language === 'Chinese')
      return text;
    return ctl.getLanguageString('html', text);
  };

  ui.query = function (name) {
    return new URLSearchParams(location.search).get(name);
  };

  // Shows a message in the page's message line (an element with id
  // "message"), or at the top of the body.
  ui.say = function (text, isError) {
    var line = document.getElementById('message');
    if (!line) {
      line = document.createElement('div');
      line.id = 'message';
      line.setAttribute('role', 'status');
      document.body.insertBefore(line, document.body.firstChild);
    }
    line.textContent = text;
    line.className = isError ? 'error' : 'muted';
  };

  ui.el = function (tag, attrs, children) {
    var e = document.createElement(tag);
    Object.keys(attrs || {}).forEach(function (k) {
      if (k === 'text') e.textContent = attrs[k];
      else if (k.startsWith('on')) e.addEventListener(k.slice(2), attrs[k]);
      else if (attrs[k] !== undefined && attrs[k] !== null && attrs[k] !== false) e.setAttribute(k, attrs[k] === true ? '' : attrs[k]);
    });
    (children || []).forEach(function (c) { if (c) e.append(c); });
    return e;
  };

  // Dots to millimetres and back, at the label's resolution.
  ui.mm = function (dots, dpi) { return Math.round((Number(dots) / (Number(dpi) || 8)) * 10) / 10; };
  ui.dots = function (mm, dpi) { return Math.round(Number(mm) * (Number(dpi) || 8)); };

  // A page started by the program gets its control object; any failure is
  // shown in the page.
  // The page is hidden by its style sheet until its words are translated;
  // a failure, or a program that never answers, shows it all the same.
  function show() { document.documentElement.dataset.shown = '1'; }
  setTimeout(show, 3000);

  ui.start = function (main) {
    window.tessaryn.ready.then(async function (ctl) {
      try {
        await ui.translate(ctl);
        show();
        await main(ctl);
        document.documentElement.dataset.ready = '1';
      } catch (e) {
        show();
        ui.say(String(e && e.message || e), true);
        document.documentElement.dataset.ready = 'error';
      }
    }, function (e) {
      show();
      ui.say(String(e && e.message || e), true);
    });
  };
})();
