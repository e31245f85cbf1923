// Dates and times as a label shows them: a value stored as "YYYY-MM-DD" or
// "hh:mm:ss" written in a format where runs of Y, M, D, h, m and s stand
// for the fields (each printed with at least as many digits as the run is
// long) and every other character stands for itself. The rules are those
// the program draws with, so a preview shows what the label will.
(function () {
  'use strict';
  var dateformat = {};
  window.dateformat = dateformat;

  dateformat.DATE_FORMATS = ['YYYY-MM-DD', 'YYYY/MM/DD', 'YYYY年MM月DD日', 'DD.MM.YYYY', 'DD/MM/YYYY', 'MM/DD/YYYY', 'YYYYMMDD'];
  dateformat.TIME_FORMATS = ['hh:mm:ss', 'hh:mm', 'hh时mm分', 'hh时mm分ss秒'];

  var FIELDS = { Y: 0, M: 1, D: 2, h: 3, m: 4, s: 5 };
  var RANGES = [[1900, 9990], [1, 12], [1, 31], [0, 23], [0, 59], [0, 59]];
  var PRINT_RANGES = [[0, 9990], [0, 12], [0, 31], [0, 23], [0, 59], [0, 59]];

  function runLength(text, i) {
    var n = 1;
    while (i + n < text.length && text[i + n] === text[i])
      ++n;
    return n;
  }

  // The six fields of text read with format, or null when it does not fit.
  function parse(text, format) {
    var f = [0, 0, 0, 0, 0, 0];
    var at = 0;
    for (var i = 0; i < format.length;) {
      var c = format[i];
      if (c in FIELDS) {
        var n = runLength(format, i);
        var part = text.substr(at, n).trim();
        at += Math.min(n, text.length - at);
        if (!/^[+-]?\d+$/.test(part))
          return null;
        var r = RANGES[FIELDS[c]];
        f[FIELDS[c]] = Math.max(r[0], Math.min(r[1], parseInt(part, 10)));
        i += n;
      } else {
        if (at >= text.length || text[at] !== c)
          return null;
        ++at;
        ++i;
      }
    }
    var d = new Date(Date.UTC(2000, f[1] - 1, f[2], f[3], f[4], f[5]));
    d.setUTCFullYear(f[0]);
    if (d.getUTCFullYear() !== f[0] || d.getUTCMonth() !== f[1] - 1 || d.getUTCDate() !== f[2])
      return null;
    return f;
  }

  function write(f, format) {
    var out = '';
    for (var i = 0; i < format.length;) {
      var c = format[i];
      if (!(c in FIELDS)) {
        out += c;
        ++i;
        continue;
      }
      var n = runLength(format, i);
      var k = FIELDS[c];
      var v = k <= 2 && f[0] < 1900 ? 0 : f[k];
      v = Math.max(PRINT_RANGES[k][0], Math.min(PRINT_RANGES[k][1], v));
      out += String(v).padStart(n, '0');
      i += n;
    }
    return out;
  }

  // The stored value written in format; null when the value is not a
  // valid date (time).
  dateformat.show = function (value, format, isTime) {
    var f = isTime ? parse('2000-01-01 ' + String(value), 'YYYY-MM-DD hh:mm:ss')
                   : parse(String(value), 'YYYY-MM-DD');
    if (!f)
      return null;
    return write(f, format || (isTime ? 'hh:mm:ss' : 'YYYY-MM-DD'));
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
