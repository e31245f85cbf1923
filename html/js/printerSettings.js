// The printer settings page. Opened from the Printer menu it chooses the
// serial port of the label printer: automatic search, one of the ports
// found, or a path typed by hand; "查找打印机" asks each of them what
// answers, and OK makes the choice the printer's at once. Opened with
// ?missing=NAME (a label's system printer is not there) it chooses the
// system printer to print this job on instead.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var missing = ui.query('missing');
  var ctl = null;

  function chosenPort() {
    var radio = document.querySelector('input[name=port]:checked');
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
    ui.say(text || '', !!text);
  }

  // One row per port found, before the row for a typed path.
  function addPortRow(path) {
    var radio = ui.el('input', { type: 'radio', name: 'port', value: path });
    var row = ui.el('label', { 'data-path': path }, [radio, ui.el('span', { class: 'path', text: path }),
                                                       ui.el('span', { class: 'note' }),
                                                       ui.el('span', { class: 'state' })]);
    $('ports').insertBefore(row, $('manualRow'));
  }

  function rowFor(path) {
    if ($('manualPath').value.trim() === path)
      return $('manualRow');
    return Array.from(document.querySelectorAll('#ports label[data-path]')).find(function (r) { return r.dataset.path === path; }) || null;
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
    var paths = Array.from(document.querySelectorAll('#ports label[data-path]')).map(function (r) { return r.dataset.path; });
    var typed = $('manualPath').value.trim();
    if (typed)
      paths.push(typed);
    if (!paths.length) {
      $('findResult').textContent = await ui.t(ctl, '没有找到串口，请手动输入串口路径');
      return;
    }
    document.querySelectorAll('#ports .state').forEach(function (s) { s.textContent = ''; s.classList.remove('found'); });
    $('findPrinter').disabled = true;
    $('findResult').textContent = await ui.t(ctl, '正在查找…');
    try {
      var answer = await ctl.FindSerialPrinter(paths);
      if (!answer.ok) {
        $('findResult').textContent = '';
        showError(answer.error);
        return;
      }
      for (var port of answer.ports) {
        var row = rowFor(port.path);
        var state = row && row.querySelector('.state');
        if (state) {
          state.textContent = await stateText(port);
          state.classList.toggle('found', port.state === 'answered');
        }
      }
      var found = answer.ports.find(function (p) { return p.state === 'answered'; });
      if (found) {
        $('findResult').textContent = (await ui.t(ctl, '找到打印机')) + ' ' + found.model + ' · ' + found.path;
        // The port that answered becomes the choice, unless the person
        // typed one that answered too.
        var chosenRow = rowFor(found.path);
        if (chosenRow)
          chosenRow.querySelector('input[name=port]').checked = true;
      } else {
        var busy = answer.ports.find(function (p) { return p.state === 'busy'; });
        $('findResult').textContent = busy ? busy.error : await ui.t(ctl, '没有找到打印机');
      }
    } finally {
      $('findPrinter').disabled = false;
      document.body.dataset.found = String(Number(document.body.dataset.found || 0) + 1);
    }
  }

  async function fillSerial() {
    var ports = await ctl.SerialPorts();
    for (var path of ports.ports || [])
      addPortRow(path);
    // The remembered choice starts chosen and says so.
    var chosen = ports.chosen || '';
    var remembered = chosen ? rowFor(chosen) : $('autoRow');
    if (!remembered) {
      $('manualPath').value = chosen;
      remembered = $('manualRow');
    }
    remembered.querySelector('input[name=port]').checked = true;
    // Finding the printer is what happens when nothing was chosen: only a
    // port the configuration holds is called remembered.
    if (chosen)
      remembered.querySelector('.note').textContent = '(' + (await ui.t(ctl, '已记住')) + ')';
    if (ports.current) {
      $('current').textContent = (await ui.t(ctl, '当前使用：')) + ports.current;
      $('current').hidden = false;
    }
    // Typing a path chooses it.
    $('manualPath').addEventListener('input', function () { $('portManual').checked = true; });
    $('findPrinter').addEventListener('click', findPrinter);
  }

  async function fillSystemPrinters() {
    var printers = [];
    try {
      printers = JSON.parse((await ctl.AllPrinterNames(true)) || '[]');
    } catch (e) {
      printers = [];
    }
    // The serial label printer is chosen by its port above, not here.
    var serial = (await ui.rules(ctl)).printers.serial;
    var names = printers.map(function (p) { return String(p && p.name || ''); }).filter(function (n) {
      return n && n !== serial && n !== missing;
    });
    for (var name of names)
      $('systemPrinter').append(new Option(name, name));
    $('noSystemPrinter').hidden = names.length > 0;
    $('systemPrinter').hidden = names.length === 0;
  }

  // OK makes the choice the printer's at once; a port the program refuses
  // keeps the page open with its reason.
  ui.dialog({
    onOk: async function (ctl) {
      showError('');
      if (missing !== null) {
        if ($('systemPrinter').value)
          return true;
        showError(await ui.t(ctl, '请选择一台打印机'));
        return false;
      }
      var port = chosenPort();
      if (port === null || ($('portManual').checked && !port)) {
        showError(await ui.t(ctl, '请输入串口路径'));
        $('manualPath').focus();
        return false;
      }
      var answer = await ctl.ChooseSerialPort(port);
      if (!answer.ok) {
        showError(answer.error);
        return false;
      }
      return true;
    }
  });

  ui.start(async function (c) {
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
    (missing !== null ? $('systemPrinter') : $('findPrinter')).focus();
    document.body.dataset.ready = '1'; // filled in: ready for the person
  });
})();
