#pragma once

#include "print/PrintLabelSettings.h"

#include <mutex>
#include <optional>

#include <QByteArray>
#include <QString>
#include <functional>

namespace tessaryn {

class PrinterConnection;
class PrintJobState;
class PrintLabelSource;

struct CassetteInfo {
    int length = 0; // remaining tape in dots
    // mm; 0 unknown or no answer, -1 invalid cassette, -2 no cassette,
    // 9999 for a system printer
    int width = 0;
};

// The conversation with the serial label printer: identify, cassette,
// cut and feed. Callers hold the connection's print lock around each
// exchange.
class PrinterProtocol {
public:
    static constexpr int kSystemPrinterWidth = 9999;
    // The widest cassette the printer reports (the last width code).
    static constexpr int kWidestCassetteMm = 24;

    PrinterProtocol(PrinterConnection& connection, PrintJobState& state, PrintLabelSource& source);

    QString identify();
    CassetteInfo queryCassette(bool force);
    // Opens the link and asks for the cassette; a closed link or a missing,
    // unknown or invalid cassette shows its message and gives nothing.
    std::optional<CassetteInfo> readyCassette();
    // The exchange of readyCassette alone: what is wrong goes to `problem`
    // for the caller to show once it has let go of the print lock (a
    // message runs an event loop, and nothing may wait on a lock held
    // across it).
    std::optional<CassetteInfo> askReadyCassette(QString* problem);
    // Before every block and from ContinuePrint: true when printing may go
    // on; stores the tape length and clears the pause.
    bool checkCassetteDuringPrinting();
    // checkCassetteDuringPrinting after its exchange (askReadyCassette):
    // shows the problem or asks about another width, then decides.
    bool acceptCassetteDuringPrinting(const std::optional<CassetteInfo>& ready, const QString& problem);
    // Asks whether to print on a cassette of another width; true for Yes.
    bool confirmCassetteWidth(int cassetteWidth);
    // The label of the job being started or printed: the cassette checks
    // compare with it, not with the label the window shows by then.
    void setJobLabel(const PrintLabelSettings& label);
    bool cut();
    // Feeds the tape out ("{ZZ|}"); true when the printer answered.
    bool feed();
    // Writes raw bytes (the blank feed) and waits for any answer.
    bool sendBytesAndWait(const QByteArray& bytes);

    static int widthFromCode(int code);
    // Bytes 8-11 of a "{DS;" reply, most significant first.
    static int tapeLength(const QByteArray& reply);

    // Asks the main window to show the print progress.
    std::function<void()> showProgress;

private:
    bool waitForAnyReply(const QByteArray& bytes);
    PrintLabelSettings jobLabel() const;

    PrinterConnection& m_connection;
    PrintJobState& m_state;
    PrintLabelSource& m_source;
    mutable std::mutex m_jobLabelMutex;
    std::optional<PrintLabelSettings> m_jobLabel; // guarded by m_jobLabelMutex
};

// The texts the printing code shows.
namespace printmsg {
inline const char* const kCannotConnect =
    "无法连接标签打印机。请检查是否正确连接了标签打印机，并且处于开机状态。\n如果多次出现本提示，请将数据线拔下，再重新插上。";
inline const char* const kPortNotOpen = "无法打开串口，请检查是否连接了标签打印机";
inline const char* const kCassetteUnknown = "无法获取盒带规格，请检查盒带是否安装正确。";
inline const char* const kNoCassette = "成功连接打印机，但打印机未安装带盒";
inline const char* const kInvalidCassette = "成功连接打印机，带盒非法，请重装安装带盒";
inline const char* const kTapeTooShort = "盒带长度不够，请换盒带";
inline const char* const kCutFailed = "切纸异常。";
inline const char* const kAutoCutFailed = "自动切纸异常";
inline const char* const kWriteFailed = "打印异常，请检测打印机是否正常连接";
inline const char* const kProgressTimeout = "打印过程中异常：每100列返回打印进度超时";
inline const char* const kCutterPressed = "打印过程中异常按下切刀，打印终止";
inline const char* const kCancelled = "打印任务被删除，打印终止。";
inline const char* const kFeedNoReply = "走纸异常：标签打印机可能休眠了，请开机。";
inline const char* const kBusy = "请在当前打印任务结束后再执行本操作";
inline const char* const kBusyStart = "请在当前打印任务结束后再开始新的打印";
inline const char* const kSerialOnly = "仅当连接标签打印机时才能执行本功能";
inline const char* const kLabelChanged = "标签在该任务打印之后已经更改，不能接着打印。请重新打印整个任务。";
inline const char* const kCutCommandFailed = "剪切发生异常";
inline const char* const kDisconnected = "标签打印机可能已断开！";
inline const char* const kPreparing = "正在准备打印...";
inline const char* const kRenderFailed = "标签绘制失败，打印终止。";
inline const char* const kPrinterNoResponse = "指定的打印机无响应";
} // namespace printmsg

} // namespace tessaryn
