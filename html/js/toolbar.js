// The toolbar pane: tools and insert groups, alignment, layers, turning,
// zoom, design and preview, printing.
(function () {
  'use strict';
  var ctl = null;

  // Each insert group remembers its last choice and offers it on its main
  // button; the arrow beside it lists the others.
  var GROUPS = {
    text: [
      { shape: 2, type: 0, glyph: 'A', text: '文字' },
      { shape: 2, type: 1, glyph: 'D', text: '日期' },
      { shape: 2, type: 2, glyph: 'T', text: '时间' },
      { shape: 2, type: 3, glyph: '#', text: '序列号' },
      { shape: 2, type: 4, glyph: '@', text: '数据' },
      { shape: 2, type: 5, glyph: '?', text: '打印时输入' }
    ],
    shape: [
      { shape: 3, glyph: '╱', text: '直线' },
      { shape: 4, glyph: '▭', text: '矩形' },
      { shape: 5, glyph: '▢', text: '圆角矩形' },
      { shape: 6, glyph: '◯', text: '椭圆' },
      { shape: 7, glyph: '⬠', text: '多边形' }
    ],
    barcode: [
      { shape: 8, type: 0, glyph: '▌▍▌', text: '条码' },
      { shape: 8, type: 3, glyph: '▌#', text: '序列号条码' },
      { shape: 8, type: 4, glyph: '▌@', text: '数据条码' }
    ],
    picture: [
      { shape: 9, glyph: '▨', text: '图片' },
      { shape: 10, glyph: '▣', text: '框' },
      { shape: 11, glyph: '✱', text: '符号' }
    ]
  };
  var last = { text: 0, shape: 1, barcode: 0, picture: 0 };
  var openMenu = null;

  function configKey(group) { return 'toolbarLast_' + group; }

  async function choose(group, index) {
    var entry = GROUPS[group][index];
    last[group] = index;
    renderGroup(group);
    if (entry.type !== undefined)
      ctl.TextType = entry.type;
    ctl.DrawShape = entry.shape;
    await ctl.putConfig(configKey(group), String(index));
    buildButtonCheckState();
  }

  function closeMenu() {
    if (openMenu) {
      openMenu.menu.remove();
      openMenu.button.setAttribute('aria-expanded', 'false');
      openMenu.button.focus();
      openMenu = null;
    }
  }

  async function showMenu(group, button) {
    closeMenu();
    var menu = ui.el('div', { class: 'menu', role: 'menu' });
    for (var i = 0; i < GROUPS[group].length; ++i) {
      (function (index) {
        var entry = GROUPS[group][index];
        menu.append(ui.el('button', { role: 'menuitem', 'data-t': entry.text, text: entry.glyph + '  ' + entry.text,
          onclick: function () { closeMenu(); choose(group, index); } }));
      })(i);
    }
    var translated = menu.querySelectorAll('[data-t]');
    for (var j = 0; j < translated.length; ++j)
      translated[j].textContent = GROUPS[group][j].glyph + '  ' + await ui.t(ctl, GROUPS[group][j].text);
    menu.addEventListener('keydown', function (e) {
      var items = Array.prototype.slice.call(menu.querySelectorAll('button'));
      var at = items.indexOf(document.activeElement);
      if (e.key === 'ArrowDown') { items[(at + 1) % items.length].focus(); e.preventDefault(); }
      else if (e.key === 'ArrowUp') { items[(at - 1 + items.length) % items.length].focus(); e.preventDefault(); }
      else if (e.key === 'Escape' || e.key === 'Tab') { closeMenu(); e.preventDefault(); }
    });
    document.body.append(menu);
    var r = button.getBoundingClientRect();
    menu.style.left = Math.max(0, Math.min(r.left, window.innerWidth - menu.offsetWidth)) + 'px';
    menu.style.top = Math.min(r.bottom, Math.max(0, window.innerHeight - menu.offsetHeight)) + 'px';
    button.setAttribute('aria-expanded', 'true');
    openMenu = { menu: menu, button: button };
    menu.querySelector('button').focus();
  }

  function renderGroup(group) {
    var holder = document.querySelector('.split[data-group="' + group + '"]');
    var entry = GROUPS[group][last[group]];
    holder.textContent = '';
    var main = ui.el('button', { class: 'tool', 'data-shape': entry.shape, 'data-type': entry.type,
      'data-group': group, title: entry.text, onclick: function () { choose(group, last[group]); } },
      [ui.el('span', { class: 'glyph', text: entry.glyph })]);
    var more = ui.el('button', { class: 'more', 'aria-haspopup': 'menu', 'aria-expanded': 'false', title: entry.text,
      onclick: function () { showMenu(group, more); },
      onkeydown: function (e) { if (e.key === 'ArrowDown') { showMenu(group, more); e.preventDefault(); } } },
      [ui.el('span', { text: '▾' })]);
    holder.append(main, more);
    ui.t(ctl, entry.text).then(function (t) { main.title = t; more.title = t; });
  }

  // The tool buttons show the current tool.
  function buildButtonCheckState() {
    var shape = ctl.DrawShape;
    var type = ctl.TextType;
    document.querySelectorAll('#tools button[data-shape]').forEach(function (b) {
      var same = Number(b.dataset.shape) === shape;
      if (same && b.dataset.type !== undefined && (shape === 2 || shape === 8))
        same = Number(b.dataset.type) === type;
      b.setAttribute('aria-pressed', same ? 'true' : 'false');
    });
  }

  function selectionCount() {
    var s = ctl.Selection;
    return s ? s.Count : 0;
  }

  async function refreshSelection() {
    await ctl.Selection.Item(0); // brings the page's copy up to date
    var count = selectionCount();
    var design = ctl.DesignMode;
    document.querySelectorAll('button.sel').forEach(function (b) { b.disabled = !design || count === 0; });
    var caption = document.getElementById('alignCaption');
    caption.textContent = await ui.t(ctl, count > 1 ? '对齐到第一个' : '对齐到标签');
  }

  async function selectedItems() {
    var s = ctl.Selection;
    var items = [];
    for (var i = 0; i < s.Count; ++i)
      items.push(await s.Item(i));
    return items.filter(Boolean);
  }

  function showZoom() {
    var select = document.getElementById('zoom');
    var zoom = String(ctl.ZoomScale);
    if (!Array.prototype.some.call(select.options, function (o) { return o.value === zoom; }))
      select.append(ui.el('option', { text: zoom }));
    select.value = zoom;
  }

  async function setZoom(value) {
    ctl.ZoomScale = value;
    await ctl.repaint();
    showZoom();
  }

  function showMode() {
    var design = ctl.DesignMode;
    document.getElementById('design').setAttribute('aria-pressed', design ? 'true' : 'false');
    document.getElementById('preview').setAttribute('aria-pressed', design ? 'false' : 'true');
    var count = ctl.DataCount;
    document.getElementById('stepper').classList.toggle('hidden', design || count <= 0);
    document.getElementById('tools').querySelectorAll('button').forEach(function (b) { b.disabled = !design; });
    var record = document.getElementById('record');
    record.max = Math.max(1, count);
    record.value = ctl.CurrentPreviewDataIndex + 1;
    document.getElementById('recordCount').textContent = '/ ' + count;
    refreshSelection();
    // The stepper comes and goes with preview.
    fold();
  }

  async function step(to) {
    var count = ctl.DataCount;
    if (count <= 0)
      return;
    ctl.CurrentPreviewDataIndex = Math.max(0, Math.min(count - 1, to));
    await ctl.repaint();
    showMode();
  }

  // The groups that do not fit the window's width fold, from the last one,
  // behind "»", which shows them in the bar's place until "«". Nothing is
  // cut, whatever the width, the language or the mode.
  function fold() {
    var bar = document.getElementById('bar');
    var more = document.getElementById('moreGroup');
    var folded = document.getElementById('folded');
    var groups = Array.prototype.slice.call(document.querySelectorAll('#bar > .group, #folded > .group'))
      .filter(function (g) { return g !== more && g.id !== 'backGroup'; });
    groups.sort(function (a, b) { return Number(a.dataset.order) - Number(b.dataset.order); });
    groups.forEach(function (g) { bar.insertBefore(g, more); });
    more.hidden = true;
    bar.classList.remove('folding');
    if (bar.scrollWidth <= bar.clientWidth)
      return;
    more.hidden = false;
    bar.classList.add('folding');
    // The first group (undo, redo) always stays. In preview the groups that
    // only work in design fold first, so the record stepper stays in sight.
    var design = !ctl || ctl.DesignMode;
    var candidates = groups.slice(1).reverse();
    if (!design) {
      candidates = candidates.filter(function (g) { return g.hasAttribute('data-design-only'); })
        .concat(candidates.filter(function (g) { return !g.hasAttribute('data-design-only'); }));
    }
    var gone = [];
    for (var i = 0; i < candidates.length && bar.scrollWidth > bar.clientWidth; ++i) {
      gone.push(candidates[i]);
      folded.appendChild(candidates[i]);
    }
    gone.sort(function (a, b) { return Number(a.dataset.order) - Number(b.dataset.order); });
    gone.forEach(function (g) { folded.appendChild(g); });
  }

  function showFolded(on) {
    document.getElementById('folded').hidden = !on;
    document.getElementById('more').setAttribute('aria-expanded', on ? 'true' : 'false');
    (on ? document.getElementById('back') : document.getElementById('more')).focus();
  }

  window.callback_ZoomChanged = function () { if (ctl) ctl.repaint().then(showZoom); };
  window.buildButtonCheckState = function () { if (ctl) buildButtonCheckState(); };
  window.callback_DrawShapeChanged = function () { if (ctl) buildButtonCheckState(); };
  window.SwitchToDesignMode = function () { if (ctl) showMode(); };
  window.SwitchToPreviewMode = function () { if (ctl) showMode(); };
  // Another label: its records, or none, in the stepper.
  window.callback_LabelReplaced = function () { if (ctl) showMode(); };

  // The groups' places in the bar, for putting folded ones back.
  document.querySelectorAll('#bar > .group').forEach(function (g, i) { g.dataset.order = String(i); });

  ui.start(async function (c) {
    ctl = c;
    for (var group in GROUPS) {
      var saved = parseInt(await ctl.Config(configKey(group)), 10);
      if (saved >= 0 && saved < GROUPS[group].length)
        last[group] = saved;
      renderGroup(group);
    }
    document.querySelector('button[data-shape="1"]').addEventListener('click', function () {
      ctl.DrawShape = 1;
      buildButtonCheckState();
    });
    document.querySelector('button[data-shape="13"]').addEventListener('click', function () {
      ctl.DrawShape = 13;
      buildButtonCheckState();
    });
    document.getElementById('template').addEventListener('click', function () { ctl.insertTemplate(); });
    document.getElementById('undo').addEventListener('click', function () { ctl.Undo(); });
    document.getElementById('redo').addEventListener('click', function () { ctl.Redo(); });

    document.querySelectorAll('button[data-align]').forEach(function (b) {
      b.addEventListener('click', async function () {
        // One object lines up with the label, several with the first selected.
        var member = 'SameSelection' + b.dataset.align + (selectionCount() > 1 ? '' : '2');
        await ctl[member]();
      });
    });
    document.querySelectorAll('button[data-layer]').forEach(function (b) {
      b.addEventListener('click', function () { ctl[b.dataset.layer](); });
    });
    document.querySelectorAll('button[data-turn]').forEach(function (b) {
      b.addEventListener('click', async function () {
        var turn = Number(b.dataset.turn);
        (await selectedItems()).forEach(function (o) { o.Degree = ((Number(o.Degree) || 0) + turn + 360) % 360; });
        await ctl.repaint();
      });
    });
    document.querySelectorAll('button[data-flip]').forEach(function (b) {
      b.addEventListener('click', async function () {
        var mode = Number(b.dataset.flip);
        (await selectedItems()).forEach(function (o) { o.Flip = Number(o.Flip) === mode ? 0 : mode; });
        await ctl.repaint();
      });
    });

    var zooms = [25, 50, 75, 100, 150, 200, 300, 400, 600, 800];
    document.getElementById('zoom').addEventListener('change', function (e) { setZoom(Number(e.target.value)); });
    document.getElementById('zoomIn').addEventListener('click', function () {
      var z = ctl.ZoomScale;
      setZoom(zooms.find(function (v) { return v > z; }) || z);
    });
    document.getElementById('zoomOut').addEventListener('click', function () {
      var z = ctl.ZoomScale;
      setZoom(zooms.slice().reverse().find(function (v) { return v < z; }) || z);
    });

    document.getElementById('design').addEventListener('click', async function () { ctl.DesignMode = true; await ctl.repaint(); showMode(); });
    document.getElementById('preview').addEventListener('click', async function () { ctl.DesignMode = false; await ctl.repaint(); showMode(); });
    document.getElementById('first').addEventListener('click', function () { step(0); });
    document.getElementById('prev').addEventListener('click', function () { step(ctl.CurrentPreviewDataIndex - 1); });
    document.getElementById('next').addEventListener('click', function () { step(ctl.CurrentPreviewDataIndex + 1); });
    document.getElementById('last').addEventListener('click', function () { step(ctl.DataCount - 1); });
    document.getElementById('record').addEventListener('change', function (e) { step(Number(e.target.value) - 1); });

    document.getElementById('print').addEventListener('click', function () { ctl.Print(); });
    document.getElementById('printPreview').addEventListener('click', function () { ctl.PrintPreview(); });
    document.getElementById('pageSetup').addEventListener('click', function () { ctl.PageSetup(); });

    var bar = document.getElementById('bar');
    bar.addEventListener('wheel', function (e) {
      if (e.deltaY && bar.scrollWidth > bar.clientWidth) {
        bar.scrollLeft += e.deltaY;
        e.preventDefault();
      }
    }, { passive: false });
    document.addEventListener('mousedown', function (e) {
      if (openMenu && !openMenu.menu.contains(e.target) && e.target !== openMenu.button)
        closeMenu();
    });
    ctl.SelectionChanged.connect(refreshSelection);
    ctl.DrawShapeChanged.connect(buildButtonCheckState);
    // The record shown and the records there are follow the program,
    // whoever moved them (a page, the menu, a script); one refresh for the
    // changes of one call.
    var pending = 0;
    ctl.changed.connect(function () {
      clearTimeout(pending);
      pending = setTimeout(function () {
        if (document.activeElement !== document.getElementById('record')) showMode();
      }, 50);
    });

    document.getElementById('more').addEventListener('click', function () { showFolded(true); });
    document.getElementById('back').addEventListener('click', function () { showFolded(false); });
    document.getElementById('folded').addEventListener('keydown', function (e) {
      if (e.key === 'Escape') { showFolded(false); e.preventDefault(); }
    });
    window.addEventListener('resize', fold);

    showZoom();
    showMode();
    buildButtonCheckState();
    fold();
  });
})();
