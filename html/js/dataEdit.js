'use strict';
// The data pane: the label's records one page at a time, edited in place.
// Every change goes to the label file at once through the control object;
// the grid then shows the page again from the file.
const $ = id => document.getElementById(id);
const PAGE_SIZE = 100;
const state = { offset: 0, total: 0, search: '', columns: [], labels: {}, picked: new Set(), current: null, shown: false };
let ctl = null;
// Texts of the script in the user's language, kept once read: the grid
// is drawn again after every change and needs them at once.
const texts = {};

async function tr(text) {
  if (texts[text] === undefined)
    texts[text] = (await ui.t(ctl, text)) || text;
  return texts[text];
}

// The translated text when it has been read, the text itself until then.
const said = text => texts[text] || text;

function showMessage(text, isError) {
  const m = $('message');
  m.textContent = text || '';
  m.classList.toggle('error', !!isError);
}

// Runs a grid call; a refusal shows its message and answers null.
async function call(promise) {
  const answer = await promise;
  if (!answer || !answer.ok) {
    showMessage(answer ? answer.error : '', true);
    return null;
  }
  return answer;
}

const isDataColumn = name => name !== 'mirovel_id' && name !== 'mirovel_selected';

// The grid's columns in the order and with the labels the label keeps.
async function loadColumns(pageColumns) {
  const answer = await ctl.DataGridColumns();
  const described = answer && answer.ok ? answer.columns : [];
  const order = [];
  state.labels = {};
  for (const c of described) {
    state.labels[c.name] = c.label;
    if (isDataColumn(c.name) && pageColumns.includes(c.name)) order.push(c.name);
  }
  for (const name of pageColumns)
    if (isDataColumn(name) && !order.includes(name)) order.push(name);
  state.columns = order;
}

function fillColumnChoices() {
  for (const id of ['orderColumn', 'seqColumn']) {
    const select = $(id);
    const kept = select.value;
    select.textContent = '';
    if (id === 'orderColumn') {
      const option = document.createElement('option');
      option.value = '';
      option.textContent = said('选中的在前');
      select.appendChild(option);
    }
    for (const name of state.columns) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = state.labels[name] || name;
      select.appendChild(option);
    }
    if ([...select.options].some(o => o.value === kept)) select.value = kept;
  }
}

function headerCell(name) {
  const th = document.createElement('th');
  th.dataset.column = name;
  th.draggable = true;
  const label = document.createElement('span');
  label.className = 'name';
  label.textContent = state.labels[name] || name;
  label.title = name;
  label.tabIndex = 0;
  label.addEventListener('dblclick', () => renameColumn(name));
  label.addEventListener('keydown', e => { if (e.key === 'F2' || e.key === 'Enter') renameColumn(name); });
  th.appendChild(label);
  const tools = document.createElement('span');
  tools.className = 'tools';
  const button = (text, tip, action) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.title = tip;
    b.setAttribute('aria-label', tip + ' ' + (state.labels[name] || name));
    b.addEventListener('click', action);
    tools.appendChild(b);
  };
  button('T', said('绑定为文本'), () => bindColumn(name, false));
  button('|||', said('绑定为条码'), () => bindColumn(name, true));
  button('◀', said('左移'), () => moveColumn(name, -1));
  button('▶', said('右移'), () => moveColumn(name, +1));
  th.appendChild(tools);
  // Dragging one header onto another moves the column there.
  th.addEventListener('dragstart', e => e.dataTransfer.setData('text/x-tessaryn-column', name));
  th.addEventListener('dragover', e => { e.preventDefault(); th.classList.add('dropTarget'); });
  th.addEventListener('dragleave', () => th.classList.remove('dropTarget'));
  th.addEventListener('drop', async e => {
    e.preventDefault();
    th.classList.remove('dropTarget');
    const moved = e.dataTransfer.getData('text/x-tessaryn-column');
    if (moved && moved !== name) await moveColumnTo(moved, name);
  });
  return th;
}

// The selection column's heading: the default (stored as its key "选择";
// older labels made in the English interface hold "Select") follows the
// language shown; a heading the user gave it stays as it is.
function selectionLabel() {
  const label = state.labels['mirovel_selected'];
  return !label || label === '选择' || label === 'Select' || label === said('选择') ? said('选择') : label;
}

