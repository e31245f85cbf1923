// Dates and times as a label shows them: a value stored as "YYYY-MM-DD" or
// "hh:mm:ss" written in a format where runs of Y, M, D, h, m and s stand
// for the fields and every other character stands for itself. The program
// writes them, with the rules it draws with, so a preview shows what the
// label will; the formats below are only suggestions to pick from.
(function () {
  'use strict';
  var dateformat = {};
  window.dateformat = dateformat;

  dateformat.DATE_FORMATS = ['YYYY-MM-DD', 'YYYY/MM/DD', 'YYYY年MM月DD日', 'DD.MM.YYYY', 'DD/MM/YYYY', 'MM/DD/YYYY', 'YYYYMMDD'];
  dateformat.TIME_FORMATS = ['hh:mm:ss', 'hh:mm', 'hh时mm分', 'hh时mm分ss秒'];

  // The stored value written in format as the label draws it, asked from
  // the program; null when the value is not a valid date (time).
  dateformat.show = async function (ctl, value, format, isTime) {
    var shown = await ctl.FormatDate(String(value), String(format || ''), !!isTime);
    return typeof shown === 'string' ? shown : null;
  };

  // A time field may leave out zero seconds.
  dateformat.timeValue = function (text) {
    return /^\d\d:\d\d$/.test(text) ? text + ':00' : text;
  };

  dateformat.now = function (isTime) {
    var d = new Date();
    var two = function (n) { return String(n).padStart(2, '0'); };
    return isTime ? two(d.getHours()) + ':' + two(d.getMinutes()) + ':' + two(d.getSeconds())
                  : d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
  };
})();
