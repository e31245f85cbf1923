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

  // The pictures of a folder, of the types the program offers.
  async function pictures(ctl, folder) {
    var types = (await ui.rules(ctl)).pictureTypes;
    var picture = function (name) {
      var dot = name.lastIndexOf('.');
      return dot >= 0 && types.indexOf(name.slice(dot + 1).toLowerCase()) >= 0;
    };
    return (await choosers.list(ctl, root(ctl) + folder)).filter(function (e) {
      return !e.dir && picture(e.name);
    }).map(function (e) { return e.name; });
  }

  choosers.backgrounds = function (ctl) { return pictures(ctl, 'background'); };
  choosers.symbols = function (ctl) { return pictures(ctl, 'symbol'); };

  // The installed boxes, [{name, pieces}], as the program finds them.
  choosers.boxes = async function (ctl) {
    return (await ctl.BoxNames()) || [];
  };

  // A file URL for a path of the installation.
  choosers.url = function (path) {
    return 'file://' + path.split('/').map(encodeURIComponent).join('/');
  };
})();
