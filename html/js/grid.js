// The picture grid of the chooser dialogs: arrow keys move, Enter or a
// double click chooses, Ctrl adds to a multiple choice. OK wants a choice.
(function () {
  'use strict';
  var grid = {};
  window.grid = grid;
  var chosen = [];
  var asJson = false;

  window.getConfig = function () {
    if (!chosen.length)
      return '';
    return asJson ? JSON.stringify(chosen) : chosen[0];
  };

  ui.dialog({
    onOk: async function (ctl) {
      if (chosen.length)
        return true;
      ui.say(await ui.t(ctl, '请先选择一项'), true);
      return false;
    }
  });

  grid.show = async function (ctl, items, options) {
    options = options || {};
    asJson = !!options.json;
    chosen = [];
    var holder = document.getElementById('grid');
    holder.textContent = '';
    if (options.hint && document.getElementById('hint'))
      document.getElementById('hint').textContent = await ui.t(ctl, options.hint);
    if (!items.length) {
      holder.append(ui.el('div', { class: 'muted', text: await ui.t(ctl, options.empty || '没有内容') }));
      return;
    }
    var buttons = [];
    function mark() {
      buttons.forEach(function (b) { b.setAttribute('aria-selected', chosen.indexOf(b.dataset.value) >= 0 ? 'true' : 'false'); });
    }
    items.forEach(function (item, index) {
      var pic = ui.el('span', { class: 'pic' });
      if (item.tile)
        pic.style.backgroundImage = 'url("' + item.tile + '")';
      else if (item.image)
        pic.append(ui.el('img', { src: item.image, alt: '' }));
      else if (item.preview) {
        ctl.ExtractImage(item.preview).then(function (path) {
          if (path)
            pic.append(ui.el('img', { src: choosers.url(path), alt: '' }));
        });
      }
      var b = ui.el('button', { role: 'option', 'data-value': item.value, title: item.label, tabindex: index ? -1 : 0 },
        [pic, ui.el('span', { class: 'name', text: item.label })]);
      b.addEventListener('click', function (e) {
        if (options.multi && (e.ctrlKey || e.metaKey)) {
          var at = chosen.indexOf(item.value);
          if (at >= 0) chosen.splice(at, 1); else chosen.push(item.value);
        } else {
          chosen = [item.value];
        }
        mark();
      });
      b.addEventListener('dblclick', function () { chosen = [item.value]; mark(); ui.accept(); });
      b.addEventListener('keydown', function (e) {
        var columns = Math.max(1, Math.round(holder.clientWidth / b.offsetWidth));
        var step = { ArrowRight: 1, ArrowLeft: -1, ArrowDown: columns, ArrowUp: -columns }[e.key];
        if (step) {
          var next = buttons[Math.max(0, Math.min(buttons.length - 1, index + step))];
          next.focus();
          if (!options.multi || !e.ctrlKey) { chosen = [next.dataset.value]; mark(); }
          e.preventDefault();
        } else if (e.key === 'Enter') {
          if (!chosen.length) chosen = [item.value];
          ui.accept();
          e.preventDefault();
        }
      });
      buttons.push(b);
      holder.append(b);
    });
    if (options.current) {
      var found = buttons.find(function (b) { return b.dataset.value === options.current; });
      if (found) { chosen = [options.current]; found.scrollIntoView({ block: 'nearest' }); }
    }
    mark();
    (buttons.find(function (b) { return b.getAttribute('aria-selected') === 'true'; }) || buttons[0]).focus();
  };
})();
