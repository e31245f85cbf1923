/*
 * Checks CliParser against small commands, word list by word list: the outcome each gives, the
 * positional label and option values on a run, and a reason on each usage error. Further tables
 * check that --settings and the print switches are validated and merged into one JSON value, and
 * that --settings accepts the texts PrintJobSettings::parseStrict accepts and no others. The last
 * tests check that cliText and cliShownText follow the cached language, with English counts of 1
 * taking the singular.
 */
#include "cli/CliParser.h"
#include "cli/CliText.h"
#include "document/PrintJobSettings.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

using namespace tessaryn;

namespace {

CliCommand sampleCommand()
{
    // The fields as the tests use them: command name, summary, positional names, options and a
    // handler returning 0. The fourth option field marks --out as required, since leaving it out
    // is a usage error, and --design, with no value name, is a switch that refuses --design=yes.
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
    // When --out repeats, the last value wins; after "--" a word starting with dashes is the
    // label; --yes is accepted though the command does not declare it, and --help or -h gives Help
    // even beside a label.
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
        // Every usage error must carry a reason, not just the outcome.
        if (row.outcome == O::UsageError) {
            EXPECT_FALSE(result.why.isEmpty()) << row.line;
        }
        // Help and usage errors carry no arguments worth checking.
        if (row.outcome != O::Run)
            continue;
        EXPECT_EQ(result.arguments.positional, QStringList{row.label}) << row.line;
        EXPECT_EQ(result.arguments.value(QStringLiteral("out")), row.out) << row.line;
        EXPECT_EQ(result.arguments.isSet(QStringLiteral("design")), row.design) << row.line;
    }
}

TEST(CliParser, PrintSettingsAreCheckedAndTheSwitchesMergedIn)
{
    const CliCommand command{QStringLiteral("raster"), "", {"标签"},
                             {{QStringLiteral("settings"), "JSON", ""}}, {}, [](const CliArguments&) { return 0; }};
    struct Row {
        int line;
        QStringList words;
        QString settings; // what the command gets; empty for a usage error
        QString why;      // part of the reason given
    };
    // A run's settings value is compact JSON with keys sorted, upper case first: AutoCut and HFlip
    // before copycount. --copies overrides the JSON's copycount, 2 becoming 5, while --auto-cut
    // and --mirror set AutoCut and HFlip. Unknown names, wrong types, fractions, 0, 32768 and text
    // that is not a JSON object are refused, the reason naming the key or the option.
    const Row rows[] = {
        {__LINE__, {}, {}, {}}, // nothing given: the command's default
        {__LINE__, {"--settings", R"({"copycount":2,"AutoCut":true})"}, R"({"AutoCut":true,"copycount":2})", {}},
        {__LINE__, {"--copies", "3", "--auto-cut", "--mirror"}, R"({"AutoCut":true,"HFlip":true,"copycount":3})", {}},
        {__LINE__, {"--settings", R"({"copycount":2,"onlySelectedData":false})", "--copies", "5"},
         R"({"copycount":5,"onlySelectedData":false})", {}},
        {__LINE__, {"--settings", R"({"copies":2})"}, {}, "copies"},
        {__LINE__, {"--settings", R"({"AutoCut":"true"})"}, {}, "AutoCut"},
        {__LINE__, {"--settings", R"({"HFlip":1})"}, {}, "HFlip"},
        {__LINE__, {"--settings", R"({"copycount":2.7})"}, {}, "copycount"},
        {__LINE__, {"--settings", R"({"copycount":"2"})"}, {}, "copycount"},
        {__LINE__, {"--settings", R"({"copycount":0})"}, {}, "copycount"},
        {__LINE__, {"--settings", R"({"copycount":32768})"}, {}, "copycount"},
        {__LINE__, {"--settings", ""}, {}, "--settings"},
        {__LINE__, {"--settings", "[1]"}, {}, "--settings"},
        {__LINE__, {"--settings", "{copycount:1}"}, {}, "--settings"},
        {__LINE__, {"--copies", "two"}, {}, "--copies"},
        {__LINE__, {"--copies", "0"}, {}, "--copies"},
    };
    // The reasons are matched in English, so the language is fixed for the loop and cleared after
    // it.
    SetCachedLanguage(QStringLiteral("English"));
    for (const Row& row : rows) {
        // Every row runs with a.kql as the label, so only the settings words vary.
        const CliParser::Result result = CliParser::parse(command, QStringList{"a.kql"} + row.words);
        if (!row.why.isEmpty()) {
            EXPECT_EQ(result.outcome, CliParser::Outcome::UsageError) << row.line;
            EXPECT_TRUE(result.why.contains(row.why)) << row.line << " " << result.why.toStdString();
            continue;
        }
        ASSERT_EQ(result.outcome, CliParser::Outcome::Run) << row.line << " " << result.why.toStdString();
        EXPECT_EQ(result.arguments.value(QStringLiteral("settings")), row.settings) << row.line;
    }
    SetCachedLanguage(QString());
}

