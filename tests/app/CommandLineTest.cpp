// The command line and where an event's files are found.
#include "app/CommandLine.h"
#include "assets/EventFolder.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

CommandLine Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "vantor");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(ParseCommandLine, OptionsAndTheEventFolder)
{
    CTempDir event;
    const struct {
        std::vector<const char*> args;
        CommandLine::Action action;
        CString eventArgument;
        bool resume;
        CString resumeFile;
    } cases[] = {
        { {}, CommandLine::Run, "", false, "" },
        { { "/events/party" }, CommandLine::Run, "/events/party", false, "" },
        { { "--check", "/events/party" }, CommandLine::Check, "/events/party", false, "" },
        { { "--check" }, CommandLine::Check, "", false, "" },
        { { "--resume" }, CommandLine::Run, "", true, "" },
        { { "--resume", "r.csv" }, CommandLine::Run, "", true, "r.csv" },
        { { "--resume", "r.csv", "/events/party" }, CommandLine::Run, "/events/party", true, "r.csv" },
        // A folder after --resume is the event, not a record.
        { { "--resume", event.Path().c_str() }, CommandLine::Run, event.Path(), true, "" },
        { { "--help", "--bogus" }, CommandLine::Help, "", false, "" },
        { { "/events/party", "--version" }, CommandLine::Version, "/events/party", false, "" },
        { { "--bogus" }, CommandLine::Error, "", false, "" },
        { { "-x" }, CommandLine::Error, "", false, "" },
        { { "a", "b" }, CommandLine::Error, "a", false, "" },
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        const CString shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.eventArgument, c.eventArgument) << shown;
        EXPECT_EQ(line.options.resume, c.resume) << shown;
        EXPECT_EQ(line.options.resumeFile, c.resumeFile) << shown;
        EXPECT_EQ(line.action == CommandLine::Error, !line.error.empty()) << shown;
    }
}

TEST(EventFolder, ArgumentThenTheProgramsFolderThenTheCurrentDirectory)
{
    CTempDir withPhotos, withSettings, bare, current;
    withPhotos.MakeDir("imgs");
    withSettings.Write("setting.txt", std::string("奖项=A:1;\n"));
    const struct {
        CString argument, exeDir, expected;
    } cases[] = {
        { "/events/party", withPhotos.Path(), "/events/party/" },
        { "/events/party/", bare.Path(), "/events/party/" },
        { "", withPhotos.Path(), withPhotos.Path() }, // a copied event folder, as always
        { "", withSettings.Path(), withSettings.Path() },
        { "", bare.Path(), current.Path() }, // an installed program
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseEventDir(c.argument, c.exeDir, current.Path()), c.expected) << c.argument << c.exeDir;

    CommandLine missing = Parse({ "/no/such/event" });
    EXPECT_FALSE(ResolveFolders(missing, bare.Path(), current.Path(), ""));
    EXPECT_EQ(missing.action, CommandLine::Error);
    EXPECT_EQ(missing.error, "no event folder /no/such/event");
}

TEST(EventFolder, SkinsFromTheEventThenBesideTheProgramThenInstalled)
{
    CTempDir event, bare, program, installed;
    event.MakeDir("skins");
    program.MakeDir("skins");
    const CString none = "/no/such/skins/";
    const struct {
        CString eventDir, exeDir, installedDir, expected;
    } cases[] = {
        { event.Path(), program.Path(), installed.Path(), event.Path() + "skins/" },
        { bare.Path(), program.Path(), installed.Path(), program.Path() + "skins/" },
        { bare.Path(), bare.Path(), installed.Path(), installed.Path() },
        { bare.Path(), bare.Path(), installed.Path().substr(0, installed.Path().size() - 1), installed.Path() },
        // Nothing anywhere: the event's own, so that the failure names its files.
        { bare.Path(), bare.Path(), none, bare.Path() + "skins/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseSkinsDir(c.eventDir, c.exeDir, c.installedDir), c.expected) << c.eventDir << c.exeDir;
}
