// The command line and where an event's files are found.
#include "app/CommandLine.h"

#include "app/WindowHost.h"
#include "assets/EventFolder.h"
#include "assets/ResultsRecord.h"
#include "tests/support/Fixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Checks how an argument list becomes a CommandLine, and how the event folder, the skins folder
// and the resumed record are then found on disk. Parse feeds ParseCommandLine as a shell would.
// ResolveFolders works on the parsed line and can still turn it into an error, and
// AskForEventFolder comes after it, because it asks only when that search found no event. The file
// tests build their folders in CTempDir objects, whose paths end in a slash, so names are appended
// to them directly.
CommandLine Parse(std::vector<const char*> args)
{
    // Slot 0 of an argv is the program's own name. With it in place, an empty list parses as a
    // plain run with no event argument. The vector is a copy, so the insertion leaves the caller's
    // table row as it was.
    args.insert(args.begin(), "vantor");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

} // namespace

// Each row gives the arguments and the whole expected result. The last rows show what survives a
// refusal or an early exit: "a", "b" is an error for the second folder, yet "a" stays as the event
// argument, and --help wins over the unknown option after it.
TEST(ParseCommandLine, OptionsAndTheEventFolder)
{
    // The row that puts a folder right after --resume needs one that exists on disk. There the
    // folder becomes the event and resumeFile stays empty, while "r.csv" in the same place is
    // taken as the record.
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
        // An empty row has no args[0] to read, so it gets a label of its own.
        const CString shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.eventArgument, c.eventArgument) << shown;
        EXPECT_EQ(line.options.resume, c.resume) << shown;
        EXPECT_EQ(line.options.resumeFile, c.resumeFile) << shown;
        // Compares two truths, so it fails both ways: an error without a message, and a message on
        // a line that was accepted.
        EXPECT_EQ(line.action == CommandLine::Error, !line.error.empty()) << shown;
    }
}

// The number is kept as text, which is why 007007007 comes back with its leading zeros. Five
// digits, a letter among them, a sign or a missing value refuse the whole line.
TEST(CommandLine, TheNumberFromTheRoomIsSixDigitsOrMore)
{
    const struct {
        std::vector<const char*> args;
        std::string room; // empty: the line is refused
    } cases[] = {
        { { "--room", "123456" }, "123456" },
        { { "--room", "007007007", "/events/party" }, "007007007" },
        { { "--room", "12345" }, "" },
        { { "--room", "12345a" }, "" },
        { { "--room", "-123456" }, "" },
        { { "--room" }, "" },
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        // The empty room of a refused row stands for the expected Error here, and below for a
        // roomNumber that must stay empty.
        EXPECT_EQ(line.action, c.room.empty() ? CommandLine::Error : CommandLine::Run) << c.args.back();
        EXPECT_EQ(line.options.roomNumber, c.room) << c.args.back();
    }
}

// Numbers on the command line start at 1, while DisplayFor returns an index from 0: of two
// displays, number 2 is index 1. A value can be refused for being too large (999) as well as for
// being 0, negative or no number, and a refused line leaves screen at 0.
TEST(CommandLine, TheScreenIsADisplaysNumberCountedFromOne)
{
    const struct {
        std::vector<const char*> args;
        int screen; // 0: the line is refused
    } cases[] = {
        { { "--screen", "2" }, 2 },
        { { "--screen", "1", "/events/party" }, 1 },
        { { "--screen", "0" }, 0 },
        { { "--screen", "x" }, 0 },
        { { "--screen", "-1" }, 0 },
        { { "--screen", "999" }, 0 },
        { { "--screen" }, 0 },
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.screen == 0 ? CommandLine::Error : CommandLine::Run) << c.args.back();
        EXPECT_EQ(line.options.screen, c.screen) << c.args.back();
    }
    // A display asked for that is not there is the primary.
    EXPECT_EQ(DisplayFor(2, 2), 1);
    // Number 3 of two displays falls back to index 0, the primary, instead of failing.
    EXPECT_EQ(DisplayFor(3, 2), 0);
    EXPECT_EQ(DisplayFor(0, 2), 0);
}

TEST(EventFolder, ArgumentThenTheProgramsFolderThenTheCurrentDirectory)
{
    // Either an imgs folder or a setting.txt is enough to mark a folder as an event. Both bare and
    // current have neither, so current is chosen as the last resort and not for what it holds.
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

    // ChooseEventDir only picks a path and accepts one that does not exist. It is ResolveFolders
    // that looks on disk, returns false and rewrites the line's action and error.
    CommandLine missing = Parse({ "/no/such/event" });
    EXPECT_FALSE(ResolveFolders(missing, bare.Path(), current.Path(), ""));
    EXPECT_EQ(missing.action, CommandLine::Error);
    EXPECT_EQ(missing.error, "no event folder /no/such/event");
}