// --settings is read by the same parser scripts and print jobs use: what
// one accepts the other does, and the job reads back what was given.
TEST(CliParser, SettingsAreReadAsThePrintJobReadsThem)
{
    const CliCommand command{QStringLiteral("raster"), "", {"标签"},
                             {{QStringLiteral("settings"), "JSON", ""}}, {}, [](const CliArguments&) { return 0; }};
    struct Row {
        int line;
        const char* text;
        bool accepted;
    };
    // 32767 is accepted where 32768 is refused in the table above; the case of a key matters,
    // Copies being unknown.
    const Row rows[] = {
        {__LINE__, R"({"copycount":2,"AutoCut":true})", true},
        {__LINE__, R"({"HFlip":true,"PrintDesignMode":false,"onlySelectedData":true})", true},
        {__LINE__, R"({})", true},
        {__LINE__, R"({"copycount":32767})", true},
        {__LINE__, R"({"copycount":"2"})", false},
        {__LINE__, R"({"copycount":1.5})", false},
        {__LINE__, R"({"AutoCut":1})", false},
        {__LINE__, R"({"Copies":2})", false},
        {__LINE__, R"([{"copycount":2}])", false},
        {__LINE__, R"({"copycount":2)", false},
        {__LINE__, " ", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const QString text = QString::fromUtf8(row.text);
        PrintJobSettings::Refusal refusal;
        // parseStrict is the reference: the CLI must accept the same texts, and when it refuses,
        // its reason contains the refusal's detail.
        const std::optional<PrintJobSettings> direct = PrintJobSettings::parseStrict(text, &refusal);
        const CliParser::Result result =
            CliParser::parse(command, {QStringLiteral("a.kql"), QStringLiteral("--settings"), text});
        EXPECT_EQ(direct.has_value(), row.accepted);
        EXPECT_EQ(result.outcome == CliParser::Outcome::Run, row.accepted) << result.why.toStdString();
        if (!direct || result.outcome != CliParser::Outcome::Run) {
            EXPECT_TRUE(result.why.contains(refusal.detail)) << result.why.toStdString();
            continue;
        }
        // The accepted value is read back with parse, the print job's own reader, and every field
        // must match the direct reading, keysGiven included.
        const std::optional<PrintJobSettings> job = PrintJobSettings::parse(result.arguments.value(QStringLiteral("settings")));
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->copyCount, direct->copyCount);
        EXPECT_EQ(job->autoCut, direct->autoCut);
        EXPECT_EQ(job->hflip, direct->hflip);
        EXPECT_EQ(job->printDesignMode, direct->printDesignMode);
        EXPECT_EQ(job->onlySelectedData, direct->onlySelectedData);
        EXPECT_EQ(job->keysGiven, direct->keysGiven);
    }
}

TEST(CliText, EnglishCountsTakeTheirSingular)
{
    SetCachedLanguage(QStringLiteral("English"));
    const char* printed = "已打印 %1 个标签（%2 条记录 × %3 份），端口 %4";
    // A count of 1 takes the singular noun, so label, record and copy stay singular; the
    // placeholders are filled in order.
    EXPECT_EQ(cliText(printed, {"1", "1", "1", "/dev/x"}), QStringLiteral("printed 1 label (1 record × 1 copy) on /dev/x"));
    // An argument that is itself "%1" stays as written: it is not substituted again.
    EXPECT_EQ(cliText(printed, {"6", "2", "3", "%1"}), QStringLiteral("printed 6 labels (2 records × 3 copies) on %1"));
    SetCachedLanguage(QStringLiteral("Chinese"));
    EXPECT_EQ(cliText(printed, {"1", "1", "1", "/dev/x"}), QStringLiteral("已打印 1 个标签（1 条记录 × 1 份），端口 /dev/x"));
    SetCachedLanguage(QString());
}

TEST(CliText, SharedMessagesComeOutInTheUsersLanguage)
{
    SetCachedLanguage(QStringLiteral("English"));
    EXPECT_EQ(cliShownText(QStringLiteral("不是标签文件")), QStringLiteral("not a label file"));
    // A message followed by a path, after a full-width colon or a space, is translated up to the
    // path and the path kept.
    EXPECT_EQ(cliShownText(QStringLiteral("无法写入文件：/x/电缆.bin")), QStringLiteral("cannot write file: /x/电缆.bin"));
    EXPECT_EQ(cliShownText(QStringLiteral("无法写入文件 /x/a.kql")), QStringLiteral("cannot write file /x/a.kql"));
    // With no arguments cliText returns the translated template, its %1 to %4 left for arg to
    // fill.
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
