// The print journal page: the last serial jobs with how each ended, the
// label copies of the chosen one (what the printer confirmed and what it
// did not), and the two things to do about a job: print it on from where
// it stopped, or print records of it again. Both close the page and start
// the job in the window, which asks about a label sent but not confirmed.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var ctl = null;
  var jobs = [];
  var chosen = null;

  ui.dialog({ ok: false, cancel: '关闭' });

  function showError(text) {
    ui.say(text || '', !!text);
  }

  function cell(text, cls) {
    return ui.el('td', { text: String(text === undefined || text === null ? '' : text), class: cls });
  }

  // A path that may break after each "/" and nowhere else.
  function pathCell(path, cls) {
    var td = ui.el('td', { class: cls, title: path || '' });
    String(path || '').split(/(?<=\/)/).forEach(function (part, i) {
      if (i > 0)
        td.append(ui.el('wbr'));
      td.append(ui.el('span', { class: 'part', text: part }));
    });
    return td;
  }

  async function showLabels(job) {
    chosen = job;
    document.querySelectorAll('#jobs tbody tr').forEach(function (r) { r.classList.toggle('chosen', Number(r.dataset.id) === job.id); });
    $('reason').textContent = job.reason || '';
    var answer = await ctl.PrintJournalLabels(job.id);
    var body = $('labels').tBodies[0];
    body.replaceChildren();
    if (!answer.ok) {
      showError(answer.error);
      return;
    }
    for (var label of answer.labels) {
      var row = ui.el('tr', { class: label.state }, [cell(label.record), cell(label.copy),
        cell(label.stateText, 'state'), cell(label.values + (label.reply ? ' — ' + label.reply : ''), 'values')]);
      body.append(row);
    }
    $('resume').disabled = !job.resumable || job.ending === 'finished';
    $('reprint').disabled = !job.resumable;
    document.body.dataset.shownJob = String(job.id);
  }

  async function fillJobs() {
    var answer = await ctl.PrintJournalJobs(200);
    if (!answer.ok) {
      showError(answer.error);
      return;
    }
    jobs = answer.jobs;
    $('empty').hidden = jobs.length > 0;
    var body = $('jobs').tBodies[0];
    jobs.forEach(function (job) {
      var stopped = job.ending !== 'finished';
      var row = ui.el('tr', { 'data-id': job.id, class: stopped ? 'stopped' : undefined }, [
        cell(job.id), cell(job.started), cell(job.programText),
        cell(job.confirmed + ' / ' + job.labels), cell(job.endingText, 'ending'), pathCell(job.label, 'label')]);
      row.addEventListener('click', function () { showLabels(job); });
      body.append(row);
    });
    if (jobs.length)
      await showLabels(jobs[0]);
  }

  // What to print is the page's answer: the window starts the job once the
  // page has closed (it may ask about a label sent but not confirmed).
  var choice = null;
  window.getConfig = function () { return JSON.stringify(choice || {}); };

  $('resume').addEventListener('click', function () {
    choice = { action: 'resume', job: chosen.id };
    ctl.CurrentDialogOnOK();
  });
  $('reprint').addEventListener('click', async function () {
    showError('');
    var records = $('records').value.trim();
    if (records && !/^\s*\d+(\s*-\s*\d+)?(\s*,\s*\d+(\s*-\s*\d+)?)*\s*$/.test(records))
      return showError(await ui.t(ctl, '记录号应为该任务的记录（从 1 开始），例如 3-7,9'));
    choice = { action: 'reprint', job: chosen.id, records: records };
    ctl.CurrentDialogOnOK();
  });

  ui.start(async function (c) {
    ctl = c;
    await fillJobs();
    document.body.dataset.ready = '1'; // filled in: ready for the person
  });
})();
