// The data pane: the label's records one page at a time, edited in place.
// Every change goes to the label file at once through the control object;
// the grid then shows the page again from the file.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var PAGE_SIZE = 100;
  var state = { offset: 0, total: 0, search: '', columns: [], labels: {}, picked: new Set(), current: null, shown: false };
  var ctl = null;
  // Texts of the script in the user's language, kept once read: the grid
  // is drawn again after every change and needs them at once.
  var texts = {};

  async function tr(text) {
    if (texts[text] === undefined)
      texts[text] = (await ui.t(ctl, text)) || text;
    return texts[text];
  }

  // The translated text when it has been read, the text itself until then.
  function said(text) { return texts[text] || text; }

  function showMessage(text, isError) {
    ui.say(text || '', !!isError);
  }

  // Runs a grid call; a refusal shows its message and answers null.
  async function call(promise) {
    var answer = await promise;
    if (!answer || !answer.ok) {
      showMessage(answer ? answer.error : '', true);
      return null;
    }
    return answer;
  }

  function isDataColumn(name) { return name !== 'mirovel_id' && name !== 'mirovel_selected'; }

  // The grid's columns in the order and with the labels the label keeps.
  async function loadColumns(pageColumns) {
    var answer = await ctl.DataGridColumns();
    var described = answer && answer.ok ? answer.columns : [];
    var order = [];
    state.labels = {};
    for (var c of described) {
      state.labels[c.name] = c.label;
      if (isDataColumn(c.name) && pageColumns.includes(c.name)) order.push(c.name);
    }
    for (var name of pageColumns)
      if (isDataColumn(name) && !order.includes(name)) order.push(name);
    state.columns = order;
  }

  function fillColumnChoices() {
    for (var id of ['orderColumn', 'seqColumn']) {
      var select = $(id);
      var kept = select.value;
      select.textContent = '';
      if (id === 'orderColumn') {
        var option = document.createElement('option');
        option.value = '';
        option.textContent = said('选中的在前');
        select.appendChild(option);
      }
      for (var name of state.columns) {
        var option = document.createElement('option');
        option.value = name;
        option.textContent = state.labels[name] || name;
        select.appendChild(option);
      }
      if (Array.from(select.options).some(function (o) { return o.value === kept; })) select.value = kept;
    }
  }

  function headerCell(name) {
    var th = document.createElement('th');
    th.dataset.column = name;
    th.draggable = true;
    var label = document.createElement('span');
    label.className = 'name';
    label.textContent = state.labels[name] || name;
    label.title = name;
    label.tabIndex = 0;
    label.addEventListener('dblclick', function () { return renameColumn(name); });
    label.addEventListener('keydown', function (e) { if (e.key === 'F2' || e.key === 'Enter') renameColumn(name); });
    th.appendChild(label);
    var tools = document.createElement('span');
    tools.className = 'tools';
    var button = function (text, tip, action) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.title = tip;
      b.setAttribute('aria-label', tip + ' ' + (state.labels[name] || name));
      b.addEventListener('click', action);
      tools.appendChild(b);
    };
    button('T', said('绑定为文本'), function () { return bindColumn(name, false); });
    button('|||', said('绑定为条码'), function () { return bindColumn(name, true); });
    button('◀', said('左移'), function () { return moveColumn(name, -1); });
    button('▶', said('右移'), function () { return moveColumn(name, +1); });
    th.appendChild(tools);
    // Dragging one header onto another moves the column there.
    th.addEventListener('dragstart', function (e) { return e.dataTransfer.setData('text/x-tessaryn-column', name); });
    th.addEventListener('dragover', function (e) { e.preventDefault(); th.classList.add('dropTarget'); });
    th.addEventListener('dragleave', function () { return th.classList.remove('dropTarget'); });
    th.addEventListener('drop', async function (e) {
      e.preventDefault();
      th.classList.remove('dropTarget');
      var moved = e.dataTransfer.getData('text/x-tessaryn-column');
      if (moved && moved !== name) await moveColumnTo(moved, name);
    });
    return th;
  }

  // The selection column's heading: the default (stored as its key "选择";
  // older labels made in the English interface hold "Select") follows the
  // language shown; a heading the user gave it stays as it is.
  function selectionLabel() {
    var label = state.labels['mirovel_selected'];
    return !label || label === '选择' || label === 'Select' || label === said('选择') ? said('选择') : label;
  }

  function render(page) {
    var table = $('grid');
    table.textContent = '';
    var head = table.createTHead().insertRow();
    var corner = document.createElement('th');
    corner.textContent = '#';
    head.appendChild(corner);
    var mark = document.createElement('th');
    mark.textContent = selectionLabel();
    head.appendChild(mark);
    state.columns.forEach(function (name) { head.appendChild(headerCell(name)); });

    var at = {};
    page.columns.forEach(function (name, i) { at[name] = i; });
    var body = table.createTBody();
    page.rows.forEach(function (row, n) {
      var id = row[at['mirovel_id']];
      var tr = body.insertRow();
      tr.dataset.id = id;
      if (state.picked.has(id)) tr.classList.add('picked');
      var no = tr.insertCell();
      no.className = 'rowno';
      no.textContent = state.offset + n + 1;
      no.tabIndex = 0;
      no.addEventListener('click', function (e) { return pickRow(tr, e.ctrlKey || e.metaKey); });
      no.addEventListener('keydown', function (e) {
        if (e.key === ' ' || e.key === 'Enter') { e.preventDefault(); pickRow(tr, e.ctrlKey || e.metaKey); }
      });
      var box = document.createElement('input');
      box.type = 'checkbox';
      var selected = row[at['mirovel_selected']];
      box.checked = selected === '1' || selected === 'True';
      box.setAttribute('aria-label', said('选择') + ' ' + (state.offset + n + 1));
      box.addEventListener('change', async function () {
        if (!await call(ctl.DataGridSetSelected([id], box.checked))) box.checked = !box.checked;
      });
      tr.insertCell().appendChild(box);
      state.columns.forEach(function (name) {
        // A value of several lines keeps its line breaks when edited.
        var value = row[at[name]] === undefined || row[at[name]] === null ? '' : row[at[name]];
        var input = document.createElement(value.includes('\n') ? 'textarea' : 'input');
        if (input.tagName === 'INPUT') input.type = 'text';
        else input.rows = Math.min(4, value.split('\n').length);
        input.value = value;
        input.dataset.column = name;
        input.setAttribute('aria-label', (state.labels[name] || name) + ' ' + (state.offset + n + 1));
        input.addEventListener('focus', function () { return pickRow(tr, false, true); });
        input.addEventListener('change', async function () {
          if (await call(ctl.DataGridSetValue(id, name, input.value))) {
            showMessage('');
            if (id === state.current) sendCurrent();
          }
        });
        tr.insertCell().appendChild(input);
      });
    });
    var last = Math.min(state.offset + page.rows.length, state.total);
    $('pageInfo').textContent = said('第 %1–%2 行，共 %3 行')
      .replace('%1', page.rows.length ? state.offset + 1 : 0).replace('%2', last).replace('%3', state.total);
    $('firstPage').disabled = $('prevPage').disabled = state.offset === 0;
    $('nextPage').disabled = $('lastPage').disabled = state.offset + PAGE_SIZE >= state.total;
    fillColumnChoices();
    // The current row stays when it is still on the page, else the first one.
    var rows = Array.from(body.rows);
    var kept = rows.find(function (r) { return r.dataset.id === state.current; }) || rows[0];
    setCurrent(kept ? kept.dataset.id : null);
  }

  // The label draws the current row's values in its bound fields.
  function currentValues() {
    var tr = state.current === null ? null
      : document.querySelector('#grid tbody tr[data-id="' + CSS.escape(state.current) + '"]');
    if (!tr) return null;
    var values = {};
    tr.querySelectorAll('[data-column]').forEach(function (input) { values[input.dataset.column] = input.value; });
    return values;
  }

  function setCurrent(id) {
    state.current = id;
    document.querySelectorAll('#grid tbody tr').forEach(function (r) { return r.classList.toggle('current', r.dataset.id === id); });
    return sendCurrent();
  }

  function sendCurrent() {
    return ctl.DataPanelRow(currentValues());
  }

  // The program names each column the label's bound fields draw.
  window.callback_currentValueOfSomeCol = function (column) {
    document.querySelectorAll('#grid th[data-column]').forEach(function (th) {
      if (th.dataset.column === column) th.classList.add('bound');
    });
  };

  function pickRow(tr, add, keepOthers) {
    var id = tr.dataset.id;
    if (!add) setCurrent(id);
    if (!add && !keepOthers) {
      state.picked.clear();
      document.querySelectorAll('#grid tr.picked').forEach(function (r) { return r.classList.remove('picked'); });
    }
    if (keepOthers && state.picked.size > 1) return;
    if (keepOthers) {
      state.picked.clear();
      document.querySelectorAll('#grid tr.picked').forEach(function (r) { return r.classList.remove('picked'); });
    }
    if (add && state.picked.has(id)) {
      state.picked.delete(id);
      tr.classList.remove('picked');
    } else {
      state.picked.add(id);
      tr.classList.add('picked');
    }
  }

  // Shows the page at state.offset (or the last one when rows went away).
  async function reload() {
    var answer = await call(ctl.DataGridPage(state.offset, PAGE_SIZE, state.search));
    if (!answer) return;
    state.total = answer.total;
    if (state.offset > 0 && state.offset >= state.total) {
      state.offset = Math.max(0, Math.floor((state.total - 1) / PAGE_SIZE) * PAGE_SIZE);
      answer = await call(ctl.DataGridPage(state.offset, PAGE_SIZE, state.search));
      if (!answer) return;
    }
    await loadColumns(answer.columns);
    render(answer);
    document.body.dataset.ready = '1';
  }

  async function goTo(offset) {
    state.offset = Math.max(0, offset);
    await reload();
  }

  async function addRow() {
    var answer = await call(ctl.DataGridAddRows(1));
    if (!answer) return;
    state.total += 1;
    await goTo(Math.floor((state.total - 1) / PAGE_SIZE) * PAGE_SIZE);
    var row = document.querySelector('#grid tr[data-id="' + CSS.escape(answer.ids[0]) + '"] input[type=text]');
    if (row) row.focus();
  }

  async function deleteRows() {
    var ids = Array.from(state.picked);
    if (!ids.length) {
      showMessage(await tr('请先点击行号选中要删除的行'), true);
      return;
    }
    var question = (await tr('删除选中的 %1 行？')).replace('%1', ids.length);
    if (!await ctl.confirm(question)) return;
    if (await call(ctl.DataGridDeleteRows(ids))) {
      state.picked.clear();
      showMessage('');
      await reload();
    }
  }

  async function selectAll(on) {
    if (await call(ctl.DataGridSelectAll(on))) await reload();
  }

  async function addColumn() {
    var name = (window.prompt(await tr('新列的名称'), '') || '').trim();
    if (!name) return;
    if (await call(ctl.DataGridAddColumn(name))) await reload();
  }

  async function renameColumn(name) {
    var label = window.prompt(await tr('列标题'), state.labels[name] || name);
    if (label === null || !label.trim()) return;
    if (await call(ctl.DataGridSetColumnLabel(name, label.trim()))) await reload();
  }

  async function moveColumn(name, by) {
    var at = state.columns.indexOf(name);
    var to = at + by;
    if (at < 0 || to < 0 || to >= state.columns.length) return;
    await moveColumnTo(name, state.columns[to]);
  }

  // Moves a column to where another one stands in the grid description.
  async function moveColumnTo(name, target) {
    var answer = await call(ctl.DataGridColumns());
    if (!answer) return;
    var position = answer.columns.findIndex(function (c) { return c.name === target; });
    if (position < 0) return;
    if (await call(ctl.DataGridMoveColumn(name, position))) await reload();
  }

  async function setOrder() {
    if (await call(ctl.DataGridSetOrder($('orderColumn').value, $('orderDirection').value === 'desc'))) {
      state.offset = 0;
      await reload();
    }
  }

  async function bindColumn(name, barcode) {
    if (barcode) await ctl.AddDBBarcodeToLabel(name);
    else await ctl.AddDBBindToLabel(name);
    showMessage((await tr(barcode ? '已添加绑定到“%1”的条码' : '已添加绑定到“%1”的文本')).replace('%1', state.labels[name] || name));
  }

  async function runSequence() {
    var column = $('seqColumn').value;
    if (!column) {
      showMessage(await tr('请先添加一列'), true);
      return;
    }
    var sequence = {
      kind: Number($('seqKind').value),
      prefix: $('seqPrefix').value,
      first: $('seqFirst').value || '1',
      suffix: $('seqSuffix').value,
      step: Number($('seqStep').value) || 1,
      count: Number($('seqCount').value) || 0,
      startRow: Math.max(0, (Number($('seqStart').value) || 1) - 1)
    };
    var answer = await call(ctl.DataGridFillSequence(column, sequence));
    if (!answer) return;
    showMessage((await tr('已生成 %1 个序号')).replace('%1', answer.values.length));
    await reload();
  }

  var searchTimer = 0;
  function searchChanged() {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(async function () {
      state.search = $('search').value;
      state.offset = 0;
      await reload();
    }, 250);
  }

  // The program calls this after it changed the records itself.
  window.callback_reloadData = function () { return reload(); };
  // Another label is in hand: nothing of the label before stays, not its
  // rows, its search, its page or its chosen rows.
  window.callback_LabelReplaced = function () {
    if (!ctl) return;
    state.offset = 0;
    state.search = '';
    state.picked.clear();
    state.current = null;
    $('search').value = '';
    return reload();
  };

  ui.start(async function (c) {
    ctl = c;
    await Promise.all(['选中的在前', '绑定为文本', '绑定为条码', '左移', '右移', '选择', '第 %1–%2 行，共 %3 行'].map(tr));
    $('importData').addEventListener('click', function () { return ctl.ImportData(); });
    $('addRow').addEventListener('click', addRow);
    $('deleteRows').addEventListener('click', deleteRows);
    $('selectAll').addEventListener('click', function () { return selectAll(true); });
    $('selectNone').addEventListener('click', function () { return selectAll(false); });
    $('addColumn').addEventListener('click', addColumn);
    $('showSequence').addEventListener('click', function () { $('sequence').classList.remove('hidden'); $('seqColumn').focus(); });
    $('hideSequence').addEventListener('click', function () { return $('sequence').classList.add('hidden'); });
    $('runSequence').addEventListener('click', runSequence);
    $('orderColumn').addEventListener('change', setOrder);
    $('orderDirection').addEventListener('change', setOrder);
    $('search').addEventListener('input', searchChanged);
    $('firstPage').addEventListener('click', function () { return goTo(0); });
    $('prevPage').addEventListener('click', function () { return goTo(state.offset - PAGE_SIZE); });
    $('nextPage').addEventListener('click', function () { return goTo(state.offset + PAGE_SIZE); });
    $('lastPage').addEventListener('click', function () { return goTo(Math.floor((state.total - 1) / PAGE_SIZE) * PAGE_SIZE); });
    document.addEventListener('keydown', function (e) {
      if (e.key === 'Delete' && e.target.tagName !== 'INPUT' && state.picked.size) deleteRows();
      if (e.key === 'PageDown' && e.ctrlKey) $('nextPage').click();
      if (e.key === 'PageUp' && e.ctrlKey) $('prevPage').click();
    });
    // Shown again after it was hidden: the label draws the row once more.
    state.shown = ctl.DataPanelVisible;
    ctl.changed.connect(function () {
      if (ctl.DataPanelVisible && !state.shown) sendCurrent();
      state.shown = ctl.DataPanelVisible;
    });
    await reload();
    if (ui.query('action') === 'createBarCode') {
      $('sequence').classList.remove('hidden');
      $('seqColumn').focus();
    }
  });
})();