function render(page) {
  const table = $('grid');
  table.textContent = '';
  const head = table.createTHead().insertRow();
  const corner = document.createElement('th');
  corner.textContent = '#';
  head.appendChild(corner);
  const mark = document.createElement('th');
  mark.textContent = selectionLabel();
  head.appendChild(mark);
  for (const name of state.columns) head.appendChild(headerCell(name));

  const at = {};
  page.columns.forEach((name, i) => { at[name] = i; });
  const body = table.createTBody();
  page.rows.forEach((row, n) => {
    const id = row[at['mirovel_id']];
    const tr = body.insertRow();
    tr.dataset.id = id;
    if (state.picked.has(id)) tr.classList.add('picked');
    const no = tr.insertCell();
    no.className = 'rowno';
    no.textContent = state.offset + n + 1;
    no.tabIndex = 0;
    no.addEventListener('click', e => pickRow(tr, e.ctrlKey || e.metaKey));
    no.addEventListener('keydown', e => {
      if (e.key === ' ' || e.key === 'Enter') { e.preventDefault(); pickRow(tr, e.ctrlKey || e.metaKey); }
    });
    const box = document.createElement('input');
    box.type = 'checkbox';
    const selected = row[at['mirovel_selected']];
    box.checked = selected === '1' || selected === 'True';
    box.setAttribute('aria-label', said('选择') + ' ' + (state.offset + n + 1));
    box.addEventListener('change', async () => {
      if (!await call(ctl.DataGridSetSelected([id], box.checked))) box.checked = !box.checked;
    });
    tr.insertCell().appendChild(box);
    for (const name of state.columns) {
      // A value of several lines keeps its line breaks when edited.
      const value = row[at[name]] ?? '';
      const input = document.createElement(value.includes('\n') ? 'textarea' : 'input');
      if (input.tagName === 'INPUT') input.type = 'text';
      else input.rows = Math.min(4, value.split('\n').length);
      input.value = value;
      input.dataset.column = name;
      input.setAttribute('aria-label', (state.labels[name] || name) + ' ' + (state.offset + n + 1));
      input.addEventListener('focus', () => pickRow(tr, false, true));
      input.addEventListener('change', async () => {
        if (await call(ctl.DataGridSetValue(id, name, input.value))) {
          showMessage('');
          if (id === state.current) sendCurrent();
        }
      });
      tr.insertCell().appendChild(input);
    }
  });
  const last = Math.min(state.offset + page.rows.length, state.total);
  $('pageInfo').textContent = said('第 %1–%2 行，共 %3 行')
    .replace('%1', page.rows.length ? state.offset + 1 : 0).replace('%2', last).replace('%3', state.total);
  $('firstPage').disabled = $('prevPage').disabled = state.offset === 0;
  $('nextPage').disabled = $('lastPage').disabled = state.offset + PAGE_SIZE >= state.total;
  fillColumnChoices();
  // The current row stays when it is still on the page, else the first one.
  const rows = [...body.rows];
  setCurrent((rows.find(r => r.dataset.id === state.current) || rows[0] || {}).dataset?.id ?? null);
}

// The label draws the current row's values in its bound fields.
function currentValues() {
  const tr = state.current === null ? null
    : document.querySelector(`#grid tbody tr[data-id="${CSS.escape(state.current)}"]`);
  if (!tr) return null;
  const values = {};
  tr.querySelectorAll('[data-column]').forEach(input => { values[input.dataset.column] = input.value; });
  return values;
}

function setCurrent(id) {
  state.current = id;
  document.querySelectorAll('#grid tbody tr').forEach(r => r.classList.toggle('current', r.dataset.id === id));
  return sendCurrent();
}

function sendCurrent() {
  return ctl.DataPanelRow(currentValues());
}

// The program names each column the label's bound fields draw.
function callback_currentValueOfSomeCol(column) {
  document.querySelectorAll('#grid th[data-column]').forEach(th => {
    if (th.dataset.column === column) th.classList.add('bound');
  });
}

