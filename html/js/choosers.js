// What the chooser dialogs list: the shipped backgrounds, boxes, symbols
// and templates, read through the control object's folder listing.
(function () {
  'use strict';
  var choosers = {};
  window.choosers = choosers;

  function root(ctl) {
    var r = String(ctl.RootPath || '');
    return r.endsWith('/') ? r : r + '/';
  }
  choosers.root = root;

  // Entries of a folder: [{name, dir}], sorted by name.
  choosers.list = async function (ctl, path) {
    var names = await ctl.FileNames(path);
    var out = [];
    if (!names)
      return out;
    for (var i = 0; i < names.Count; ++i)
      out.push({ name: await names.Name(i), dir: await names.IsDirectory(i) });
    out.sort(function (a, b) { return a.name.localeCompare(b.name); });
    return out;
  };

  var PICTURE = /\.(bmp|png|jpe?g|gif)$/i;

  choosers.backgrounds = async function (ctl) {
    return (await choosers.list(ctl, root(ctl) + 'background')).filter(function (e) {
      return !e.dir && PICTURE.test(e.name);
    }).map(function (e) { return e.name; });
  };

  choosers.symbols = async function (ctl) {
    return (await choosers.list(ctl, root(ctl) + 'symbol')).filter(function (e) {
      return !e.dir && PICTURE.test(e.name);
    }).map(function (e) { return e.name; });
  };

  // Boxes are folders three deep: style / height / number, each holding
  // the pieces the box is drawn from.
  choosers.boxes = async function (ctl) {
    var base = root(ctl) + 'box/';
    var out = [];
    for (var style of await choosers.list(ctl, base)) {
      if (!style.dir) continue;
      for (var size of await choosers.list(ctl, base + style.name)) {
        if (!size.dir) continue;
        for (var number of await choosers.list(ctl, base + style.name + '/' + size.name)) {
          if (!number.dir) continue;
          var rel = style.name + '/' + size.name + '/' + number.name;
          var pieces = (await choosers.list(ctl, base + rel)).map(function (e) { return e.name; });
          out.push({ name: rel, pieces: pieces });
        }
      }
    }
    return out;
  };

  // A file URL for a path of the installation.
  choosers.url = function (path) {
    return 'file://' + path.split('/').map(encodeURIComponent).join('/');
  };
})();
