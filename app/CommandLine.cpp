// The command line: the options, the event folder, and the texts of --help and --version.
#include "app/CommandLine.h"

#include "assets/EventFolder.h"
#include "assets/Fingerprint.h"
#include "assets/ResultsRecord.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef VANTOR_VERSION
// A build that defines no version reports itself as "vantor 0".
#define VANTOR_VERSION "0"
#endif

// Reads from left to right and stops at the first error, --help or --version, so "--help --bogus"
// shows the help while "--bogus --help" is an error. The other options combine in any order, but
// --check and --verify both set the action, and the later one wins.
CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // Returns the line so that a call site can end the parsing with "return fail(...)". The
    // options gathered before the error stay in it, so callers must look at the action first.
    auto fail = [&line](const CString& error) {
        line.action = CommandLine::Error;
        line.error = error;
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const CString arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Help;
            return line;
        } else if (arg == "--version") {
            line.action = CommandLine::Version;
            return line;
        } else if (arg == "--check") {
            line.action = CommandLine::Check;
        } else if (arg == "--no-cache") {
            line.noCache = true;
        } else if (arg == "--resume") {
            // Set even when no record follows; resumeFile then stays empty. In "--resume party",
            // an existing folder party is left for the next turn of the loop, which takes it as
            // the event folder, while a name that is no folder, even a missing one, is taken as
            // the record.
            line.options.resume = true;
            // A record may follow; a folder there is the event folder.
            if (i + 1 < argc && argv[i + 1][0] != '-' && !IsFolder(argv[i + 1]))
                line.options.resumeFile = argv[++i];
        } else if (arg == "--verify") {
            line.action = CommandLine::Verify;
            // A record, or the event folder.
            if (i + 1 < argc && argv[i + 1][0] != '-' && !IsFolder(argv[i + 1]))
                line.verifyRecord = argv[++i];
        } else if (arg == "--room") {
            // Checked before the index moves, so a missing number is caught without reading past
            // the arguments.
            if (i + 1 >= argc || !IsRoomNumber(argv[i + 1]))
                return fail(Tr("--room takes the number a guest called out: six digits or more"));
            line.options.roomNumber = argv[++i];
        } else if (arg == "--screen") {
            // A missing value becomes an empty string, so the test below refuses both alike.
            const CString n = i + 1 < argc ? argv[i + 1] : "";
            // Two digits at most keep std::atoi in range and the result within 1 to 99. "0" and
            // "00" fail the last test, "+3" and "3x" the digit test, and "07" passes as 7.
            if (n.empty() || n.size() > 2
                || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })
                || std::atoi(n.c_str()) < 1)
                return fail(
                    Tr("--screen takes the display's number, 1 for the first (vantor --check lists them)"));
            line.options.screen = std::atoi(argv[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and goes on as the name of an event folder.
            return fail(Tr("unknown option {0} (vantor --help lists the options)", { arg }));
        } else if (line.eventArgument.empty()) {
            // An empty argument leaves this empty, so it counts as no folder given and a later
            // argument can still fill it.
            line.eventArgument = arg;
        } else {
            return fail(Tr("one event folder at a time: {0} and {1}", { line.eventArgument, arg }));
        }
    }
    return line;
}

// Called after ParseCommandLine, whose arguments it reads. The event folder is settled before the
// skins' folder, because the choice of skins depends on it.
bool ResolveFolders(
    CommandLine& line, const CString& exeDir, const CString& currentDir, const CString& installedSkinsDir)
{
    // Only a folder that was named is refused here; with none named, ChooseEventDir picks one.
    if (!line.eventArgument.empty() && !IsFolder(line.eventArgument)) {
        line.action = CommandLine::Error;
        line.error = Tr("no event folder {0}", { line.eventArgument });
        return false;
    }
    // A record to verify in an event's results/ is that event's, wherever the verifier stands.
    if (line.eventArgument.empty() && !line.verifyRecord.empty()) {
        // The folder part with its slash: "results/a.csv" gives "results/". For a bare "a.csv" the
        // search returns npos, npos + 1 wraps to 0, and the empty result is read as the current
        // folder below.
        const CString at = line.verifyRecord.substr(0, line.verifyRecord.find_last_of("/\\") + 1);
        // Made absolute so that a bare file name given from inside results/ still shows the name
        // of its folder.
        const CString folder = RealPath(at.empty() ? CString(".") : at);
        const size_t cut = folder.find_last_of("/\\");
        // "/party/results" is cut at its last slash: the rest is "results", so the event folder
        // becomes "/party/". A record kept anywhere else leaves the argument empty and the usual
        // search applies.
        if (cut != CString::npos && folder.substr(cut + 1) == "results")
            line.eventArgument = folder.substr(0, cut + 1);
    }
    line.options.eventDir = ChooseEventDir(line.eventArgument, exeDir, currentDir);
    line.options.skinsDir = ChooseSkinsDir(line.options.eventDir, exeDir, installedSkinsDir);
    // Only a record of this program is continued: --resume setting.txt appends nothing to it.
    const CString& record = line.options.resumeFile;
    // A record that does not exist passes here and stays in resumeFile; only an existing file is
    // tested for being a record.
    if (!record.empty() && PathExists(record)) {
        // The text returned is the reason for refusing, and an empty one means the file is
        // accepted.
        if (const CString why = NotARecord(record); !why.empty()) {
            line.action = CommandLine::Error;
            line.error
                = Tr("{0} is no results record of this program ({1}): nothing resumed", { record, why });
            return false;
        }
    }
    return true;
}