TEST(EventFolder, ResumesOnlyARecordOfThisProgram)
{
    CTempDir event;
    event.MakeDir("imgs");
    event.Write("setting.txt", std::string("奖项=A:1;\n"));
    event.Write("notes.txt", std::string("a line\nanother\n"));
    // The header alone already counts as a record, and so does the headerless result row in the
    // next file.
    event.Write("copy.csv", RecordHeader());
    event.Write("saved.csv", std::string("t,A,1,王小明,王小明.jpg\r\n"));
    const struct {
        const char* file;
        bool accepted;
    } cases[] = {
        { "setting.txt", false }, { "notes.txt", false }, { "copy.csv", true }, { "saved.csv", true },
        { "missing.csv", true }, // a new record, as always
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Named variables keep both strings alive while Parse reads the pointers taken from them.
        const CString file = event.Path() + c.file, folder = event.Path();
        CommandLine line = Parse({ "--resume", file.c_str(), folder.c_str() });
        EXPECT_EQ(ResolveFolders(line, event.Path(), event.Path(), ""), c.accepted);
        EXPECT_EQ(line.action == CommandLine::Error, !c.accepted) << line.error;
        EXPECT_EQ(line.error.find("is no results record of this program") != CString::npos, !c.accepted)
            << line.error;
    }
    // The settings file was offered as a record above and must come out byte for byte the same, so
    // a refusal may not write to the file first. Binary mode keeps line endings from being
    // translated on reading.
    std::ifstream settings(event.Path() + "setting.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "奖项=A:1;\n");
}

TEST(EventFolder, SkinsFromTheEventThenBesideTheProgramThenInstalled)
{
    // The installed folder is itself the skins folder, so it gets no "skins/" inside it, unlike
    // the event's and the program's. One row passes it with its last slash cut off and expects the
    // slash back.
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
        { bare.Path(), bare.Path(), installed.Path().substr(0, installed.Path().size() - 1),
            installed.Path() },
        // Nothing anywhere: the event's own, so that the failure names its files.
        { bare.Path(), bare.Path(), none, bare.Path() + "skins/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseSkinsDir(c.eventDir, c.exeDir, c.installedDir), c.expected) << c.eventDir << c.exeDir;
}

// The steps build on each other: config carries the remembered folder from one run to the next,
// and home must hold no event until the end. Reordering them changes where the chooser is expected
// to open.
TEST(AskForEventFolder, AskedOnlyWhenNoEventIsNamedOrFoundAndTheChoiceIsRemembered)
{
    CTempDir home, event, config;
    event.MakeDir("imgs");
    const CString skins = "/usr/share/vantor/skins/";
    struct Asked {
        int times = 0;
        CString start;
    };
    // One start of the program: parse, resolve, then ask with a chooser that gives a fixed answer.
    // It returns whether the run goes on, with the resolved line and the record of the asking left
    // in the caller's variables.
    const auto run
        = [&](std::vector<const char*> args, FolderChoice answer, Asked& asked, CommandLine& line) {
              line = Parse(std::move(args));
              ResolveFolders(line, "/opt/vantor/", home.Path(), skins);
              return AskForEventFolder(
                  line,
                  [&](const CString&, const CString& start) {
                      ++asked.times;
                      asked.start = start;
                      return ChosenFolder { answer,
                          answer == FolderChoice::Chosen ? event.Path() + "." : CString() };
                  },
                  config.Path(), "/opt/vantor/", skins);
          };
    CommandLine line;
    // Started from the menu in a folder without an event: the chooser opens there, the answer is
    // the event, and the next run's chooser opens at it.
    Asked first;
    EXPECT_TRUE(run({}, FolderChoice::Chosen, first, line));
    EXPECT_EQ(first.times, 1);
    EXPECT_EQ(first.start, home.Path());
    // The answer ends in "/." and the event folder gets a slash after it, but what is remembered
    // is the answer as given, as the second run's start shows.
    EXPECT_EQ(line.options.eventDir, event.Path() + "./");
    Asked second;
    EXPECT_TRUE(run({}, FolderChoice::Chosen, second, line));
    EXPECT_EQ(second.start, event.Path() + ".");

    // A folder that is no event is drawn from (its message names it) but never remembered; a file
    // in the remembered folder's place that is no file (a pipe) is read as none.
    CTempDir stray;
    {
        // Not done through run, whose chooser can only answer with the event folder.
        CommandLine strayLine = Parse({});
        ResolveFolders(strayLine, "/opt/vantor/", home.Path(), skins);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(AskForEventFolder(
            strayLine,
            [&](const CString&, const CString&) {
                return ChosenFolder { FolderChoice::Chosen, stray.Path() };
            },
            config.Path(), "/opt/vantor/", skins));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("it is not remembered"), std::string::npos);
        // The chooser still opens at the earlier event, so the stray folder did not replace it.
        Asked third;
        EXPECT_TRUE(run({}, FolderChoice::Chosen, third, line));
        EXPECT_EQ(third.start, event.Path() + ".");
    }
#ifndef _WIN32
    // mkfifo fails when the path exists, so the remembered file has to go first. Opening a pipe
    // for reading waits for a writer, so a plain read here would hang the test.
    RemoveFile(config.Path() + "vantor/last-event");
    ASSERT_EQ(mkfifo((config.Path() + "vantor/last-event").c_str(), 0600), 0);
    Asked fifo;
    EXPECT_TRUE(run({}, FolderChoice::Chosen, fifo, line));
    EXPECT_EQ(fifo.start, home.Path());
#endif

    // The chooser closed: nothing runs, and the reason names where the program looked.
    Asked cancelled;
    EXPECT_FALSE(run({}, FolderChoice::Cancelled, cancelled, line));
    EXPECT_EQ(line.action, CommandLine::Error);
    EXPECT_NE(line.error.find(home.Path()), CString::npos);

    // No chooser on this desktop: the run goes on in the folder it found.
    Asked none;
    EXPECT_TRUE(run({}, FolderChoice::NoChooser, none, line));
    EXPECT_EQ(line.options.eventDir, home.Path());

    // Never asked: an event named, a rehearsal, or an event where the program looks.
    for (const auto& args :
        { std::vector<const char*> { event.Path().c_str() }, std::vector<const char*> { "--check" } }) {
        Asked never;
        // The chooser would answer Cancelled, which fails a run, so going on also shows that it
        // was not consulted.
        EXPECT_TRUE(run(args, FolderChoice::Cancelled, never, line));
        EXPECT_EQ(never.times, 0);
    }
    // With imgs in it, home is now an event, and the same empty command line that asked before no
    // longer does.
    home.MakeDir("imgs");
    Asked here;
    EXPECT_TRUE(run({}, FolderChoice::Cancelled, here, line));
    EXPECT_EQ(here.times, 0);
}

#ifndef _WIN32 // the desktop's dialog tool, as Linux runs it
TEST(ChooseFolder, TheDialogToolGetsTheStartFolderAsOneArgumentAndItsAnswerIsTheFolder)
{
    // A stand-in for zenity on PATH: it writes down its arguments and answers with a folder, or
    // exits 1 as zenity does when the dialog is closed.
    CTempDir tools, start;
    // The arguments are written before the cancel file is looked for, and each run overwrites the
    // last, so args ends up holding those of the cancelled run.
    tools.Write("zenity",
        std::string(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
            "[ -f \"$(dirname \"$0\")/cancel\" ] && exit 1\necho '/events/年会 2026/'\n"));
    chmod((tools.Path() + "zenity").c_str(), 0755);
    // If a shell ever parsed this name, it would split at the space and the semicolon and run
    // touch, leaving a file called pwned.
    start.MakeDir("a b; $(touch pwned)");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const CString oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* oldDisplay = std::getenv("DISPLAY");
    const CString display = oldDisplay ? oldDisplay : "";
    setenv("PATH", (tools.Path() + ":" + oldPath).c_str(), 1);
    setenv("DISPLAY", ":99", 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    const ChosenFolder chosen = ChooseFolder("选择", start.Path() + "a b; $(touch pwned)");
    tools.Write("cancel", std::string());
    const ChosenFolder closed = ChooseFolder("选择", start.Path());
    setenv("PATH", oldPath.c_str(), 1);
    // A null oldDisplay means the variable was not set, which differs from set but empty, so it is
    // removed again.
    oldDisplay ? setenv("DISPLAY", display.c_str(), 1) : unsetenv("DISPLAY");

    EXPECT_EQ(chosen.choice, FolderChoice::Chosen);
    // The tool answered with a slash at the end, and the folder comes back without it.
    EXPECT_EQ(chosen.folder, "/events/年会 2026");
    EXPECT_EQ(closed.choice, FolderChoice::Cancelled);
    std::ifstream args(tools.Path() + "args");
    std::string all((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("--directory\n"), std::string::npos);
    EXPECT_NE(all.find("--filename=" + start.Path() + "\n"), std::string::npos); // the second run's
    EXPECT_FALSE(PathExists(start.Path() + "pwned"));
    // touch was given a bare name, so its file would land in the working directory.
    EXPECT_FALSE(PathExists("pwned"));
}
#endif
