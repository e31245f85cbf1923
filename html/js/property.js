// The property pane: the label's settings on one tab, the selected object's
// on the other, both kept current by the program's callbacks.
(function () {
  'use strict';
  var ctl = null;
  var current = null;     // the wrapper of the selected object
  var refreshes = 0;      // object tab refreshes begun
  var fonts = null;       // font names, recently used first
  var patterns = null;    // background pattern file names

  var DITHER = [[-1, '不处理'], [0, 'Floyd-Steinberg'], [1, '有序 4×4'], [2, 'Burkes'], [3, 'Stucki'],
    [4, 'Jarvis-Judice-Ninke'], [5, 'Sierra'], [6, 'Stevenson-Arce'], [7, 'Bayer 8×8'], [8, '阈值']];
  var KIND_NAMES = { 2: '文字', 3: '直线', 4: '矩形', 5: '圆角矩形', 6: '椭圆', 7: '多边形', 8: '条码',
    9: '图片', 10: '框', 11: '符号', 12: '图片', 13: '表格' };
  var TEXT_TYPES = [[0, '固定文字'], [1, '日期'], [2, '时间'], [3, '序列号'], [4, '数据'], [5, '打印时输入']];
  var BARCODE_TEXT_TYPES = [[0, '固定内容'], [3, '序列号'], [4, '数据']];
  var BARCODES = ['CODE128', 'CODE128A', 'CODE128B', 'CODE128C', 'CODE39', 'EAN13', 'EAN8', 'PDF417', 'QR'];
  var SEQUENCE_TYPES = [[0, '十进制'], [1, '十六进制'], [2, '字母 A-Z'], [3, '长数字计数'], [4, '字母计数']];
  var LINE_STYLES = [[0, '实线'], [1, '虚线'], [2, '点线'], [3, '点划线'], [4, '双点划线'], [5, '无']];
  var ALIGNMENTS = [[0, '左对齐'], [1, '居中'], [2, '右对齐']];
  var DEGREES = [[0, '0°'], [90, '90°'], [180, '180°'], [270, '270°']];
  var FLIPS = [[0, '不翻转'], [2, '水平翻转'], [1, '垂直翻转']];
  var DATE_FORMATS = window.dateformat.DATE_FORMATS;
  var TIME_FORMATS = window.dateformat.TIME_FORMATS;

  function flag(v) { return v === true || (v !== false && v !== null && v !== undefined && v !== '' && Number(v) !== 0); }
  function dpi() { return Number(ctl.DPI) || 8; }

  // ---- tabs ------------------------------------------------------------

  function showTab(id) {
    if (!document.getElementById('tab2'))
      return;
    ['tab1', 'tab2'].forEach(function (t) {
      var on = t === id;
      var tab = document.getElementById(t);
      tab.setAttribute('aria-selected', on ? 'true' : 'false');
      tab.tabIndex = on ? 0 : -1;
      document.getElementById(tab.getAttribute('aria-controls')).classList.toggle('hidden', !on);
    });
  }

  function setupTabs() {
    var tabs = document.querySelectorAll('[role=tab]');
    tabs.forEach(function (tab, i) {
      tab.addEventListener('click', function () { showTab(tab.id); });
      tab.addEventListener('keydown', function (e) {
        if (e.key !== 'ArrowRight' && e.key !== 'ArrowLeft')
          return;
        var next = tabs[(i + (e.key === 'ArrowRight' ? 1 : tabs.length - 1)) % tabs.length];
        showTab(next.id);
        next.focus();
      });
    });
  }

  // ---- label tab -------------------------------------------------------

  function fillOptions(select, rows) {
    select.textContent = '';
    rows.forEach(function (r) { select.append(ui.el('option', { value: r[0], 'data-t': r[1], text: r[1] })); });
  }

  async function loadPrinterTypes() {
    var select = document.getElementById('printerType');
    var names = (await ui.rules(ctl)).printers.types.slice();
    try {
      var list = JSON.parse((await ctl.AllPrinterNames(false)) || '[]');
      list.forEach(function (p) { if (p && p.name && names.indexOf(p.name) < 0) names.push(p.name); });
    } catch (e) {
      // A broken printer list leaves the two label printers to choose from.
    }
    var type = ctl.printerType;
    if (type && names.indexOf(type) < 0)
      names.push(type);
    select.textContent = '';
    names.forEach(function (n) { select.append(ui.el('option', { value: n, text: n })); });
    select.value = type;
  }

  function focused(el) { return document.activeElement === el; }

  function reloadLabelsizeSetting() {
    var d = dpi();
    var set = function (id, value) { var el = document.getElementById(id); if (!focused(el)) el.value = value; };
    set('labelWidth', ui.mm(ctl.width, d));
    set('labelHeight', ui.mm(ctl.height, d));
    ['LeftMargin', 'TopMargin', 'RightMargin', 'BottomMargin'].forEach(function (m) { set(m, ui.mm(ctl[m], d)); });
    set('Direction', String(Number(ctl.Direction) ? 1 : 0));
    set('DPI', String(d));
    // The printers are listed when the list is first opened: until then
    // the label's own printer type is offered so that it shows.
    var printers = document.getElementById('printerType');
    if (ctl.printerType && !Array.prototype.some.call(printers.options, function (o) { return o.value === ctl.printerType; }))
      printers.append(ui.el('option', { value: ctl.printerType, text: ctl.printerType }));
    set('printerType', ctl.printerType);
    set('Dither', String(ctl.Dither));
    set('Contrast', ctl.Contrast);
    // The label stores the mode's key; the options show it translated. A
    // mode of the label's own that is not offered is shown as it stands.
    var mode = document.getElementById('ColorMode');
    var stored = ctl.ColorMode || '白底黑字';
    if (!Array.prototype.some.call(mode.options, function (o) { return o.value === stored; }))
      mode.append(ui.el('option', { value: stored, text: stored }));
    set('ColorMode', stored);
    ['AutoWidth', 'HotThrink', 'autoMirror', 'printCutLine', 'ClipOutOfLabel'].forEach(function (m) {
      document.getElementById(m).checked = flag(ctl[m]);
    });
    document.getElementById('labelWidth').disabled = flag(ctl.AutoWidth) && !Number(ctl.Direction);
    document.getElementById('labelHeight').disabled = flag(ctl.AutoWidth) && !!Number(ctl.Direction);
    document.getElementById('ColorSwatch').style.background = ctl.Color || '#000000';
    document.getElementById('BKColorSwatch').style.background = ctl.BKColor || '#ffffff';
    ui.t(ctl, '无').then(function (none) {
      document.getElementById('BackGroundName').textContent = ctl.BackGround || none;
    });
  }

  async function putLabel(member, value) {
    ctl[member] = value;
    await ctl.repaint();
    reloadLabelsizeSetting();
  }

  function setupLabelTab() {
    var sizes = { labelWidth: 'width', labelHeight: 'height' };
    Object.keys(sizes).forEach(function (id) {
      document.getElementById(id).addEventListener('change', async function (e) {
        var v = Number(e.target.value);
        if (!(v > 0)) {
          ui.say(await ui.t(ctl, '请输入大于0的数值'), true);
          reloadLabelsizeSetting();
          return;
        }
        await putLabel(sizes[id], ui.dots(v, dpi()));
        await ctl.ChangeLabelSize();
      });
    });
    document.querySelectorAll('[data-margin]').forEach(function (el) {
      el.addEventListener('change', function () { putLabel(el.id, ui.dots(Math.max(0, Number(el.value) || 0), dpi())); });
    });
    ['Direction', 'DPI', 'Dither'].forEach(function (id) {
      document.getElementById(id).addEventListener('change', function (e) { putLabel(id, Number(e.target.value)); });
    });
    document.getElementById('Contrast').addEventListener('change', function (e) {
      putLabel('Contrast', Math.max(-100, Math.min(100, Number(e.target.value) || 0)));
    });
    document.getElementById('printerType').addEventListener('change', function (e) { putLabel('printerType', e.target.value); });
    document.getElementById('ColorMode').addEventListener('change', function (e) { putLabel('ColorMode', e.target.value); });
    ['AutoWidth', 'HotThrink', 'autoMirror', 'printCutLine', 'ClipOutOfLabel'].forEach(function (id) {
      document.getElementById(id).addEventListener('change', function (e) { putLabel(id, e.target.checked); });
    });
    // The dialogs open once the call has returned; the program puts the
    // choice into the label and reloads this tab.
    ['Color', 'BKColor', 'BackGround'].forEach(function (id) {
      document.getElementById(id).addEventListener('click', function () { ctl.ChooseLabelSetting(id); });
    });
    document.getElementById('NoBackGround').addEventListener('click', function () { putLabel('BackGround', ''); });
  }

  // ---- object tab ------------------------------------------------------

  // One row of the object form: the member it edits, its label, its input
  // and when it shows (kinds, text types).
  function fieldsFor(o, columns) {
    var kind = Number(o.Shape);
    var type = Number(o.TextType);
    var isText = kind === 2, isBarcode = kind === 8;
    var f = [];
    if (isText || isBarcode) {
      f.push({ m: 'TextType', label: '内容类型', input: 'select', rows: isText ? TEXT_TYPES : BARCODE_TEXT_TYPES });
      if (type !== 4)
        f.push({ m: 'Value', label: type === 1 ? '日期' : type === 2 ? '时间' : type === 3 ? '当前值' : '内容',
          input: isText && type === 0 ? 'textarea' : 'text', readonly: type === 3 });
      if (type === 1 || type === 2)
        // A date also has its dialog: a calendar and a preview of the format.
        f.push({ m: 'Format', label: '格式', input: 'text', list: type === 1 ? DATE_FORMATS : TIME_FORMATS, choose: type === 1 });
      if (type === 3) {
        f.push({ m: 'SequenceType', label: '序列号类型', input: 'select', rows: SEQUENCE_TYPES });
        f.push({ m: 'FirstSequence', label: '起始值', input: 'text' });
        f.push({ m: 'SequenceStep', label: '步长', input: 'number' });
        f.push({ m: 'SequenceCount', label: '重复次数', input: 'number', min: 1 });
        f.push({ m: 'SequenceLength', label: '长度', input: 'number', min: 0 });
      }
      if (type === 4)
        // The label's columns to pick from; a name can still be typed (a
        // column the data will have later).
        f.push({ m: 'DBCol', label: '数据列', input: 'text', list: columns && columns.length ? columns : null });
      if (type >= 1 && type <= 4) {
        f.push({ m: 'Prefix', label: '前缀', input: 'text' });
        f.push({ m: 'Suffix', label: '后缀', input: 'text' });
      }
    }
    if (isBarcode) {
      f.push({ m: 'BarcodeType', label: '条码类型', input: 'select', rows: BARCODES.map(function (b) { return [b, b]; }) });
      f.push({ m: 'BarCodeLineWidth', label: '模块宽度', input: 'number', min: 1, unit: '点' });
      f.push({ m: 'BarCodeTextVisible', label: '显示条码文字', input: 'check' });
      if (o.BarcodeType === 'PDF417')
        f.push({ m: 'Ratio', label: 'PDF417 高宽比', input: 'number', step: 0.1, min: 0.1 });
    }
    if (isText || isBarcode) {
      f.push({ m: 'FontName', label: '字体', input: 'font' });
      f.push({ m: 'FontSize', label: '字号', input: 'number', min: 1, step: 0.5, unit: '点', printedSize: true });
      f.push({ input: 'styles' });
    }
    if (isText || isBarcode)
      f.push({ m: 'Alignment', label: '对齐', input: 'select', rows: ALIGNMENTS });
    if (isText)
      f.push({ m: 'WordWrap', label: '自动换行', input: 'check' });
    if (isText || isBarcode || kind === 13) {
      var rows = [['', '无']];
      (patterns || []).forEach(function (n) { rows.push([n, n.replace(/\.[^.]*$/, '')]); });
      if (o.BackGround && !rows.some(function (r) { return r[0] === o.BackGround; }))
        rows.push([o.BackGround, o.BackGround]);
      f.push({ m: 'BackGround', label: '背景图案', input: 'select', rows: rows });
    }
    if (isText || isBarcode)
      f.push({ m: 'ColorReverse', label: '反色', input: 'check' });
    if (kind >= 3 && kind <= 7 || kind === 10 || kind === 13) {
      f.push({ m: 'LineStyle', label: '线型', input: 'select', rows: LINE_STYLES });
      f.push({ m: 'LineWidth', label: '线宽', input: 'number', min: 0, unit: '点' });
    }
    if (kind === 9 || kind === 12) {
      f.push({ m: 'Value', label: '图片', input: 'text', readonly: true, choose: true });
      f.push({ m: 'UseDefaultDither', label: '使用标签的抖动设置', input: 'check' });
      f.push({ m: 'Dither', label: '抖动方式', input: 'select', rows: DITHER });
      f.push({ m: 'Contrast', label: '对比度', input: 'number', min: -100, max: 100 });
      f.push({ m: 'ColorReverse', label: '反色', input: 'check' });
    }
    if (kind === 10)
      f.push({ m: 'Box', label: '框', input: 'text', readonly: true, choose: true });
    if (kind === 11)
      f.push({ m: 'Value', label: '符号', input: 'text', readonly: true, choose: true });
    if (kind === 13)
      f.push({ input: 'cells' });
    f.push({ m: 'Degree', label: '旋转', input: 'select', rows: DEGREES });
    f.push({ m: 'Flip', label: '翻转', input: 'select', rows: FLIPS });
    f.push({ m: 'Visible', label: '显示此对象', input: 'check' });
    f.push({ m: 'Printable', label: '打印此对象', input: 'check' });
    f.push({ m: 'Locked', label: '锁定', input: 'check' });
    return f;
  }

  // The names of the label's data columns; none without data.
  async function dataColumns() {
    var answer = await ctl.DataGridColumns();
    if (!answer || !answer.ok || !answer.columns)
      return [];
    return answer.columns.map(function (c) { return String(c.name); });
  }

  async function loadFonts(force) {
    var text = await ctl.AllFontNames(!!force);
    var names = String(text || '').split(';').filter(Boolean);
    fonts = { names: names.slice(0, -1), refresh: names[names.length - 1] || '' };
  }

  async function put(member, value) {
    if (!current)
      return;
    current[member] = value;
    await ctl.repaint();
    await refreshObject(true);
  }

  function inputFor(field, o) {
    var id = 'f_' + field.m;
    var value = o[field.m];
    var el;
    if (field.input === 'select') {
      el = ui.el('select', { id: id });
      fillOptions(el, field.rows);
      el.value = String(value);
      el.addEventListener('change', function () {
        put(field.m, typeof field.rows[0][0] === 'number' ? Number(el.value) : el.value);
      });
    } else if (field.input === 'check') {
      el = ui.el('input', { type: 'checkbox', id: id });
      el.checked = flag(value);
      el.addEventListener('change', function () { put(field.m, el.checked); });
    } else if (field.input === 'textarea') {
      el = ui.el('textarea', { id: id, rows: 3 });
      el.value = value === null || value === undefined ? '' : value;
      el.addEventListener('change', function () { put(field.m, el.value); });
    } else if (field.input === 'font') {
      el = ui.el('select', { id: id });
      var names = fonts.names.slice();
      if (value && names.indexOf(value) < 0)
        names.unshift(value);
      names.forEach(function (n) { el.append(ui.el('option', { value: n, text: n })); });
      if (fonts.refresh)
        el.append(ui.el('option', { value: '\u0001refresh', text: fonts.refresh }));
      el.value = value;
      el.addEventListener('change', async function () {
        if (el.value === '\u0001refresh') {
          await loadFonts(true);
          await refreshObject(true);
          return;
        }
        var name = el.value;
        await put('FontName', name);
        await ctl.MarkFontUsed(name);
        // This session's list offers the font first at once; the stored
        // list follows at its next refresh.
        fonts.names = [name].concat(fonts.names.filter(function (n) { return n !== name; }));
      });
    } else {
      el = ui.el('input', { type: field.input, id: id, min: field.min, max: field.max, step: field.step,
        readonly: field.readonly, list: field.list ? id + '_list' : null });
      el.value = value === null || value === undefined ? '' : value;
      el.addEventListener('change', function () {
        put(field.m, field.input === 'number' ? Number(el.value) : el.value);
      });
    }
    var holder = ui.el('span', { class: 'row' }, [el]);
    if (field.unit)
      holder.append(ui.el('span', { class: 'unit', 'data-t': field.unit, text: field.unit }));
    if (field.printedSize) {
      // Sizes are printer dots: beside them what that is on the tape, so
      // nobody types points thinking of a word processor.
      var printed = ui.el('span', { class: 'unit', id: id + '_printed' });
      var show = function () {
        var dots = Number(el.value) || 0;
        var mm = dots / dpi();
        printed.textContent = '≈ ' + mm.toFixed(1) + ' mm · ' + Math.round(mm / 0.3528) + ' pt';
      };
      el.addEventListener('input', show);
      show();
      holder.append(printed);
    }
    if (field.list) {
      var list = ui.el('datalist', { id: id + '_list' });
      field.list.forEach(function (v) { list.append(ui.el('option', { value: v })); });
      holder.append(list);
    }
    if (field.choose)
      holder.append(ui.el('button', { id: id + '_choose', 'data-t': '选择…', text: '选择…', onclick: async function () {
        // The chooser opens once this call has returned; the pane hears of
        // the choice through callback_PropertyChanged.
        await current.ShowPropertyPane();
      } }));
    return holder;
  }

  function positionFields(o, form) {
    var d = dpi();
    var rows = [['X', 'Left', function () { return o.Left; }], ['Y', 'Top', function () { return o.Top; }],
      ['宽', 'W', function () { return o.Right - o.Left; }], ['高', 'H', function () { return o.Bottom - o.Top; }]];
    rows.forEach(function (r) {
      var el = ui.el('input', { type: 'number', id: 'f_pos_' + r[1], step: 0.1 });
      el.value = ui.mm(r[2](), d);
      el.addEventListener('change', async function () {
        var v = ui.dots(Number(el.value) || 0, d);
        if (r[1] === 'Left') { var w = o.Right - o.Left; current.Left = v; current.Right = v + w; }
        else if (r[1] === 'Top') { var h = o.Bottom - o.Top; current.Top = v; current.Bottom = v + h; }
        else if (r[1] === 'W') current.Right = o.Left + Math.max(1, v);
        else current.Bottom = o.Top + Math.max(1, v);
        await ctl.repaint();
        await refreshObject(true);
      });
      form.append(ui.el('label', { for: el.id, 'data-t': r[0], text: r[0] }),
        ui.el('span', { class: 'row' }, [el, ui.el('span', { class: 'unit', text: 'mm' })]));
    });
  }

  function stylesRow(o) {
    var row = ui.el('span', { class: 'row styles' });
    [['FontBold', 'B', '粗体'], ['FontItalic', 'I', '斜体'], ['FontUnderline', 'U', '下划线']].forEach(function (s) {
      var pressed = flag(o[s[0]]);
      var b = ui.el('button', { id: 'f_' + s[0], 'aria-pressed': pressed ? 'true' : 'false', title: s[2], 'data-t-title': s[2],
        text: s[1], onclick: function () { put(s[0], !pressed); } });
      b.style.fontWeight = s[0] === 'FontBold' ? '700' : '';
      b.style.fontStyle = s[0] === 'FontItalic' ? 'italic' : '';
      b.style.textDecoration = s[0] === 'FontUnderline' ? 'underline' : '';
      row.append(b);
    });
    return row;
  }

  // ---- table cells -----------------------------------------------------

  // The selected cell range of a table (shown from 1) and the commands on
  // it, as the table's context menu has them.
  var CELL_COMMANDS = [['InsertRow', true, '前插一行'], ['InsertRow', false, '后插一行'],
    ['InsertColumn', true, '前插一列'], ['InsertColumn', false, '后插一列'], ['DeleteRows', null, '删除行'],
    ['DeleteColumns', null, '删除列'], ['Merge', null, '合并'], ['Split', null, '拆分'],
    ['CellProperties', null, '单元格背景…']];
  var cells = null;

  function showCells() {
    if (!cells || !document.getElementById('cells'))
      return;
    var values = { c_r1: cells.FirstRow + 1, c_r2: cells.LastRow + 1, c_c1: cells.FirstColumn + 1, c_c2: cells.LastColumn + 1 };
    Object.keys(values).forEach(function (id) {
      var el = document.getElementById(id);
      el.max = id.charAt(2) === 'r' ? cells.RowCount : cells.ColumnCount;
      if (!focused(el))
        el.value = values[id];
    });
    document.getElementById('c_size').textContent = cells.RowCount + ' × ' + cells.ColumnCount;
    document.getElementById('c_Merge').disabled = !cells.CanMerge;
    document.getElementById('c_Split').disabled = !cells.CanSplit;
    ui.t(ctl, '无').then(function (none) { document.getElementById('c_background').textContent = cells.Background || none; });
  }

  // The range may have been chosen on the canvas meanwhile.
  async function refreshCells() {
    if (!cells || !document.getElementById('cells'))
      return;
    await cells.Refresh();
    showCells();
  }

  function cellsSection() {
    var number = function (id) { return ui.el('input', { type: 'number', id: id, min: 1, step: 1 }); };
    var range = ui.el('div', { class: 'form' }, [
      ui.el('label', { 'data-t': '行数 × 列数', text: '行数 × 列数' }), ui.el('span', { id: 'c_size' }),
      ui.el('label', { for: 'c_r1', 'data-t': '行', text: '行' }),
      ui.el('span', { class: 'row' }, [number('c_r1'), ui.el('span', { text: '–' }), number('c_r2')]),
      ui.el('label', { for: 'c_c1', 'data-t': '列', text: '列' }),
      ui.el('span', { class: 'row' }, [number('c_c1'), ui.el('span', { text: '–' }), number('c_c2')]),
      ui.el('label', { 'data-t': '单元格背景', text: '单元格背景' }), ui.el('span', { id: 'c_background', class: 'muted' })]);
    range.querySelectorAll('input').forEach(function (el) {
      el.addEventListener('change', async function () {
        var v = function (id) { return (parseInt(document.getElementById(id).value, 10) || 1) - 1; };
        await cells.SelectCells(v('c_r1'), v('c_c1'), v('c_r2'), v('c_c2'));
        await ctl.repaint();
        showCells();
      });
    });
    var buttons = ui.el('div', { class: 'row cellcommands' });
    CELL_COMMANDS.forEach(function (c) {
      var id = 'c_' + c[0] + (c[1] === null ? '' : c[1] ? 'Before' : 'After');
      buttons.append(ui.el('button', { id: id, 'data-t': c[2], text: c[2], onclick: async function () {
        if (c[1] === null)
          await cells[c[0]]();
        else
          await cells[c[0]](c[1]);
        await ctl.repaint();
        await refreshObject(true);
      } }));
    });
    return ui.el('fieldset', { id: 'cells', class: 'wide' }, [
      ui.el('legend', { 'data-t': '单元格', text: '单元格' }), range, buttons]);
  }

  // Rebuilds the object tab; keepFocus puts the focus back on the field
  // that had it (after a put the form is built anew).
  async function refreshObject(keepFocus) {
    var focusedId = keepFocus && document.activeElement ? document.activeElement.id : null;
    // Refreshes overlap when the selection changes quickly; only the newest
    // one builds the form.
    var mine = ++refreshes;
    var selection = ctl.Selection;
    // Awaiting a call first brings the page's copy of the counts up to date.
    var first = await selection.Item(0);
    if (mine !== refreshes)
      return;
    var count = selection.Count;
    current = count === 1 ? first : null;
    cells = null;
    var form = document.getElementById('objectForm');
    var empty = document.getElementById('objectEmpty');
    form.textContent = '';
    if (!current) {
      empty.textContent = await ui.t(ctl, count > 1 ? '选中了多个对象：用工具栏对齐或排列它们' : '选择一个对象以编辑它的属性');
      empty.classList.remove('hidden');
      await fillChooser(mine);
      return;
    }
    empty.classList.add('hidden');
    if (!fonts)
      await loadFonts(false);
    if (!patterns && window.choosers)
      patterns = await window.choosers.backgrounds(ctl);
    if (mine !== refreshes || !current)
      return;
    var o = current;
    var kind = Number(o.Shape);
    // A table's cells are fetched before its buttons are shown: a button
    // pressed in between would reach no cells.
    var tableCells = kind === 13 ? await o.Cells() : null;
    var columns = (kind === 2 || kind === 8) && Number(o.TextType) === 4 ? await dataColumns() : null;
    if (mine !== refreshes || current !== o)
      return;
    form.append(ui.el('div', { class: 'kind', 'data-t': KIND_NAMES[kind] || '对象', text: KIND_NAMES[kind] || '对象' }));
    var grid = ui.el('div', { class: 'form' });
    positionFields(o, grid);
    fieldsFor(o, columns).forEach(function (field) {
      if (field.note) {
        grid.append(ui.el('div', { class: 'wide muted', 'data-t': field.note, text: field.note }));
      } else if (field.input === 'cells') {
        grid.append(cellsSection());
      } else if (field.input === 'styles') {
        grid.append(ui.el('span'), stylesRow(o));
      } else if (field.input === 'check') {
        var holder = inputFor(field, o);
        var box = holder.querySelector('input');
        grid.append(ui.el('label', { class: 'check' }, [box, ui.el('span', { 'data-t': field.label, text: field.label })]));
      } else {
        grid.append(ui.el('label', { for: 'f_' + field.m, 'data-t': field.label, text: field.label }), inputFor(field, o));
      }
    });
    form.append(grid);
    cells = tableCells;
    if (cells && !cells.watched) {
      // Changes made after a call has returned (the cell dialog) come as
      // the object's signal.
      cells.watched = true;
      cells.changed.connect(function () { if (cells) showCells(); });
    }
    showCells();
    await ui.translate(ctl, form);
    if (focusedId && document.getElementById(focusedId))
      document.getElementById(focusedId).focus();
    await fillChooser(mine);
  }

  // Every object of the label, hidden ones too (the canvas cannot pick an
  // object it does not draw): choosing one selects it.
  async function fillChooser(mine) {
    var chooser = document.getElementById('objectChooser');
    if (!chooser)
      return;
    var hidden = await ui.t(ctl, '（隐藏）');
    var options = [ui.el('option', { value: '', text: await ui.t(ctl, '选择对象…') })];
    var n = ctl.Count;
    for (var i = n - 1; i >= 0; --i) {
      var item = await ctl.Item(i);
      if (mine !== refreshes)
        return;
      if (!item)
        continue;
      var kind = await ui.t(ctl, KIND_NAMES[Number(item.Shape)] || '对象');
      var value = String(item.Value || item.DBCol || '').split('\n')[0].slice(0, 24);
      var text = (n - i) + '. ' + kind + (value ? ' ' + value : '') + (flag(item.Visible) ? '' : ' ' + hidden);
      options.push(ui.el('option', { value: item.guid, text: text }));
    }
    chooser.textContent = '';
    options.forEach(function (opt) { chooser.append(opt); });
    chooser.value = current ? current.guid : '';
  }

  function refreshLater() { if (ctl) refreshObject(true); }

  window.callback_SelectionChanged = function () {
    if (ctl)
      refreshObject(false).then(function () { if (current) showTab('tab1'); });
  };
  window.callback_PositionChanged = refreshLater;
  // Cells chosen on the canvas tell no page: look again when the user
  // comes back to the pane.
  window.addEventListener('focus', refreshCells);
  document.documentElement.addEventListener('mouseenter', refreshCells);
  window.callback_PropertyChanged = refreshLater;
  window.callback_BarCodeTypeChanged = refreshLater;
  window.callback_TextChanged = refreshLater;
  window.callback_FontSizeChanged = refreshLater;
  window.showTab = function (id) { showTab(id === 'tab1' ? 'tab1' : 'tab2'); };
  window.reloadLabelsizeSetting = async function () {
    if (!ctl || !document.getElementById('panel2'))
      return;
    // The answer to a call comes after every value the program sent before
    // it, so the page's copy of the label is current once it is back.
    await ctl.Config('');
    reloadLabelsizeSetting();
  };

  // The label tab's choices are there before the page's words are
  // translated, and translated with them: an English window never shows
  // them in Chinese, not even for a moment.
  var dither = document.getElementById('Dither');
  if (dither)
    fillOptions(dither, DITHER);

  ui.start(async function (c) {
    ctl = c;
    if (!document.getElementById('panel2')) {
      // The property dialog: the selected object's form only.
      window.getConfig = function () { return 'ok'; };
      await refreshObject(false);
      return;
    }
    setupTabs();
    setupLabelTab();
    document.getElementById('objectChooser').addEventListener('change', async function (e) {
      if (e.target.value)
        await ctl.Selection.SelectObject(e.target.value);
    });
    // The installed printers are looked up when the list is first opened.
    var printers = document.getElementById('printerType');
    printers.append(ui.el('option', { value: ctl.printerType, text: ctl.printerType }));
    var loaded = false;
    var loadOnce = function () { if (!loaded) { loaded = true; loadPrinterTypes(); } };
    printers.addEventListener('focus', loadOnce);
    printers.addEventListener('mousedown', loadOnce);
    reloadLabelsizeSetting();
    await refreshObject(false);
    if (!current)
      showTab('tab2');
  });
})();