namespace {

// The names are appended as they are, so `dir` must end in a slash. Either of the two is enough to
// count as an event.
bool HoldsEvent(const CString& dir) { return IsFolder(dir + "imgs") || PathExists(dir + "setting.txt"); }

// Gives the folder as it was written, or an empty string when there is nothing to read. Whether it
// still exists is left to AskForEventFolder.
CString RememberedEvent(const CString& configDir)
{
    std::string text;
    if (configDir.empty() || !ReadRegularFile(configDir + "vantor/last-event", 4096, text))
        return {};
    // Only the first line counts. Without a line break, find returns npos and substr takes the
    // whole text.
    CString folder = text.substr(0, text.find('\n'));
    while (!folder.empty() && folder.back() == '\r')
        folder.pop_back();
    return folder;
}

// Failures are passed over in silence: the run does not depend on this file, which only decides
// where the next chooser opens.
void RememberEvent(const CString& configDir, const CString& folder)
{
    if (configDir.empty() || !MakeFolders(configDir + "vantor"))
        return;
    // Written beside it and renamed over it, so that whatever stood in its place (a pipe, say) is
    // replaced rather than written through.
    const CString path = configDir + "vantor/last-event", part = path + ".part";
    // Removes a part left behind by an interrupted run, which would otherwise stand in the way of
    // the new file.
    RemoveFile(part);
    COsFile file;
    const bool written = file.CreateNew(part) == COsFile::Opened::Yes && file.Append(folder + "\n");
    // Closed whether or not the writing succeeded, and before the file is renamed or removed.
    file.Close();
    // After a failure the part is removed and the earlier last-event keeps its place, so a
    // half-written path is not left there.
    if (!written || !RenameOver(part, path))
        RemoveFile(part);
}

} // namespace

// Must follow ResolveFolders, whose eventDir decides whether to ask at all and serves as the
// fallback for where the chooser opens.
bool AskForEventFolder(CommandLine& line, const FolderPrompt& prompt, const CString& configDir,
    const CString& exeDir, const CString& installedSkinsDir)
{
    // No question for --check or --verify, for a folder named on the command line, or when the
    // search has already found an event.
    if (line.action != CommandLine::Run || !line.eventArgument.empty() || HoldsEvent(line.options.eventDir))
        return true;
    const CString last = RememberedEvent(configDir);
    // The remembered folder may have been removed or its disk unplugged since, so it is used only
    // while it is there.
    const CString start = !last.empty() && IsFolder(last) ? last : line.options.eventDir;
    const ChosenFolder chosen
        = prompt(Tr("Choose the event folder (the one with imgs and setting.txt)"), start);
    switch (chosen.choice) {
    case FolderChoice::Chosen:
        // The slash is added because HoldsEvent and other users of eventDir append names directly
        // to it.
        line.options.eventDir = WithSlash(chosen.folder);
        // Chosen again, since ResolveFolders picked the skins for the folder that has just been
        // replaced.
        line.options.skinsDir = ChooseSkinsDir(line.options.eventDir, exeDir, installedSkinsDir);
        // Only an event is remembered: the next chooser opens at the event, not at a mistake.
        if (HoldsEvent(line.options.eventDir))
            RememberEvent(configDir, chosen.folder);
        else
            Tell(Tr("the folder chosen, {0}, holds no imgs/ or setting.txt: it is not remembered",
                { chosen.folder }));
        // True even when the folder holds no event: the run goes on with what was chosen, after
        // the message.
        return true;
    case FolderChoice::Cancelled:
        line.action = CommandLine::Error;
        line.error
            = Tr("no event folder chosen ({0} holds no imgs/ or setting.txt)", { line.options.eventDir });
        return false;
    case FolderChoice::NoChooser:
        // The folders stay as ResolveFolders set them.
        return true;
    }
    // Reached only by a value outside the three cases above; it is treated like a missing chooser.
    return true;
}

