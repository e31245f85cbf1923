#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

CliCommand sampleCommand()
{
    return {QStringLiteral("render"),
            "summary",
            {"标签"},
            {{QStringLiteral("out"), "文件", "", true},
             {QStringLiteral("zoom"), "百分比", ""},
             {QStringLiteral("design"), nullptr, ""}},
            {},
            [](const CliArguments&) { return 0; }};
}

} // namespace

TEST(CliParser, WordsOptionsAndTheirErrors)
{
    using O = CliParser::Outcome;
    struct Row {
        int line;
        QStringList words;
        O outcome;
        QString label; // the positional word, for runs
        QString out;
        bool design;
    };
    const Row rows[] = {
        {__LINE__, {"a.kql", "--out", "x.png"}, O::Run, "a.kql", "x.png", false},
        {__LINE__, {"--out=x.png", "a.kql", "--design"}, O::Run, "a.kql", "x.png", true},
        {__LINE__, {"--out", "-x.png", "a.kql"}, O::Run, "a.kql", "-x.png", false}, // a value may start with "-"
        {__LINE__, {"--out", "1.png", "--out", "2.png", "a.kql"}, O::Run, "a.kql", "2.png", false},
        {__LINE__, {"--out", "x.png", "--", "--odd.kql"}, O::Run, "--odd.kql", "x.png", false},
        {__LINE__, {"a.kql", "--out", "x.png", "--yes"}, O::Run, "a.kql", "x.png", false},
        {__LINE__, {"a.kql", "--help"}, O::Help, {}, {}, false},
        {__LINE__, {"-h"}, O::Help, {}, {}, false},
        {__LINE__, {"a.kql", "--out"}, O::UsageError, {}, {}, false},          // value missing
        {__LINE__, {"a.kql"}, O::UsageError, {}, {}, false},                   // required option missing
        {__LINE__, {"--out", "x.png"}, O::UsageError, {}, {}, false},          // label missing
        {__LINE__, {"a.kql", "b.kql", "--out", "x"}, O::UsageError, {}, {}, false}, // one word too many
        {__LINE__, {"a.kql", "--out", "x", "--colour", "red"}, O::UsageError, {}, {}, false},
        {__LINE__, {"a.kql", "--out", "x", "--design=yes"}, O::UsageError, {}, {}, false},
        {__LINE__, {"a.kql", "--out", "x", "-z"}, O::UsageError, {}, {}, false},
    };
    const CliCommand command = sampleCommand();
    for (const Row& row : rows) {
        const CliParser::Result result = CliParser::parse(command, row.words);
        EXPECT_EQ(result.outcome, row.outcome) << row.line;
        if (row.outcome == O::UsageError) {
            EXPECT_FALSE(result.why.isEmpty()) << row.line;
        }
        if (row.outcome != O::Run)
            continue;
        EXPECT_EQ(result.arguments.positional, QStringList{row.label}) << row.line;
        EXPECT_EQ(result.arguments.value(QStringLiteral("out")), row.out) << row.line;
        EXPECT_EQ(result.arguments.isSet(QStringLiteral("design")), row.design) << row.line;
    }
}

TEST(CliText, SharedMessagesComeOutInTheUsersLanguage)
{
    SetCachedLanguage(QStringLiteral("English"));
    EXPECT_EQ(cliShownText(QStringLiteral("不是标签文件")), QStringLiteral("not a label file"));
    EXPECT_EQ(cliShownText(QStringLiteral("无法写入文件：/x/电缆.bin")), QStringLiteral("cannot write file: /x/电缆.bin"));
    EXPECT_EQ(cliShownText(QStringLiteral("无法写入文件 /x/a.kql")), QStringLiteral("cannot write file /x/a.kql"));
    EXPECT_EQ(cliText("标签 %1/%2，第 %3/%4 份").arg(3).arg(20).arg(1).arg(2),
              QStringLiteral("label 3 of 20, copy 1 of 2"));
    // Text without a row is shown as it stands rather than lost.
    EXPECT_EQ(cliShownText(QStringLiteral("电缆 W-01")), QStringLiteral("电缆 W-01"));
    // The usage of every option reads in English.
    const QString usage = CliParser::usage(sampleCommand());
    EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: tessaryn-cli render LABEL --out FILE [OPTIONS]")))
        << usage.toStdString();

    SetCachedLanguage(QStringLiteral("Chinese"));
    EXPECT_EQ(cliShownText(QStringLiteral("不是标签文件")), QStringLiteral("不是标签文件"));
    EXPECT_TRUE(CliParser::usage(sampleCommand()).startsWith(QStringLiteral("用法：tessaryn-cli render 标签 --out 文件")));
    SetCachedLanguage(QString());
}
