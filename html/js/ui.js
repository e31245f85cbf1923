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
  // "message"; a dialog's is above its buttons), or at the top of the body.
  ui.say = function (text, isError) {
    var line = document.getElementById('message');
    if (!line) {
      line = document.createElement('div');
      line.id = 'message';
      line.setAttribute('role', 'status');
      document.body.insertBefore(line, document.body.firstChild);
    }
    line.textContent = text;
    line.classList.toggle('error', !!isError);
    line.classList.toggle('muted', !isError);
  };

  // The skeleton of every dialog page: its message line and, below it, its
  // row of buttons with OK and Cancel last (ids ButtonOK and ButtonCancel,
  // which the program knows as well). Call it while the page's script runs,
  // before ui.start translates the page. Options, all optional:
  //   ok        the OK button's text ('确定'); false: no OK button
  //   cancel    the Cancel button's text ('取消')
  //   buttons   the page's own buttons, before OK: [{id, text, start}],
  //             start: at the row's other end
  //   onOk      run on OK (its button, Enter, ui.accept()) with the control
  //             object; may answer a Promise. false keeps the dialog open
  //             (the page has said why), a text closes it with that text as
  //             its result, anything else closes it with OK and the result
  //             getConfig() gives
  //   onCancel  run on Cancel; false keeps the dialog open
  //   into      the element the skeleton goes in: the page's .dialog, else
  //             its body
  // Enter in a field is OK; on a button, list or link it stays theirs.
  // Escape is Cancel: the program closes the dialog on it before the page
  // hears the key, as a browser showing the page does through this row.
  ui.dialog = function (options) {
    options = options || {};
    var into = options.into || document.querySelector('.dialog') || document.body;
    function button(id, text) {
      return ui.el('button', { id: id, type: 'button', 'data-t': true, text: text });
    }
    var row = ui.el('div', { class: 'buttons' });
    (options.buttons || []).forEach(function (b) {
      var own = button(b.id, b.text);
      if (b.start)
        own.classList.add('start');
      row.append(own);
    });
    var ok = options.ok === false ? null : button('ButtonOK', options.ok || '确定');
    var cancel = button('ButtonCancel', options.cancel || '取消');
    if (ok)
      row.append(ok);
    row.append(cancel);
    if (!document.getElementById('message'))
      into.append(ui.el('div', { id: 'message', role: 'status', 'aria-live': 'polite' }));
    into.append(row);

    // The page's handler decides; the program hears of OK or Cancel here,
    // not from the bridge, which sees the click no more.
    var deciding = false;
    async function decide(event, handler, close) {
      event.stopPropagation();
      var ctl = window.tessaryn && window.tessaryn.ctl;
      if (!ctl || deciding)
        return;
      deciding = true;
      try {
        var answer = handler ? await handler(ctl) : undefined;
        if (answer === false)
          return;
        if (typeof answer === 'string')
          ctl.CurrentDialogResult(answer);
        else
          close(ctl);
      } catch (e) {
        ui.errors.push(String(e && e.message || e));
        ui.say(String(e && e.message || e), true);
      } finally {
        deciding = false;
      }
    }
    if (ok)
      ok.addEventListener('click', function (event) {
        decide(event, options.onOk, function (ctl) { ctl.CurrentDialogOnOK(); });
      });
    cancel.addEventListener('click', function (event) {
      decide(event, options.onCancel, function (ctl) { ctl.CurrentDialogOnCancel(); });
    });

    document.addEventListener('keydown', function (e) {
      if (e.defaultPrevented || e.isComposing || e.keyCode === 229 || e.altKey || e.ctrlKey || e.metaKey)
        return;
      if (e.key === 'Enter' && ok && enterIsOk(e.target)) {
        e.preventDefault();
        // A field tells of its new value before OK is heard.
        if (e.target.tagName === 'INPUT') {
          e.target.blur();
          e.target.focus();
        }
        ok.click();
      } else if (e.key === 'Escape') {
        e.preventDefault();
        cancel.click();
      }
    });
    return { ok: ok, cancel: cancel };
  };

  // Enter presses a focused button, opens a list and follows a link; in a
  // field or anywhere else it is the dialog's OK.
  function enterIsOk(target) {
    var tag = target && target.tagName;
    if (tag === 'BUTTON' || tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'A' || (target && target.isContentEditable))
      return false;
    return !(tag === 'INPUT' && /^(button|submit|reset|file|image|color)$/.test(target.type));
  }

  // The dialog's OK, as if its button were pressed (a double click on a
  // choice, say).
  ui.accept = function () {
    var ok = document.getElementById('ButtonOK');
    if (ok)
      ok.click();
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

  // The rules the program keeps for pages (printer types, the dialogs'
  // limits, the print pages' setting keys), asked once per page.
  var rules = null;
  ui.rules = function (ctl) {
    if (!rules)
      rules = Promise.resolve(ctl.Rules()).then(function (text) { return JSON.parse(text); });
    return rules;
  };

  // Dots to millimetres and back, at the label's resolution.
  ui.mm = function (dots, dpi) { return Math.round((Number(dots) / (Number(dpi) || 8)) * 10) / 10; };
  ui.dots = function (mm, dpi) { return Math.round(Number(mm) * (Number(dpi) || 8)); };

  // A page started by the program gets its control object; any failure is
  // shown in the page.
  // Until its words are translated a page's body is not even laid out: the
  // first line of its head, before its style sheets (the engine may lay a
  // page out before they have loaded), is
  //   <style>html:not([data-shown]) body { display: none; }</style>
  // so an English window never shows, nor loads a CJK font (several MiB)
  // for, the Chinese the pages are written in. A failure, or a program
  // that never answers, shows the page all the same.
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
