// What the print pages share: the print settings the last job used and the
// check's findings shown as a list with a picture of each label.
(function () {
  'use strict';
  var printCheck = {};
  window.printCheck = printCheck;

  // The settings the next job starts from: how the printer handled the
  // last job (copies, cut, mirror), and what to print as the label in hand
  // has it (its records when it has any and its design otherwise, or what
  // the person chose for it). The preview shows one copy.
  printCheck.lastSettings = async function (ctl, preview) {
    return JSON.parse(await ctl.PrintDefaults(!!preview));
  };

  // Keeps the person's choices for the next job.
  printCheck.remember = function (ctl, settingsText, preview) {
    return ctl.RememberPrintSettings(settingsText, !!preview);
  };

  async function t(ctl, text) {
    return window.ui ? window.ui.t(ctl, text) : text;
  }

  // Fills `list` with the findings of a check (the JSON PrintCheck answers)
  // and `title` with their count; answers the number of findings, or -1
  // when the label could not be checked.
  printCheck.showFindings = async function (ctl, text, list, title) {
    list.replaceChildren();
    var report = null;
    try {
      report = text ? JSON.parse(text) : null;
    } catch (e) {
      report = null;
    }
    if (!report || report.error) {
      title.textContent = await t(ctl, '无法检查');
      var reason = document.createElement('li');
      reason.textContent = report && report.error ? report.error : await t(ctl, '无法检查');
      list.append(reason);
      return -1;
    }
    var findings = Array.isArray(report.findings) ? report.findings : [];
    title.textContent = findings.length === 0
        ? await t(ctl, '没有发现问题')
        : (await t(ctl, '检查发现 %1 个问题')).replace('%1', findings.length);
    var everyLabel = await t(ctl, '所有标签');
    var oneLabel = await t(ctl, '标签 %1（记录 %2）');
    var colon = ctl.language === 'English' ? ': ' : '：';
    for (var f of findings) {
      var item = document.createElement('li');
      if (f.thumbnail && String(f.thumbnail).startsWith('data:image/png;base64,')) {
        var img = document.createElement('img');
        img.src = f.thumbnail;
        img.alt = '';
        item.append(img);
      }
      var where = f.label > 0 ? oneLabel.replace('%1', f.label).replace('%2', f.record) : everyLabel;
      var span = document.createElement('span');
      span.textContent = where + colon + f.message;
      item.append(span);
      list.append(item);
    }
    return findings.length;
  };
})();