// An empty cacheDir is how the rest of the program learns of --no-cache, so noCache itself need
// not be passed on.
void ResolveCache(CommandLine& line, const CString& cacheDir)
{
    line.options.cacheDir = line.noCache ? CString() : cacheDir;
}

CString VersionText() { return CString("vantor ") + VANTOR_VERSION + "\n"; }

// The {0} is a placeholder for the thumbnail cache's folder, to be filled in before the text is
// printed. Nothing ties the text to ParseCommandLine, so an option added or changed there has to
// be described here by hand.
const char* const UsageText = TrMark(R"(Usage: vantor [OPTION]... [EVENT_DIR]
A full-screen prize draw: a scrolling strip of the participants' photos, stopped with the space bar,
the winner enlarged among fireworks, and a prize board filling up.

The event folder is EVENT_DIR when given; otherwise the program's own folder when it holds imgs/ or
setting.txt (a copied event folder), else the current directory. When that holds no event either (a
start from the desktop's menu), the desktop's folder chooser asks for it, opened at the last one.

Options:
  --check            rehearse without a window: print the prizes, the participants, the skins and
                     what looks wrong; exit 0 when the event will run, 1 when it cannot
  --resume [RECORD]  continue after an accident: put the winners of the newest record in results/
                     (or of RECORD) back on the board and go on with the next empty slot
  --room NUMBER      the number a guest called out (six digits or more): the draw follows from it
                     and the event's fingerprint alone, so that anyone can check it afterwards
  --screen N         put the draw on display N (1 is the primary; --check lists them), and keep
                     that choice for the event; by default the one kept, else the primary
  --verify [RECORD]  check that the event's records (or RECORD) follow from the event as it is now:
                     every line unedited, every winner the one the draw's rule gives; exit 0 when
                     they do, 1 naming the first line that does not
  --no-cache         decode every photo: neither read nor write the thumbnail cache, which
                     otherwise keeps the thumbnails in {0}
                     so that a second start on the same folder decodes only what changed
  --help             this text
  --version          the program's version

The event folder:
  imgs/          one photo per participant, *.jpg or *.jpeg; the file name is the name shown
  名单.xlsx      the organiser's list, when there is one (or 名单.csv, 名单.txt, roster.xlsx,
                 roster.csv, roster.txt), Excel's first sheet or CSV: a header row naming
                 姓名 (name), and any of 工号 (id), 部门 (group), 照片 (photo), 到场 (present),
                 then one row a person; it decides who takes part, and
                 whoever has no photo takes part with their name
  setting.txt    the prizes and the repeat switch (GBK, UTF-8 or UTF-16)
  skins/         buttons.png back.jpg frame.png textbk.png unkown.png pad.png; without it, the
                 default skins installed with the program
  sounds/        roll, fanfare and music as .ogg, .mp3, .wav or .flac: played while the strip
                 runs, as the winner is revealed, and on the board; without them, the default
                 roll and fanfare
  results/       the results record, one CSV file per run, written by the program

setting.txt, prizes drawn in the order written, each entry name:count; ending with its ";":
  奖项=特等奖:1;一等奖:2;二等奖:3;三等奖:30;
  每次抽取=三等奖:10;
  允许重复中奖=否
  抽奖范围=一等奖:销售部,市场部;
("每次抽取" draws several winners a press for the prizes it names, on strips side by side;
"抽奖范围" lets only the people of those groups (部门 on the list) win a prize, shown on screen;
"允许重复中奖=是" lets a winner win again.)

Keys during the draw:
  Space          start, stop, go on to the next draw; a presenter's remote's "next" (Page
                 Down, Right, N) does the same, and its "back" and "start show" (Page Up, Left,
                 P, F5) nothing
  B or .         black the screen until any key (a remote's "blank screen")
  mouse          the on-screen button does what Space does; a click on a won slot enlarges it
  Delete twice   withdraw the winner of the enlarged slot (not in the room): the slot is drawn
                 again and they stay out of the draw; any other key keeps them
  0-9, Enter     on the board before the first draw: the number a guest calls out, shown large;
                 Enter takes it as the draw's seed (see --room)
  M              mute or unmute the sound
  + -            the volume up or down, on the keypad too (kept for the event)
  L              read the organiser's list again (a saved list is read again by itself); the
                 change is taken on the board, between draws
  Alt+Space, F1  the menu with the About box
  Esc            end the program (the results record is already on the disk); some remotes
                 send it for "start show"

Exit status: 0 after a draw or a check that passed, 1 when the event cannot run (no photos, a skin
missing, no display, no event folder chosen), 2 for a command line that is wrong.
)");
