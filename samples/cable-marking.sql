-- The bundled sample: a 40 x 12 mm cable marker with the cable name from the
-- data table, a running wire number, a Code 128 of the wire number and a QR
-- code of the cable name. Rebuild with:
--   rm -f cable-marking.kql && sqlite3 cable-marking.kql < cable-marking.sql
CREATE TABLE label_define(define text);
CREATE TABLE mirovel_config ( key text not null, value text null );
CREATE TABLE mirovel_data ( mirovel_id  varchar(40) not null , mirovel_selected varchar(10) null  ,A text null,B text null,C text null,D text null,E text null);
INSERT INTO mirovel_config VALUES ('metadata', '[{"name":"mirovel_selected","label":"选择","datatype":"boolean","editable":true},{"name":"A","label":"A","datatype":"string","editable":true},{"name":"B","label":"B","datatype":"string","editable":true},{"name":"C","label":"C","datatype":"string","editable":true},{"name":"D","label":"D","datatype":"string","editable":true},{"name":"E","label":"E","datatype":"string","editable":true}]');
INSERT INTO mirovel_data VALUES ('1', '1', 'PWR-L1-01', 'Panel A', '3x2.5', '', '');
INSERT INTO mirovel_data VALUES ('2', '1', 'PWR-L2-02', 'Panel A', '3x2.5', '', '');
INSERT INTO mirovel_data VALUES ('3', '1', 'NET-CAT6-03', 'Rack 1', 'Cat6', '', '');
INSERT INTO mirovel_data VALUES ('4', '0', 'CTRL-24V-04', 'Rack 1', '2x0.75', '', '');
INSERT INTO label_define VALUES ('{
   "autoMirror" : 0,
   "autoWidth" : 0,
   "background" : "",
   "bkcolor" : "#ffffff",
   "bottom_margin" : 8,
   "color" : "#000000",
   "colormode" : "白底黑字",
   "contrast" : 0,
   "dataSourceDefine" : null,
   "datafile" : "cable-marking.json",
   "define" : [
      { "shape" : 2, "textType" : 4, "dbcol" : "A", "value" : "", "guid" : "6E1D6A34-0C1B-4F55-9A51-2B7F0E7A1C01",
        "position_left" : 0, "position_top" : 0, "position_right" : 150, "position_bottom" : 28,
        "fontname" : "黑体", "fontsize" : 24, "fontbold" : -1, "visible" : -1, "printable" : -1, "locked" : 0,
        "barCodeTextVisible" : -1, "barCodeLineWidth" : 1, "barcodetype" : "EAN13", "ratio" : 1.0,
        "box" : "B8/8X8/001", "usedefaultdither" : -1, "dither" : -1, "sequenceStep" : 1, "sequenceCount" : 1,
        "penWidth" : 0, "bkColor" : 16777215 },
      { "shape" : 2, "textType" : 3, "prefix" : "W-", "firstSequence" : "001", "sequenceType" : 0,
        "sequenceLength" : 3, "sequenceStep" : 1, "sequenceCount" : 4, "value" : "W-001",
        "guid" : "6E1D6A34-0C1B-4F55-9A51-2B7F0E7A1C02",
        "position_left" : 0, "position_top" : 30, "position_right" : 110, "position_bottom" : 52,
        "fontname" : "Arial", "fontsize" : 18, "visible" : -1, "printable" : -1, "locked" : 0,
        "barCodeTextVisible" : -1, "barCodeLineWidth" : 1, "barcodetype" : "EAN13", "ratio" : 1.0,
        "box" : "B8/8X8/001", "usedefaultdither" : -1, "dither" : -1, "penWidth" : 0, "bkColor" : 16777215 },
      { "shape" : 8, "textType" : 3, "firstSequence" : "001", "prefix" : "W-", "sequenceType" : 0,
        "sequenceLength" : 3, "sequenceStep" : 1, "sequenceCount" : 4, "value" : "W-001",
        "guid" : "6E1D6A34-0C1B-4F55-9A51-2B7F0E7A1C03", "barcodetype" : "CODE128",
        "position_left" : 110, "position_top" : 30, "position_right" : 210, "position_bottom" : 78,
        "fontname" : "Arial", "fontsize" : 10, "barCodeTextVisible" : 0, "barCodeLineWidth" : 1,
        "visible" : -1, "printable" : -1, "locked" : 0, "ratio" : 1.0, "box" : "B8/8X8/001",
        "usedefaultdither" : -1, "dither" : -1, "penWidth" : 0, "bkColor" : 16777215 },
      { "shape" : 8, "textType" : 4, "dbcol" : "A", "value" : "", "barcodetype" : "QR",
        "guid" : "6E1D6A34-0C1B-4F55-9A51-2B7F0E7A1C04",
        "position_left" : 216, "position_top" : 0, "position_right" : 288, "position_bottom" : 72,
        "fontname" : "Arial", "fontsize" : 10, "barCodeTextVisible" : 0, "barCodeLineWidth" : 3,
        "visible" : -1, "printable" : -1, "locked" : 0, "ratio" : 1.0, "box" : "B8/8X8/001",
        "usedefaultdither" : -1, "dither" : -1, "sequenceStep" : 1, "sequenceCount" : 1, "penWidth" : 0,
        "bkColor" : 16777215 }
   ],
   "direction" : 0,
   "dither" : -1,
   "dpi" : 8,
   "height" : 96,
   "hotThrink" : 0,
   "left_margin" : 16,
   "printCutLine" : 0,
   "printerType" : "RM6420",
   "right_margin" : 16,
   "top_margin" : 8,
   "width" : 320
}');
