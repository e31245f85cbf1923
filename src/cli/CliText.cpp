/*
 * Translates the command line's Chinese texts into English whenever the program's language is not
 * Chinese. It uses a fixed table of Chinese and English pairs, turned into a hash the first time
 * it is needed. cliText looks up an exact text. Its argument form also fills %1 to %9 and, where a
 * placeholder is followed by {one|many}, picks the singular or plural word by the argument's
 * value. cliShownText serves messages from shared code that may carry a name or detail after a
 * known prefix: it translates the longest matching prefix and keeps the rest. A text with no row
 * comes back unchanged, so it shows in Chinese.
 */
#include "cli/CliText.h"

#include "platform/Settings.h"

#include <QHash>
#include <QRegularExpression>

namespace tessaryn {

namespace {

// One pair of the translation table. Both texts are UTF-8 literals, converted with
// QString::fromUtf8 when the hash is built, so the Chinese must match the caller's text character
// for character, including any trailing "：" or space.
struct Row {
    // The key: the text exactly as callers pass it to cliText, or as shared code produces it for
    // cliShownText.
    const char* chinese;
    // What English users see. It may keep %N placeholders and {singular|plural} choices, which
    // cliText(text, args) resolves after the lookup.
    const char* english;
};

// The command line's own English. A row whose Chinese ends in "：" or ": "
// also covers the text with a name or detail after it.
constexpr Row kRows[] = {
    // usage
    {"用法：", "usage: "},
    {"命令：", "commands:"},
    {"选项：", "options:"},
    {"所有命令都接受：", "every command accepts:"},
    {"显示本帮助", "show this help"},
    {"需要确认的问题一律回答“是”（例如盒带宽度与标签不符时）",
     "answer Yes to every question (for example when the cassette width differs from the label's)"},
    {"“tessaryn-cli 命令 --help”显示该命令的用法。", "\"tessaryn-cli COMMAND --help\" shows the usage of one command."},
    {"退出码：0 成功，1 操作失败（原因写在标准错误），2 用法错误。",
     "exit status: 0 success, 1 the operation failed (the reason on stderr), 2 usage error."},
    {"check 另有自己的退出码（见 check --help）。", "check has exit statuses of its own (see check --help)."},
    {"记录号从 0 开始；--zoom 是百分比（100 为一个像素对应一个打印点）。",
     "records count from 0; --zoom is a percentage (100: one pixel per printed dot)."},
    {"标签", "LABEL"},
    {"文件", "FILE"},
    {"数字", "N"},
    {"端口", "PORT"},
    {"类型", "TYPE"},
    {"数据", "DATA"},
    {"比例", "RATIO"},
    {"百分比", "PERCENT"},
    {"选项", "OPTIONS"},
    // info
    {"标签的设置、对象记录和数据记录数", "the label's settings, object records and number of data records"},
    {"给人阅读的摘要：尺寸（毫米）、打印机、对象列表、记录数；默认输出 JSON",
     "a summary for people: size in mm, printer, object list, record count; JSON by default"},
    // values
    {"每个对象在某条记录下的值", "each object's value for one record"},
    {"记录号，从 0 开始（默认 0）", "record number, counting from 0 (default 0)"},
    {"按设计模式取值（数据字段显示列名）", "values as design mode shows them (data fields show their column)"},
    {"每行一个对象：种类、标识和值；默认输出 JSON",
     "one object per line: kind, identifier and value; JSON by default"},
    // render
    {"把标签画成图片（与打印相同：白底、打印颜色）",
     "draw the label as a picture (as printing does: white background, printing colours)"},
    {"输出图片；扩展名决定格式：.png .jpg/.jpeg .bmp",
     "picture to write; the extension picks the format: .png .jpg/.jpeg .bmp"},
    {"缩放百分比，1 到 2000（默认 100：一个像素对应一个打印点）",
     "zoom as a percentage, 1 to 2000 (default 100: one pixel per printed dot)"},
    {"按设计界面的样子画（不带控制点）", "draw as the design screen shows it (without handles)"},
    // raster
    {"把串口打印任务发给打印机的字节写入文件", "write the bytes a serial print job sends to the printer"},
    {"输出文件", "file to write"},
    {"打印设置（JSON），默认 {\"copycount\":1}", "print settings (JSON), default {\"copycount\":1}"},
    {"打印设置（JSON），默认 {\"copycount\":1}；没有数据记录的标签按设计打印",
     "print settings (JSON), default {\"copycount\":1}; a label without data records prints its design"},
    {"打印设置的键：copycount 份数（1 到 32767 的整数）、AutoCut 自动切纸、HFlip 水平翻转、PrintDesignMode 按设计模式打印、"
     "onlySelectedData 只打印选中的数据记录；开关取 true/false。其他的键或类型不对都是用法错误。",
     "settings keys: copycount copies (a whole number from 1 to 32767), AutoCut cut after each label, HFlip mirror, "
     "PrintDesignMode print as design mode shows, onlySelectedData only the selected data records; switches take "
     "true/false. Any other key, or a value of the wrong type, is a usage error."},
    {"例如：--settings '{\"copycount\":2,\"AutoCut\":true}'，与 --copies 2 --auto-cut 相同",
     "example: --settings '{\"copycount\":2,\"AutoCut\":true}', the same as --copies 2 --auto-cut"},
    {"份数（覆盖 JSON 中的 copycount）", "copies (overrides copycount in the JSON)"},
    {"每个标签后自动切纸（AutoCut）", "cut after each label (AutoCut)"},
    {"水平翻转打印（HFlip）", "print mirrored (HFlip)"},
    {"--settings 需要一个 JSON 对象：", "--settings needs a JSON object: "},
    {"打印设置需要 1 到 32767 之间的整数：", "this print setting needs a whole number from 1 to 32767: "},
    {"打印设置需要 true 或 false：", "this print setting needs true or false: "},
    {"未知的打印设置：", "unknown print setting: "},
    {"--copies 需要 1 到 32767 之间的整数", "--copies needs a whole number from 1 to 32767"},
    // print
    {"打印标签：RM6420 走串口，其他打印机类型走同名的系统打印机",
     "print the label: printer type RM6420 over its serial port, any other type on the system printer of that name"},
    {"串口设备（默认：已记住的端口，否则自动查找）", "serial device (default: the remembered port, else discovery)"},
    {"Ctrl+C 或 SIGTERM 像“取消”按钮一样取消任务：打印机走纸，下一个任务从头开始。",
     "Ctrl+C or SIGTERM cancels the job like the cancel button: the printer feeds out and the next job starts clean."},
    // group
    {"为每份、每条记录生成一个标签文件，放进一个标签组文件夹",
     "make one label file per copy and data record in a label group folder"},
    {"打印设置（JSON）；有数据字段时默认每条记录一份", "print settings (JSON); with data fields one file per record by default"},
    {"标签组文件夹已存在时覆盖它", "replace the label group folder when it exists"},
    // check
    {"按打印的样子检查任务的每个标签：条码能否读出、文字是否被截断、数据和图片是否缺失",
     "check every label of the job as it would print: barcodes that do not read back, cut-off text, missing data and "
     "pictures"},
    {"以 JSON 输出发现的问题", "list the findings as JSON"},
    {"退出码：0 没有发现问题，1 发现了问题，2 用法错误，3 无法检查（标签打不开或画不出）；标签文件不会被改变。",
     "exit status: 0 nothing found, 1 something found, 2 usage error, 3 the check could not run (the label cannot be "
     "opened or drawn); the label file is never changed."},
    {"JSON 中的 label、copy、record 从 0 开始（-1 表示所有），与 --record 相同。",
     "in the JSON, label, copy and record count from 0 (-1: all of them), as --record does."},
    // import
    {"把表格、文本文件、另一个标签或数据库表的数据导入标签的数据记录",
     "import records into the label from a spreadsheet, a text file, another label or a database table"},
    {"名称", "NAME"},
    {"工作表（.xlsx/.ods）或数据表（SQLite）的名称（默认第一个）",
     "the sheet (.xlsx/.ods) or table (SQLite) to read (default: the first)"},
    {"替换标签原有的数据记录和列", "replace the label's records and columns"},
    {"第一行是列名", "the first row holds column names"},
    {"第一行是数据", "the first row is data"},
    {"文件可以是 .csv .tsv .txt（UTF-8、带标记的 UTF-16 或 GB18030）、.xlsx、.ods、.kql 或 SQLite 数据库。",
     "FILE may be .csv .tsv .txt (UTF-8, UTF-16 with its mark or GB18030), .xlsx, .ods, .kql or an SQLite database."},
    {"不给 --header/--no-header 时，看起来像列名的第一行作为列名。导入是一个事务：失败时什么都不改变。",
     "without --header/--no-header a first row that looks like column names is taken as them. An import is one "
     "transaction: a failure changes nothing."},
    {"--header 和 --no-header 不能同时使用", "--header and --no-header exclude each other"},
    {"--sheet 只用于工作簿（.xlsx/.ods）和 SQLite 数据库，这个文件没有工作表：",
     "--sheet is only for workbooks (.xlsx/.ods) and SQLite databases; this file has no sheets: "},
    // barcode
    {"把一个条码画成图片（黑白、每模块 N 像素、10 模块静区、不带文字）",
     "draw one barcode as a picture (black on white, N pixels per module, 10-module quiet zone, no text)"},
    {"输出 PNG", "PNG to write"},
    {"每模块的像素数，1 到 100（默认 3）", "pixels per module, 1 to 100 (default 3)"},
    {"PDF417 的高宽比（默认 1）", "PDF417 row height to module width (default 1)"},
    {"以“-”开头的数据请放在“--”之后。", "put DATA that starts with \"-\" after \"--\"."},
    // parse errors
    {"未知命令：", "unknown command: "},
    {"未知选项：", "unknown option: "},
    {"选项需要一个值：", "option needs a value: "},
    {"参数太多：", "too many arguments: "},
    {"缺少参数：", "missing argument: "},
    {"缺少必需的选项：", "missing required option: "},
    {"记录号必须是从 0 开始的整数", "--record needs a whole number counting from 0"},
    {"缩放必须是 1 到 2000 之间的百分比", "--zoom needs a percentage from 1 to 2000"},
    {"模块像素必须是 1 到 100 之间的整数", "--module needs a whole number of pixels from 1 to 100"},
    {"比例必须是数字", "--ratio needs a number"},
    {"未知的条码类型：", "unknown barcode type: "},
    {"只能编码 U+00FF 以内的字符", "only characters up to U+00FF can be encoded"},
    {"有字符不在该条码的字符集内，或数据太长", "a character is outside this barcode's set, or the data is too long"},
    {"条码类型：CODE128 CODE128A CODE128B CODE128C CODE39 EAN13 EAN8 PDF417 QR",
     "barcode types: CODE128 CODE128A CODE128B CODE128C CODE39 EAN13 EAN8 PDF417 QR"},
    {"不支持的图片格式（可用 .png .jpg .jpeg .bmp）：", "cannot write pictures of this kind (use .png .jpg .jpeg .bmp): "},
    {"文件名不能为空", "the file name is empty"},
    // results and failures
    {"文件不存在：", "file not found: "},
    {"无法写入文件：", "cannot write file: "},
    {"记录号超出范围：", "record number out of range: "},
    {"图片太大，请用较小的 --module", "the picture would be too large; use a smaller --module"},
    {"内存不足，无法生成图片", "out of memory for the picture"},
    {"这些数据无法编码：", "this data cannot be encoded: "},
    {"打印机端口正被另一个打印任务使用：", "the printer port is in use by another print job: "},
    {"（由 %1 占用；设计程序空闲时可在“打印机”菜单中选择“释放打印机端口”）",
     " (held by %1; an idle designer lets it go with Printer > Let Go of the Printer Port)"},
    {"标签 %1/%2，第 %3/%4 份", "label %1 of %2, copy %3 of %4"},
    {"已打印 %1 个标签（%2 条记录 × %3 份），端口 %4",
     "printed %1 {label|labels} (%2 {record|records} × %3 {copy|copies}) on %4"},
    {"打印未完成：已打印 %1 个标签中的 %2 个", "printing stopped: %2 of %1 {label|labels} printed"},
    {"打印日志中的任务号：%1", "print journal job %1"},
    {"用“tessaryn-cli print --resume %1”接着打印其余的标签", "\"tessaryn-cli print --resume %1\" prints the rest of the labels"},
    {"已打印任务 %1 的 %2 个标签，端口 %3", "printed %2 {label|labels} of job %1 on %3"},
    {"最近的打印任务已经完成，没有需要接着打印的任务", "the last print job finished: there is nothing to resume"},
    {"打印日志中没有这个任务：", "the print journal has no job "},
    {"任务号应为正整数：", "a job number is a whole number above 0: "},
    {"--records 应为该任务的记录号（从 1 开始），例如 3-7,9：",
     "--records takes record numbers of the job (from 1), for example 3-7,9: "},
    {"记录 %1 的第 %2 份已发送，但打印机没有确认是否已打印：",
     "record %1, copy %2 was sent but the printer never confirmed it printed: "},
    {"请看一下标签，再用 --include-unconfirmed 重打它或用 --skip-unconfirmed 跳过它",
     "look at the tape, then add --include-unconfirmed to print it again or --skip-unconfirmed to leave it out"},
    {"任务 %1 的标签都已打印，没有需要接着打印的标签", "every label of job %1 was printed: there is nothing to resume"},
    {"--resume 和 --reprint 只能选一个", "--resume and --reprint cannot go together"},
    {"无法打开打印日志：", "cannot open the print journal: "},
    {"不是打印日志文件：", "not a print journal: "},
    {"打印日志中还没有打印任务", "the print journal has no print jobs yet"},
    {"最后一个标签可能还在打印机里：加上 --yes 把它送出并切下",
     "the last label may still be inside the printer: add --yes to feed it out and cut it off"},
    {"最后一个标签已送出打印机", "the last label was fed out of the printer"},
    {"该任务打印的标签没有保存为文件，不能再次打印其中的标签",
     "the label this job printed was not saved as a file, so its labels cannot be printed again"},
    {"每个串口任务都记入打印日志（tessaryn-cli journal 列出）；停下的任务用 --resume 从第一个未确认的标签接着打印，标签文件必须没有改动。",
     "every serial job goes into the print journal (tessaryn-cli journal lists it); --resume prints a stopped job on from its first label the printer did not confirm, if the label file has not changed."},
    {"接着打印停下的任务（给出任务号，默认最近的任务）：标签和设置取自打印日志",
     "print a stopped job on (its number, or the last job): label and settings come from the print journal"},
    {"接着打印时重打已发送但未确认的那个标签", "when resuming, print the label sent but not confirmed again"},
    {"接着打印时跳过已发送但未确认的那个标签", "when resuming, leave out the label sent but not confirmed"},
    {"重打日志中某个任务的标签", "print labels of a journaled job again"},
    {"不打印：以 JSON 显示任务的标签数、用带长度和用时（与打印设置页相同）",
     "print nothing: show the job's labels, tape length and time as JSON (as the print settings page does)"},
    {"无法计算本次打印的用量", "cannot work out what this job uses"},
    {"重打的记录号，从 1 开始，例如 3-7,9（默认全部）", "records to print again, from 1, for example 3-7,9 (default: all)"},
    {"使用这个打印日志文件（默认：用户状态文件夹中的日志）", "use this print journal file (default: the one in the user's state folder)"},
    {"任务", "JOB"},
    {"列表", "LIST"},
    {"打印日志：最近的串口打印任务，或一个任务的每个标签及打印机是否确认",
     "the print journal: the last serial print jobs, or every label of one job and whether the printer confirmed it"},
    {"输出 JSON", "write JSON"},
    {"列出最近多少个任务（默认 20）", "how many of the last jobs to list (default 20)"},
    {"停下的任务用“tessaryn-cli print --resume 任务”接着打印；“print --reprint 任务 --records 3-7”重打其中的记录。",
     "\"tessaryn-cli print --resume JOB\" prints a stopped job on; \"print --reprint JOB --records 3-7\" prints its records again."},
    {"完成", "finished"},
    {"已取消", "cancelled"},
    {"缺纸或盒带有问题", "tape out or cassette problem"},
    {"打印机断开", "printer lost"},
    {"打印机故障", "printer fault"},
    {"未结束", "did not finish"},
    {"已确认", "confirmed"},
    {"未打印", "not printed"},
    {"已发送，未确认", "sent, not confirmed"},
    {"%1/%2 已确认", "%1 of %2 confirmed"},
    {"（接续任务 %1）", "(follows job %1)"},
    {"（%1 个标签文件）", "(%1 label {file|files})"},
    {"任务 %1 打印的是一组标签文件：请在窗口的打印日志中接着打印或重打",
     "Job %1 printed a batch of label files: resume or reprint it from the print journal in the window"},
    {"记录 %1 第 %2 份", "record %1 copy %2"},
    {"窗口", "window"},
    {"命令行", "command line"},
    {"打印队列", "print queue"},
    {"已在系统打印机 %1 上打印 %2 个标签（任务 %3）", "printed %2 {label|labels} on the system printer %1 (job %3)"},
    {"在这个系统打印队列上打印，不管标签的打印机类型", "print on this system printer queue, whatever the label's printer type"},
    {"队列", "QUEUE"},
    {"--printer 和 --port 只能选一个", "--printer and --port cannot go together"},
    {"已发送全部 %1 个标签，但打印机报告了上面的问题",
     "every label was sent (%1 in all), but the printer reported the problem above"},
    {"打印机暂停了任务，命令行无法继续，任务已取消", "the printer paused the job; the command line cannot resume it, so it was cancelled"},
    {"收到中断信号，正在取消打印…", "interrupted: cancelling the print job…"},
    {"标签组文件夹已存在（用 --force 覆盖）：", "the label group folder exists (use --force to replace it): "},
    {"已生成标签文件：", "label files written: "},
    {"正在生成 %1/%2", "writing %1 of %2"},
    {"文件夹：", "folder: "},
    {"共 %1 KB，每个文件约 %2 KB：每个文件都是完整的标签文件（源文件 %3 KB），"
     "写好了自己那条记录的值，不带源文件的数据行，带着配置和预览图，所以能单独打开和打印。",
     "%1 KB in all, about %2 KB per file: each file is a whole label file (the source is %3 KB) with its own "
     "record's values written in, without the source's data rows, and with its configuration and preview picture, "
     "so it opens and prints on its own."},
    {"无法运行系统打印程序：", "cannot run the system printing program: "},
    {"%1（标签有 %2 条记录，记录号从 0 到 %3）", "%1 (the label has %2 {record|records}, numbered 0 to %3)"},
    // object kinds
    {"文字", "text"},
    {"线条", "line"},
    {"装饰框", "box"},
    {"圆角矩形", "rounded rectangle"},
    {"椭圆形", "ellipse"},
    {"多边形", "polygon"},
    {"条形码", "barcode"},
    {"图像", "picture"},
    {"符号", "symbol"},
    {"内建图像", "built-in picture"},
    {"表格", "table"},
    {"未知类型", "unknown kind"},
    // info --summary, values --text
    {"标签：", "label: "},
    {"尺寸：%1 × %2 毫米（%3 × %4 点，%5 点/毫米）", "size: %1 × %2 mm (%3 × %4 dots, %5 dots per mm)"},
    {"打印机：", "printer: "},
    {"数据记录：", "data records: "},
    {"对象：", "objects: "},
    {"列", "column"},
    {"（不打印）", "(not printed)"},
    // messages of the shared code the command line shows most
    {"不是标签文件", "not a label file"},
    {"不是合法的文件", "not a valid file"},
    {"指定的文件不存在", "the file does not exist"},
    {"无法写入文件 ", "cannot write file "},
    {"打印设置格式错误，无法开始打印", "the print settings are not valid JSON; printing not started"},
    {"打印份数必须大于0", "the number of copies must be greater than 0"},
    {"无法连接标签打印机。请检查是否正确连接了标签打印机，并且处于开机状态。\n如果多次出现本提示，请将数据线拔下，再重新插上。",
     "cannot connect to the label printer. Check that it is connected and switched on.\nIf this keeps happening, "
     "unplug the cable and plug it in again."},
    {"无法打开串口，请检查是否连接了标签打印机", "cannot open the serial port; check that the label printer is connected"},
    {"无法获取盒带规格，请检查盒带是否安装正确。", "cannot read the cassette; check that it is fitted correctly."},
    {"成功连接打印机，但打印机未安装带盒", "connected to the printer, but no cassette is fitted"},
    {"成功连接打印机，带盒非法，请重装安装带盒", "connected to the printer, but the cassette is not valid; fit it again"},
    {"盒带长度不够，请换盒带", "not enough tape left in the cassette; change it"},
    {"切纸异常。", "the cut failed."},
    {"自动切纸异常", "the automatic cut failed"},
    {"打印异常，请检测打印机是否正常连接", "printing failed; check the printer's connection"},
    {"打印过程中异常：每100列返回打印进度超时", "printing failed: the printer stopped reporting progress"},
    {"打印过程中异常按下切刀，打印终止", "the cutter was pressed while printing; printing stopped"},
    {"打印任务被删除，打印终止。", "the print job was cancelled."},
    {"走纸异常：标签打印机可能休眠了，请开机。", "feeding failed: the label printer may be asleep; switch it on."},
    {"请在当前打印任务结束后再开始新的打印", "wait for the current print job to end before starting another"},
    {"标签打印机可能已断开！", "the label printer may have been disconnected!"},
    {"正在准备打印...", "preparing to print..."},
    {"标签绘制失败，打印终止。", "a label could not be drawn; printing stopped."},
    {"指定的打印机无响应", "the printer does not respond"},
    {"无法在此目录中生成标签组：", "cannot make the label group in this folder: "},
    {"生成设置格式错误，无法生成标签组", "the group settings are not valid JSON; no label group was made"},
    {"本功能的目的是将标签中的每个流水号或每个数据都生成单独的一张标签，所以仅当当前标签中含有序列或有数据绑定时，"
     "才能生成一组标签",
     "a label group has one label for each serial number or data record, so only a label with serial numbers or "
     "data fields can make one"},
    {"请先保存当前新建的标签", "save the new label first"},
    {"图片文件不存在：", "picture file not found: "},
    {"图片不存在，请重新选择图片", "the picture does not exist; choose it again"},
    {"无法读取图片：", "cannot read the picture: "},
    {"无法读取文件 ", "cannot read file "},
    {"尚未连接到数据库文件", "no database file is open"},
    {"指定的列不存在 ", "no such column "},
    {"行号超界 ", "no such row "},
    {"数据源定义格式错误", "the data source definition is not valid"},
    {"新建标签文件配置异常", "the new label's configuration is not valid"},
    {"没有数据", "no data"},
    {"读取数据失败：", "reading the data failed: "},
    {"正在生成", "writing"},
    {"正在走纸", "feeding"},
};

// Builds the lookup hash from kRows once, on the first call, as a function-local static that the
// language initialises once even when several threads call at the same time; every later call
// returns that same hash.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> rows = [] {
        QHash<QString, QString> map;
        // QHash::insert replaces an existing key, so if two rows shared their Chinese text, the
        // later row's English would be used.
        for (const Row& row : kRows)
            map.insert(QString::fromUtf8(row.chinese), QString::fromUtf8(row.english));
        return map;
    }();
    return rows;
}

} // namespace

