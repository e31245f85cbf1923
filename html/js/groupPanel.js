// The label-group pane: the label files of the group folder, opened with a
// click (the label being edited is saved first), and the commands that make
// or choose a group. Generation reports its progress here as it goes.
(function () {
  'use strict';
  var ctl = null;
  var shownFolder = null;   // the folder the list was read from
  var shownFile = null;     // the label open when the list was marked
  var files = [];           // label file names of the folder, in order
  var texts = {};

  function folderPath() { return String(ctl.LabelGroupDir || ''); }
  function join(folder, name) { return folder.endsWith('/') ? folder + name : folder + '/' + name; }
  function baseName(path) {
    var parts = path.replace(/[\\/]+$/, '').split(/[\\/]/);
    return parts[parts.length - 1] || path;
  }

  // Natural order, so test-2 comes before test-10. The collator is made
  // when a folder is first listed: making it loads the engine's collation
  // tables, which a pane with no group open does without.
  var collator = null;
  function naturalOrder(a, b) {
    collator = collator || new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
    return collator.compare(a, b);
  }

  async function readFolder() {
    var folder = folderPath();
    shownFolder = folder;
    if (!folder) {
      files = [];
      return;
    }
    var entries = await choosers.list(ctl, folder);
    files = entries.filter(function (e) { return !e.dir && /\.kql$/i.test(e.name); })
      .map(function (e) { return e.name; })
      .sort(naturalOrder);
  }

  function markCurrent() {
    shownFile = String(ctl.CurrentFileName || '');
    document.querySelectorAll('#files button').forEach(function (b) {
      b.setAttribute('aria-selected', b.dataset.path === shownFile ? 'true' : 'false');
    });
  }

  function render() {
    var folder = shownFolder;
    document.getElementById('folder').textContent = folder ? baseName(folder) : texts.title;
    // Marked left-to-right: the line is cut at its start (the folder's end
    // matters most), which would otherwise move the slashes about.
    document.getElementById('folderPath').textContent = folder ? '\u200e' + folder + '\u200e' : '';
    document.getElementById('folderPath').title = folder;
    document.getElementById('print').disabled = !folder || files.length === 0;
    document.getElementById('refresh').disabled = !folder;
    document.getElementById('filter').classList.toggle('hidden', files.length < 2);

    var filter = document.getElementById('filter').value.trim().toLowerCase();
    var list = document.getElementById('files');
    list.textContent = '';
    var shown = files.filter(function (name) { return !filter || name.toLowerCase().includes(filter); });
    shown.forEach(function (name, i) {
      var path = join(folder, name);
      var button = ui.el('button', { role: 'option', title: path, 'data-path': path, onclick: function () { open(path); } }, [
        ui.el('span', { class: 'name', text: name.replace(/\.kql$/i, '') }),
        ui.el('span', { class: 'index', text: String(files.indexOf(name) + 1) })
      ]);
      button.addEventListener('keydown', function (e) {
        var buttons = Array.from(list.querySelectorAll('button'));
        var at = buttons.indexOf(button);
        var next = e.key === 'ArrowDown' ? buttons[at + 1] : e.key === 'ArrowUp' ? buttons[at - 1]
          : e.key === 'Home' ? buttons[0] : e.key === 'End' ? buttons[buttons.length - 1] : null;
        if (next) {
          next.focus();
          e.preventDefault();
        }
      });
      list.append(ui.el('li', {}, [button]));
    });
    list.classList.toggle('hidden', shown.length === 0);
    markCurrent();

    var empty = document.getElementById('empty');
    empty.textContent = !folder ? texts.noGroup : files.length === 0 ? texts.noFiles : shown.length === 0 ? texts.noMatch : '';
    empty.classList.toggle('hidden', !empty.textContent);
    document.getElementById('count').textContent = folder ? texts.count.replace('%1', String(files.length)) : '';
  }

  async function reload() {
    await readFolder();
    render();
  }

  async function open(path) {
    ui.say('');
    // The label being edited is saved before the other one opens; when it
    // was, the list may have changed.
    var saved = await ctl.ForceSaveCurrentAndOpen(path);
    if (String(ctl.CurrentFileName || '') !== path)
      ui.say(texts.notOpened.replace('%1', baseName(path)), true);
    if (saved)
      await reload();
    else
      markCurrent();
  }

  function failed(e) { ui.say(String(e && e.message || e), true); }

  // Called by the program while a group is written: how many of how many.
  window.callback_GroupProgress = function (done, total, text) {
    var box = document.getElementById('progressBox');
    box.classList.remove('hidden');
    var bar = document.getElementById('progress');
    bar.max = Math.max(1, Number(total) || 1);
    bar.value = Math.min(bar.max, Number(done) || 0);
    document.getElementById('progressText').textContent = text || (done + ' / ' + total);
  };
  window.callback_GroupFailed = function (error) {
    document.getElementById('progressBox').classList.add('hidden');
    ui.say(String(error || ''), true);
  };
  // A label of the group was saved: its entry (and any new file) shows.
  window.callback_reloadOne = function () { if (ctl) reload().catch(failed); };

  ui.start(async function (c) {
    ctl = c;
    texts.title = await ui.t(ctl, '标签组');
    texts.noGroup = await ui.t(ctl, '还没有打开标签组。可以为当前标签的每个序列号或每条数据生成一组标签文件，或打开一个存放标签文件的文件夹。');
    texts.noFiles = await ui.t(ctl, '这个文件夹中没有标签文件。');
    texts.noMatch = await ui.t(ctl, '没有符合条件的标签。');
    texts.count = await ui.t(ctl, '%1 个标签');
    texts.notOpened = await ui.t(ctl, '无法打开标签 %1');

    document.getElementById('generate').addEventListener('click', function () {
      ui.say('');
      ctl.GenerateLabelGroup().catch(failed);
    });
    document.getElementById('open').addEventListener('click', function () {
      ui.say('');
      ctl.OpenLabelGroup().then(reload).catch(failed);
    });
    document.getElementById('print').addEventListener('click', function () { ctl.PrintLabelGroup().catch(failed); });
    document.getElementById('refresh').addEventListener('click', function () { reload().catch(failed); });
    document.getElementById('filter').addEventListener('input', render);
    // Another folder or another open label: the list follows.
    ctl.changed.connect(function () {
      if (folderPath() !== shownFolder)
        reload().catch(failed);
      else if (String(ctl.CurrentFileName || '') !== shownFile)
        markCurrent();
    });
    await reload();
  });
})();