function pickRow(tr, add, keepOthers) {
  const id = tr.dataset.id;
  if (!add) setCurrent(id);
  if (!add && !keepOthers) {
    state.picked.clear();
    document.querySelectorAll('#grid tr.picked').forEach(r => r.classList.remove('picked'));
  }
  if (keepOthers && state.picked.size > 1) return;
  if (keepOthers) {
    state.picked.clear();
    document.querySelectorAll('#grid tr.picked').forEach(r => r.classList.remove('picked'));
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
  let answer = await call(ctl.DataGridPage(state.offset, PAGE_SIZE, state.search));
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
  const answer = await call(ctl.DataGridAddRows(1));
  if (!answer) return;
  state.total += 1;
  await goTo(Math.floor((state.total - 1) / PAGE_SIZE) * PAGE_SIZE);
  const row = document.querySelector(`#grid tr[data-id="${CSS.escape(answer.ids[0])}"] input[type=text]`);
  if (row) row.focus();
}

async function deleteRows() {
  const ids = [...state.picked];
  if (!ids.length) {
    showMessage(await tr('请先点击行号选中要删除的行'), true);
    return;
  }
  const question = (await tr('删除选中的 %1 行？')).replace('%1', ids.length);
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
  const name = (window.prompt(await tr('新列的名称'), '') || '').trim();
  if (!name) return;
  if (await call(ctl.DataGridAddColumn(name))) await reload();
}

async function renameColumn(name) {
  const label = window.prompt(await tr('列标题'), state.labels[name] || name);
  if (label === null || !label.trim()) return;
  if (await call(ctl.DataGridSetColumnLabel(name, label.trim()))) await reload();
}

async function moveColumn(name, by) {
  const at = state.columns.indexOf(name);
  const to = at + by;
  if (at < 0 || to < 0 || to >= state.columns.length) return;
  await moveColumnTo(name, state.columns[to]);
}

// Moves a column to where another one stands in the grid description.
async function moveColumnTo(name, target) {
  const answer = await call(ctl.DataGridColumns());
  if (!answer) return;
  const position = answer.columns.findIndex(c => c.name === target);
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
  const column = $('seqColumn').value;
  if (!column) {
    showMessage(await tr('请先添加一列'), true);
    return;
  }
  const sequence = {
    kind: Number($('seqKind').value),
    prefix: $('seqPrefix').value,
    first: $('seqFirst').value || '1',
    suffix: $('seqSuffix').value,
    step: Number($('seqStep').value) || 1,
    count: Number($('seqCount').value) || 0,
    startRow: Math.max(0, (Number($('seqStart').value) || 1) - 1)
  };
  const answer = await call(ctl.DataGridFillSequence(column, sequence));
  if (!answer) return;
  showMessage((await tr('已生成 %1 个序号')).replace('%1', answer.values.length));
  await reload();
}

let searchTimer = 0;
function searchChanged() {
  clearTimeout(searchTimer);
  searchTimer = setTimeout(async () => {
    state.search = $('search').value;
    state.offset = 0;
    await reload();
  }, 250);
}

// The program calls this after it changed the records itself.
function callback_reloadData() { return reload(); }

ui.start(async c => {
  ctl = c;
  await Promise.all(['选中的在前', '绑定为文本', '绑定为条码', '左移', '右移', '选择', '第 %1–%2 行，共 %3 行'].map(tr));
  $('importData').addEventListener('click', () => ctl.ImportData());
  $('addRow').addEventListener('click', addRow);
  $('deleteRows').addEventListener('click', deleteRows);
  $('selectAll').addEventListener('click', () => selectAll(true));
  $('selectNone').addEventListener('click', () => selectAll(false));
  $('addColumn').addEventListener('click', addColumn);
  $('showSequence').addEventListener('click', () => { $('sequence').classList.remove('hidden'); $('seqColumn').focus(); });
  $('hideSequence').addEventListener('click', () => $('sequence').classList.add('hidden'));
  $('runSequence').addEventListener('click', runSequence);
  $('orderColumn').addEventListener('change', setOrder);
  $('orderDirection').addEventListener('change', setOrder);
  $('search').addEventListener('input', searchChanged);
  $('firstPage').addEventListener('click', () => goTo(0));
  $('prevPage').addEventListener('click', () => goTo(state.offset - PAGE_SIZE));
  $('nextPage').addEventListener('click', () => goTo(state.offset + PAGE_SIZE));
  $('lastPage').addEventListener('click', () => goTo(Math.floor((state.total - 1) / PAGE_SIZE) * PAGE_SIZE));
  document.addEventListener('keydown', e => {
    if (e.key === 'Delete' && e.target.tagName !== 'INPUT' && state.picked.size) deleteRows();
    if (e.key === 'PageDown' && e.ctrlKey) $('nextPage').click();
    if (e.key === 'PageUp' && e.ctrlKey) $('prevPage').click();
  });
  // Shown again after it was hidden: the label draws the row once more.
  state.shown = ctl.DataPanelVisible;
  ctl.changed.connect(() => {
    if (ctl.DataPanelVisible && !state.shown) sendCurrent();
    state.shown = ctl.DataPanelVisible;
  });
  await reload();
  if (new URLSearchParams(location.search).get('action') === 'createBarCode') {
    $('sequence').classList.remove('hidden');
    $('seqColumn').focus();
  }
});