// Every translating function asks this on each call instead of keeping the answer here, so each
// text follows what CurrentLanguage() reports at that moment.
bool cliIsChinese()
{
    return CurrentLanguage() == QStringLiteral("Chinese");
}

// Converts from UTF-8 so Chinese literals in the callers' source compare equal to the keys built
// from kRows.
QString cliText(const char* chinese)
{
    return cliText(QString::fromUtf8(chinese));
}

// Exact lookup only. A text with a detail appended, such as "未知选项：--foo", finds no row here, so
// callers translate the prefix alone and append the detail, as the parser does.
QString cliText(const QString& chinese)
{
    // In Chinese the caller's text is already the one to show.
    if (cliIsChinese())
        return chinese;
    // An unknown text falls back to itself, so a missing row leaves the Chinese on screen rather
    // than an empty string.
    return table().value(chinese, chinese);
}

// Translates first and fills placeholders afterwards, so the English may place them in another
// order. Example: "打印未完成：已打印 %1 个标签中的 %2 个" with {"5", "2"} becomes "printing stopped: 2 of 5
// labels printed".
QString cliText(const char* chinese, const QStringList& args)
{
    QString text = cliText(chinese);
    // Matches % with one digit, optionally followed by a space and {one|many}; capture 3 is the
    // singular word and capture 4 the plural. Since only one digit is read, at most nine arguments
    // can be placed.
    static const QRegularExpression number(QStringLiteral("%(\\d)( \\{([^|}]*)\\|([^}]*)\\})?"));
    QString out;
    qsizetype done = 0;
    // Walks the matches left to right and copies the text between them, so anything that is not a
    // placeholder, including a % without a digit, is kept as written.
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Placeholders count from 1, so %1 is args[0] and %0 gives -1.
        const qsizetype index = match.captured(1).toInt() - 1;
        // A placeholder with no argument is left in place: done does not move past it, so a later
        // mid() copies it literally, plural braces included.
        if (index < 0 || index >= args.size())
            continue;
        // Copies the plain text between the previous match's end and this placeholder.
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += args[index];
        // The choice compares the argument's text with "1". {"1"} gives "1 label", while {"3"} and
        // {"0"} give "3 labels" and "0 labels". The Chinese texts in the table carry no braces, so
        // Chinese output gets no extra word.
        if (match.hasCaptured(2))
            out += QLatin1Char(' ') + (args[index] == QLatin1String("1") ? match.captured(3) : match.captured(4));
        // Moves past the whole match, braces included, so the choice syntax never reaches the
        // output.
        done = match.capturedEnd();
    }
    // Appends the tail after the last placeholder; with no matches, this is the whole translated
    // text.
    out += QStringView(text).mid(done);
    return out;
}

