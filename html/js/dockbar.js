// The tab strips beside the panes (dockBar.htm?pane=property at the left
// edge, ?pane=data,group at the right): each tab shows or hides its pane and
// stays marked while the pane is open, whoever opened or closed it.
(function () {
  'use strict';

  // How each pane is read, opened and closed through the control object,
  // and the tab that stands for it at the window's edge.
  var panes = {
    property: {
      edge: 'left', title: '属性', tip: '显示或隐藏属性面板',
      shown: function (ctl) { return !!ctl.PropertyPanelVisible; },
      open: async function (ctl) { ctl.PropertyPanelVisible = true; },
      close: async function (ctl) { ctl.PropertyPanelVisible = false; }
    },
    data: {
      edge: 'right', title: '数据', tip: '显示或隐藏数据面板',
      shown: function (ctl) { return !!ctl.DataPanelVisible && !!ctl.ExpaneDataPanel; },
      // The data command opens the pane on the records (a new label gets
      // its file for them); the property pane the user had open stays.
      open: async function (ctl) {
        var keepProperties = !!ctl.PropertyPanelVisible;
        await ctl.EditData();
        if (keepProperties && !ctl.PropertyPanelVisible)
          ctl.PropertyPanelVisible = true;
      },
      close: async function (ctl) { ctl.DataPanelVisible = false; }
    },
    group: {
      edge: 'right', title: '标签组', tip: '显示或隐藏标签组面板',
      shown: function (ctl) { return !!ctl.GroupPanelVisible && !!ctl.ExpandGroupPanel; },
      open: async function (ctl) { ctl.GroupPanelVisible = true; ctl.ExpandGroupPanel = true; },
      close: async function (ctl) { ctl.GroupPanelVisible = false; }
    }
  };

  var ctl = null;

  // A tab of the strip, there before the page's words are translated.
  function build(name) {
    var pane = panes[name];
    if (!pane)
      return;
    document.body.classList.add('edge-' + pane.edge);
    document.querySelector('.strip').append(ui.el('button', {
      class: 'tab', id: 'tab_' + name, role: 'tab', 'data-pane': name, 'aria-selected': 'false',
      title: pane.tip, 'data-t-title': pane.tip
    }, [ui.el('span', { 'data-t': true, text: pane.title })]));
  }
  (ui.query('pane') || '').split(',').forEach(build);

  function tabs() { return Array.from(document.querySelectorAll('button.tab')); }

  function refresh() {
    tabs().forEach(function (tab) {
      var pane = panes[tab.dataset.pane];
      var shown = !!(ctl && pane && pane.shown(ctl));
      tab.setAttribute('aria-selected', shown ? 'true' : 'false');
      tab.setAttribute('aria-expanded', shown ? 'true' : 'false');
    });
  }

  async function toggle(tab) {
    var pane = panes[tab.dataset.pane];
    if (!ctl || !pane)
      return;
    if (pane.shown(ctl))
      await pane.close(ctl);
    else
      await pane.open(ctl);
    // Anything awaited brings the page's copy of the properties up to date.
    await ctl.repaint();
    refresh();
  }

  // Characters of Chinese text are stacked one by one rather than set with
  // vertical writing, whose glyph advances not every font supplies.
  function stackChinese(tab) {
    var label = tab.querySelector('span');
    var text = label ? label.textContent : '';
    if (!label || !/[\u3400-\u9fff]/.test(text))
      return;
    label.textContent = '';
    label.classList.add('stacked');
    Array.from(text).forEach(function (ch) { label.append(ui.el('span', { text: ch })); });
  }

  window.dockbar = { refresh: refresh, panes: panes };

  ui.start(async function (c) {
    ctl = c;
    // The page is named after its tabs, in the words they show.
    document.title = tabs().map(function (tab) { return tab.textContent; }).join(' / ');
    tabs().forEach(function (tab, i, all) {
      stackChinese(tab);
      tab.addEventListener('click', function () { toggle(tab).catch(function (e) { ui.errors.push(String(e)); }); });
      tab.addEventListener('keydown', function (e) {
        // Up and down move between the tabs of a strip.
        var next = e.key === 'ArrowDown' ? all[i + 1] : e.key === 'ArrowUp' ? all[i - 1] : null;
        if (next) {
          next.focus();
          e.preventDefault();
        }
      });
    });
    ctl.changed.connect(refresh);
    refresh();
  });
})();
