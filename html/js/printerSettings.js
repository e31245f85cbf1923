// The printer settings page. Opened from the Printer menu it chooses the
// serial port of the label printer: automatic search, one of the ports
// found, or a path typed by hand; "查找打印机" asks each of them what
// answers, and OK makes the choice the printer's at once. Opened with
// ?missing=NAME (a label's system printer is not there) it chooses the
// system printer to print this job on instead.
'use strict';
(function () {
  const $ = id => document.getElementById(id);
  const missing = new URLSearchParams(location.search).get('missing');
  let ctl = null;

  function chosenPort() {
    const radio = document.querySelector('input[name=port]:checked');
    if (!radio)
      return null;
    return radio.value === 'manual' ? $('manualPath').value.trim() : radio.value;
  }

  window.getConfig = function () {
    if (missing !== null)
      return JSON.stringify({ printer: $('systemPrinter').value || '' });
    return JSON.stringify({ serialPort: chosenPort() || '' });
  };

  function showError(text) {
    $('error').textContent = text || '';
    $('error').hidden = !text;
  }

  // One row per port found, before the row for a typed path.
  function addPortRow(path) {
    const radio = ui.el('input', { type: 'radio', name: 'port', value: path });
    const row = ui.el('label', { 'data-path': path }, [radio, ui.el('span', { class: 'path', text: path }),
                                                       ui.el('span', { class: 'note' }),
                                                       ui.el('span', { class: 'state' })]);
    $('ports').insertBefore(row, $('manualRow'));
  }

  function rowFor(path) {
    if ($('manualPath').value.trim() === path)
      return $('manualRow');
    return [...document.querySelectorAll('#ports label[data-path]')].find(r => r.dataset.path === path) || null;
  }

  async function stateText(port) {
    switch (port.state) {
      case 'answered': return (await ui.t(ctl, '找到打印机')) + ' ' + port.model;
      case 'silent': return ui.t(ctl, '没有打印机应答');
      case 'closed': return ui.t(ctl, '无法打开');
      default: return port.error || '';
    }
  }

  async function findPrinter() {
    showError('');
    const paths = [...document.querySelectorAll('#ports label[data-path]')].map(r => r.dataset.path);
    const typed = $('manualPath').value.trim();
    if (typed)
      paths.push(typed);
    if (!paths.length) {
      $('findResult').textContent = await ui.t(ctl, '没有找到串口，请手动输入串口路径');
      return;
    }
    document.querySelectorAll('#ports .state').forEach(s => { s.textContent = ''; s.classList.remove('found'); });
    $('findPrinter').disabled = true;
    $('findResult').textContent = await ui.t(ctl, '正在查找…');
    try {
      const answer = await ctl.FindSerialPrinter(paths);
      if (!answer.ok) {
        $('findResult').textContent = '';
        showError(answer.error);
        return;
      }
      for (const port of answer.ports) {
        const row = rowFor(port.path);
        const state = row && row.querySelector('.state');
        if (state) {
          state.textContent = await stateText(port);
          state.classList.toggle('found', port.state === 'answered');
        }
      }
      const found = answer.ports.find(p => p.state === 'answered');
      if (found) {
        $('findResult').textContent = (await ui.t(ctl, '找到打印机')) + ' ' + found.model + ' · ' + found.path;
        // The port that answered becomes the choice, unless the person
        // typed one that answered too.
        const row = rowFor(found.path);
        if (row)
          row.querySelector('input[name=port]').checked = true;
      } else {
        const busy = answer.ports.find(p => p.state === 'busy');
        $('findResult').textContent = busy ? busy.error : await ui.t(ctl, '没有找到打印机');
      }
    } finally {
      $('findPrinter').disabled = false;
      document.body.dataset.found = String(Number(document.body.dataset.found || 0) + 1);
    }
  }

  async function fillSerial() {
    const ports = await ctl.SerialPorts();
    for (const path of ports.ports || [])
      addPortRow(path);
    // The remembered choice starts chosen and says so.
    const chosen = ports.chosen || '';
    let remembered = chosen ? rowFor(chosen) : $('autoRow');
    if (!remembered) {
      $('manualPath').value = chosen;
      remembered = $('manualRow');
    }
    remembered.querySelector('input[name=port]').checked = true;
    remembered.querySelector('.note').textContent = '(' + (await ui.t(ctl, '已记住')) + ')';
    if (ports.current) {
      $('current').textContent = (await ui.t(ctl, '当前使用：')) + ports.current;
      $('current').hidden = false;
    }
    // Typing a path chooses it.
    $('manualPath').addEventListener('input', () => { $('portManual').checked = true; });
    $('findPrinter').addEventListener('click', findPrinter);
  }

  async function fillSystemPrinters() {
    let printers = [];
    try {
      printers = JSON.parse((await ctl.AllPrinterNames(true)) || '[]');
    } catch (e) {
      printers = [];
    }
    const names = printers.map(p => String(p && p.name || '')).filter(n => n && n !== 'RM6420' && n !== missing);
    for (const name of names)
      $('systemPrinter').append(new Option(name, name));
    $('noSystemPrinter').hidden = names.length > 0;
    $('systemPrinter').hidden = names.length === 0;
  }

  async function accept(event) {
    event.stopPropagation();
    showError('');
    if (missing !== null) {
      if (!$('systemPrinter').value) {
        showError(await ui.t(ctl, '请选择一台打印机'));
        return;
      }
      ctl.CurrentDialogOnOK();
      return;
    }
    const port = chosenPort();
    if (port === null || ($('portManual').checked && !port)) {
      showError(await ui.t(ctl, '请输入串口路径'));
      $('manualPath').focus();
      return;
    }
    const answer = await ctl.ChooseSerialPort(port);
    if (!answer.ok) {
      showError(answer.error);
      return;
    }
    ctl.CurrentDialogOnOK();
  }

  ui.start(async c => {
    ctl = c;
    if (missing !== null) {
      // Only the system printer is chosen here; the label keeps its type.
      $('serialSection').hidden = true;
      $('systemHint').hidden = true;
      $('missing').textContent = (await ui.t(ctl, '找不到打印机：')) + missing + ' · ' +
                                 (await ui.t(ctl, '请选择本次打印使用的系统打印机。'));
      $('missing').hidden = false;
    } else {
      await fillSerial();
    }
    await fillSystemPrinters();
    if (missing !== null && $('systemPrinter').options.length)
      $('systemPrinter').selectedIndex = 0;
    $('ButtonOK').addEventListener('click', accept);
    (missing !== null ? $('systemPrinter') : $('findPrinter')).focus();
    document.body.dataset.ready = '1'; // filled in: ready for the person
  });
})();