// For finished messages from shared code, such as a preflight report's error or a data-loading
// error, which may end with a file name, column or other detail after a known prefix.
QString cliShownText(const QString& text)
{
    if (cliIsChinese())
        return text;
    // A whole-text row is tried first, so a known message is never split at a shorter prefix that
    // it happens to start with.
    const auto whole = table().constFind(text);
    if (whole != table().constEnd())
        return *whole;
    // "prefix: detail" texts: the longest known prefix wins.
    QString best;
    // A linear scan over all rows, reached only by texts that missed the exact lookup.
    for (auto it = table().constBegin(); it != table().constEnd(); ++it) {
        const QString& key = it.key();
        // A row counts as a prefix when it ends in the full-width colon "：" or in a space, and the
        // space test also covers rows ending in ": ".
        const bool isPrefix = key.endsWith(QStringLiteral("：")) || key.endsWith(QLatin1Char(' '))
                              || key.endsWith(QStringLiteral(": "));
        // Keeps the longest prefix row that starts the text. Two different keys of the same length
        // cannot both start it, so the hash's unspecified iteration order never changes the
        // result.
        if (isPrefix && key.size() > best.size() && text.startsWith(key))
            best = key;
    }
    // When no prefix row fits, the text stays in Chinese as given.
    if (best.isEmpty())
        return text;
    // Example: "无法读取图片：a.png" becomes "cannot read the picture: " followed by "a.png". best.size()
    // and mid() both count UTF-16 units, so the detail is cut off exactly after the prefix.
    return table().value(best) + text.mid(best.size());
}

} // namespace tessaryn
