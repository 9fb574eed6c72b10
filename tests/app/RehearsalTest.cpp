// The rehearsal over event folders with the mistakes organisers make.
#include "app/Rehearsal.h"

#include "assets/Fingerprint.h"
#include "assets/Settings.h"
#include "assets/Sounds.h"
#include "tests/support/Fixtures.h"

#include <cstdio>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What one rehearsal gave back: the number RunRehearsal returned and the whole report as one
// string. In the cases below the status is 0 when the draw can run, even with warnings, and 1 when
// it cannot.
struct Outcome {
    int status;
    std::string text;
};

// Runs the rehearsal in this process over the event's folder. RunRehearsal writes to a FILE*, so
// the report goes to a real file and is read back whole for the tests to search.
Outcome RehearseOn(const CTestEvent& event, const RehearsalScreen& screen, const CString& soundsDir = "",
    const SoundChecker& checkSound = {})
{
    RunOptions options;
    options.eventDir = event.Dir().Path();
    // The skins come from the event's own folder, which lets a case delete one and see it
    // reported.
    options.skinsDir = options.eventDir + "skins/";
    options.soundsDir = soundsDir;
    // The report gets a folder of its own, apart from the event's, so it is never among the files
    // being rehearsed.
    const CTempDir dir;
    const CString report = dir.Path() + "report.txt";
    // Binary mode keeps each "\n" a single byte on Windows too; several expected texts contain
    // one.
    std::FILE* out = std::fopen(report.c_str(), "wb");
    const int status = RunRehearsal(options, screen, out, checkSound);
    // Closing flushes what is still buffered; reading before this could miss the end of the
    // report.
    std::fclose(out);
    std::vector<uint8_t> text;
    ReadFileBytes(report, text);
    return { status, std::string(text.begin(), text.end()) };
}

// The default size matters to the expectations: how many strips fit, and which slots and names are
// too small, are reported for this screen. A different default would change numbers such as "7
// strips fit".
Outcome Rehearse(const CTestEvent& event, CSize screen = { 1920, 1080 }, const CString& soundsDir = "",
    const SoundChecker& checkSound = {})
{
    return RehearseOn(event, { screen, true }, soundsDir, checkSound);
}

} // namespace

// The sounds come from two folders: the event's sounds/ supplies fanfare and music, and roll,
// absent there, falls back to the defaults folder. The files hold only a few bytes because the
// checker passed in decides the verdict, so no real audio is needed.
TEST(Rehearsal, ListsTheSoundsAndNamesAFileThatDoesNotPlayOrIsSilent)
{
    CTestEvent event;
    event.WriteSettings("奖项=A:1;\n");
    event.AddPhoto("a.jpg", SolidJpeg(40, 30, RGB(200, 0, 0)));
    event.Dir().MakeDir("sounds");
    event.Dir().Write("sounds/fanfare.mp3", "not an mp3");
    event.Dir().Write("sounds/music.ogg", "OggS");
    event.Dir().Write("sounds/cheer.wav", "RIFF");
    // Asserted, because without this setting the "volume: 50%" line below would be missing for a
    // reason unrelated to the report.
    ASSERT_TRUE(WriteSoundSetting(event.Dir().Path(), { 50, false }));
    const CTempDir defaults;
    defaults.Write("roll.wav", "RIFF");
    const Outcome outcome
        = Rehearse(event, { 1920, 1080 }, defaults.Path(), [](const CString& path, SoundRole) {
              if (path.find("fanfare") != CString::npos)
                  return SoundVerdict { "not an MP3 stream" };
              return SoundVerdict { {}, path.find("music") != CString::npos };
          });
    EXPECT_EQ(outcome.status, 0); // the draw runs, without that sound
    // The roll line is looked for in two pieces because the temporary folder's path stands between
    // them. cheer.wav matches none of the draw's sounds and must be named as unused, not passed
    // over.
    for (const char* said : { "Sounds:\n", "roll while the strip runs: ", "roll.wav (the default)",
             "fanfare for the winner: sounds/fanfare.mp3\n", "music on the board: sounds/music.ogg\n",
             "volume: 50%",
             "sounds/fanfare.mp3 does not play (not an MP3 stream): the draw goes on without it",
             "sounds/music.ogg decodes as silence: nothing will be heard",
             "sounds/cheer.wav: not a sound the draw plays" })
        EXPECT_NE(outcome.text.find(said), std::string::npos) << said << "\n" << outcome.text;
}

// A table of event folders, each wrong in its own way or not at all. Each case builds its folder
// with `make`, and the report is then searched for texts that must and must not appear. To cover
// another mistake, add a row; the loop at the end needs no change.
TEST(Rehearsal, ReportsWhatTheDrawUsesAndWhatLooksWrong)
{
    // One small decodable picture serves all the cases: participants are told apart by file name,
    // so identical bytes still make different people.
    const auto photo = SolidJpeg(40, 30, RGB(200, 0, 0));
    const struct {
        const char* what;
        // A std::function, so that lambdas with and without captures fit in the same table.
        std::function<void(const CTestEvent&)> make;
        int status;
        std::vector<const char*> said; // each appears in the report
        // These guard against a warning spilling over to entries that are in order, which `said`
        // alone would not notice.
        std::vector<const char*> unsaid; // none does
    } cases[] = {
        { "a clean event",
            [&](const CTestEvent& e) {
                // The extension of 王五.JPG is in capitals and still counts: without it there would
                // be 2 participants, not 3.
                e.WriteSettings("奖项=特等奖:1;一等奖:2;\n允许重复中奖=否\n");
                for (const char* name : { "张三.jpg", "李四.jpg", "王五.JPG" })
                    e.AddPhoto(name, photo);
            },
            0,
            { "1. 特等奖: 1 winner", "2. 一等奖: 2 winners", "Repeated wins: not allowed",
                "3 participants take part", "The event will run.\n" },
            { "Warnings", "skipped" } },
        { "no photos", [](const CTestEvent& e) { e.WriteSettings("奖项=A:1;\n"); }, 1,
            { "0 participants take part", "no folder imgs/", "The event cannot run" }, {} },
        { "photos that do not take part",
            [&](const CTestEvent& e) {
                // Seven pictures, one participant: cut.jpg ends after 40 bytes, phone.heic and
                // scan.png are the 2 in another format, and team/ holds 2 more. scan.png has the
                // same bytes as good.jpg, so it is its name that rules it out.
                e.WriteSettings("奖项=A:1;\n");
                e.AddPhoto("good.jpg", photo);
                e.AddPhoto("cut.jpg", std::vector<uint8_t>(photo.begin(), photo.begin() + 40));
                e.AddPhoto("phone.heic", photo);
                e.AddPhoto("scan.png", photo);
                e.Dir().MakeDir("imgs/team");
                e.AddPhoto("team/x.jpg", photo);
                e.AddPhoto("team/y.jpg", photo);
            },
            0,
            { "skipped: imgs/cut.jpg", "not read: imgs/phone.heic", "not read: imgs/scan.png",
                "not read: imgs/team/: 2 photos in it, which do not take part", "1 participant takes part",
                "1 photo does not decode", "2 pictures in imgs/ in another format",
                "sub-folders of imgs/ hold 2 photos: those people do not take part",
                "The event will run, with the warnings above." },
            {} },
        { "mistakes in setting.txt",
            [&](const CTestEvent& e) {
                // A:0 counts as 1 and B:2 as 2, while C:3 lacks its closing semicolon and is
                // dropped: 1 + 2 = 3 winners. The full-width sign keeps the second line from being
                // read, so repeated wins stay off and 3 winners for 1 participant is worth a
                // warning.
                e.WriteSettings("奖项=A:0;B:2;C:3\n允许重复中奖＝是\n");
                e.AddPhoto("a.jpg", photo);
            },
            0,
            { "setting.txt: \"A:0\": the count is read as 1", "\"C:3\" is not read",
                "(its \"＝\" is full-width)", "3 winners to draw but only 1 participant" },
            {} },
        { "repeated wins allowed",
            [&](const CTestEvent& e) {
                // Five winners from one participant would be too many, but here the same person
                // may win again, so the shortage warning must stay away.
                e.WriteSettings("奖项=A:5;\n允许重复中奖=是\n");
                e.AddPhoto("a.jpg", photo);
            },
            0, { "Repeated wins: allowed" }, { "winners to draw" } },
        { "no setting.txt", [&](const CTestEvent& e) { e.AddPhoto("a.jpg", photo); }, 0,
            { "Prizes: none (no setting.txt): the draw runs without a prize board",
                "no setting.txt in the event folder",
                "The event will run without a prize board, with the warnings above." },
            {} },
        { "a skin missing",
            [&](const CTestEvent& e) {
                // The only case where a file of the program's own look is taken away. It stops the
                // run, and the report gives both the system's reason and the message quoted from
                // the draw.
                e.AddPhoto("a.jpg", photo);
                std::remove((e.Dir().Path() + "skins/pad.png").c_str());
            },
            1, { "skins/pad.png: No such file or directory", "\"无法加载皮肤资源\"" }, {} },
#ifndef _WIN32 // pipes and links as Linux has them
        { "entries named as photos that are no files",
            [&](const CTestEvent& e) {
                // a.jpg is the one real photo, so the event still runs. A blocking open of the
                // pipe for reading would wait for a writer, so the case would hang if entries were
                // opened that way before their kind was known.
                e.AddPhoto("a.jpg", photo);
                const CString imgs = e.Dir().Path() + "imgs/";
                mkfifo((imgs + "pipe.jpg").c_str(), 0644);
                symlink((imgs + "gone/x.jpg").c_str(), (imgs + "gone.jpg").c_str());
                symlink((imgs + "loop.jpg").c_str(), (imgs + "loop.jpg").c_str());
                symlink("/dev/null", (imgs + "device.jpg").c_str());
            },
            0,
            { "not read: imgs/pipe.jpg: a named pipe", "not read: imgs/gone.jpg: a link to nothing",
                "not read: imgs/loop.jpg: a link that leads round in a circle",
                "not read: imgs/device.jpg: a link to a device",
                "4 entries of imgs/ named as photos are no photo files" },
            {} },
#endif
        { "more slots than a row holds, a count with letters after it, a name too long for any slot",
            [&](const CTestEvent& e) {
                // Repeated wins are on so that 5000 + 12 winners for two people is not itself a
                // complaint. The name of 150 letters is the one too long; "a" must not be listed
                // with it.
                e.WriteSettings("奖项=大奖:5000;小奖:12x;\n允许重复中奖=是\n");
                e.AddPhoto("a.jpg", photo);
                e.AddPhoto(CString(150, 'n') + ".jpg", photo);
            },
            0,
            { "the prize \"大奖\" has 5000 winners: on this screen its slots are",
                "\"小奖:12x\": the count is read as 12 (only its digits count)",
                "1 participant's name is too long to read", "\"nnnnnnnnnn" },
            { "\"a\"" } },
        { "several winners a press, as many as fit, and a name that is no prize",
            [&](const CTestEvent& e) {
                // The number per press is the smaller of what is asked and what fits: 10 asked
                // against 7 strips gives 7, while 2 asked stays 2.
                e.WriteSettings("奖项=大奖:30;小奖:3;\n每次抽取=大奖:10;小奖:2;无此奖:2;\n");
                e.AddPhoto("a.jpg", photo);
            },
            0,
            { "大奖: 30 winners, 7 per press (10 asked; 7 strips fit on this screen)",
                "小奖: 3 winners, 2 per press", "\"每次抽取\" names \"无此奖\", which is no prize" },
            {} },
        { "copies of the record saved beside it",
            [&](const CTestEvent& e) {
                // All three files hold a valid header, so only the name tells them apart: the one
                // made of a date and time is offered for --resume, and the other two are counted
                // as not the program's.
                e.AddPhoto("a.jpg", photo);
                e.Dir().MakeDir("results");
                for (const char* name : { "2026-12-31_193005.csv", "winners.csv", "中奖名单.csv" })
                    e.Dir().Write(CString("results/") + name, RecordHeader());
            },
            0,
            { "--resume would continue results/2026-12-31_193005.csv", "not read: results/winners.csv",
                "not read: results/中奖名单.csv",
                "2 files in results/ named .csv are not the program's records" },
            { "not read: results/2026" } },
        { "a prize of 500 among small ones: its faces and names too small, the others' readable",
            [&](const CTestEvent& e) {
                // Sizes are judged prize by prize: the 500 slots must not bring the prizes of 1
                // and 3 into the warning.
                e.WriteSettings("奖项=一等奖:1;大奖:500;二等奖:3;\n");
                e.AddPhoto("a.jpg", photo);
            },
            0,
            { "the prize \"大奖\" has 500 winners: on this screen its slots are",
                "the winners' names of the prize \"大奖\" are drawn" },
            { "\"一等奖\" has", "\"二等奖\" has", "prize \"一等奖\" are drawn",
                "prize \"二等奖\" are drawn" } },
        { "two prizes of one name",
            [&](const CTestEvent& e) {
                // The positions count from 1 in the order of setting.txt, so the twins are the 1.
                // and the 3., and the prize between them is not named.
                e.WriteSettings("奖项=一等奖:1;二等奖:2;一等奖:3;\n");
                e.AddPhoto("a.jpg", photo);
            },
            0, { "two prizes are called \"一等奖\" (the 1. and the 3.)" }, { "\"二等奖\" (the" } },
        { "names too long for the board",
            [&](const CTestEvent& e) {
                e.WriteSettings("奖项=一等奖:5;\n允许重复中奖=是\n");
                e.AddPhoto("市场部华东区销售代表张三丰和他的全家福照片二零二六年.jpg", photo);
                e.AddPhoto("李四.jpg", photo);
            },
            0, { "1 participant's name is too long to read", "市场部华东区" }, { "\"李四\"" } },
    };
    for (const auto& c : cases) {
        // A new event for each case, so that no file left by one changes the report of the next.
        CTestEvent event;
        c.make(event);
        const Outcome outcome = Rehearse(event);
        // EXPECT, not ASSERT: a failing case prints its name and whole report, and the remaining
        // cases still run.
        EXPECT_EQ(outcome.status, c.status) << c.what << "\n" << outcome.text;
        for (const char* text : c.said)
            EXPECT_NE(outcome.text.find(text), std::string::npos) << c.what << ": no \"" << text << "\" in\n"
                                                                  << outcome.text;
        for (const char* text : c.unsaid)
            EXPECT_EQ(outcome.text.find(text), std::string::npos) << c.what << ": \"" << text << "\" in\n"
                                                                  << outcome.text;
    }
}

TEST(Rehearsal, PrintsTheFingerprintOfWhoTakesPartAndWhatIsWon)
{
    // On a line of its own, over the participants that decode and the prize table; another photo of
    // the same person changes nothing, another prize count does.
    const auto fingerprintLine = [](const char* settings, uint8_t red) {
        // The files are added in another order than the names in `expected`, so the fingerprint
        // must not depend on the order they were written in. cut.jpg does not decode and is absent
        // from the expected names.
        CTestEvent event;
        event.WriteSettings(settings);
        for (const char* name : { "王五.jpg", "张三.jpg", "李四.jpg" })
            event.AddPhoto(name, SolidJpeg(40, 30, RGB(red, 0, 0)));
        event.AddPhoto("cut.jpg", std::vector<uint8_t>(10, 0xFF));
        const std::string text = Rehearse(event).text;
        // The leading newline makes the match start a line; at + 1 steps over it. With the newline
        // at 10 and the next at 40, the text taken is 29 characters, 11 to 39. No match gives an
        // empty string, which fails both equalities below.
        const size_t at = text.find("\nFingerprint: ");
        return at == std::string::npos ? std::string()
                                       : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    // The expected value is computed with the program's own Fingerprint from the names and the
    // parsed prizes. What is tested is therefore which participants and prizes the report feeds
    // it, not the hash itself.
    DrawState prizes;
    SetPrizeTable(prizes, ParseSettings("奖项=特等奖:1;一等奖:2;\n每次抽取=一等奖:2;\n"));
    const std::string expected
        = "Fingerprint: " + CSha256::Hex(Fingerprint({ "张三", "李四", "王五" }, prizes));
    // The shade of red, 200 or 20, changes the photos' bytes but not who takes part; the last line
    // raises one prize from 2 winners to 3.
    EXPECT_EQ(fingerprintLine("奖项=特等奖:1;一等奖:2;\n每次抽取=一等奖:2;\n", 200), expected);
    EXPECT_EQ(fingerprintLine("奖项=特等奖:1;一等奖:2;\n每次抽取=一等奖:2;\n", 20), expected);
    EXPECT_NE(fingerprintLine("奖项=特等奖:1;一等奖:3;\n每次抽取=一等奖:2;\n", 200), expected);
}

TEST(Rehearsal, NamesWhatIsAmissWithTheOrganisersList)
{
    CTestEvent event;
    event.WriteSettings("奖项=A:1;\n");
    event.AddPhoto("1.jpg", SolidJpeg(40, 30, RGB(200, 0, 0)));
    event.AddPhoto("broken.jpg", std::vector<uint8_t>(100, 0x42));
    event.AddPhoto("nobody.jpg", SolidJpeg(40, 30, RGB(0, 200, 0)));
    event.Dir().Write("名单.csv",
        "姓名,工号,照片,到场\n王芳,1,,\n李娜,2,broken.jpg,\n赵六,3,gone.jpg,\n,4,,\n孙八,5,,否\n");
    Outcome outcome = Rehearse(event);
    // All of these are warnings: a missing or broken photo leaves its person in the draw under
    // their name.
    EXPECT_EQ(outcome.status, 0) << outcome.text;
    for (const char* said : {
             "take part, 1 with a photo and 2 with their name; 1 marked absent",
             "line 4: the photo gone.jpg of 赵六 is not in imgs/; they take part with their name",
             "line 5: no name; the row does not take part",
             "not on the list: imgs/nobody.jpg: does not take part",
             "broken.jpg does not decode (not a JPEG or PNG): 李娜 takes part with their name",
         })
        EXPECT_NE(outcome.text.find(said), std::string::npos) << said << "\n" << outcome.text;

    // Two rows for one person cannot run; neither can two lists.
    event.Dir().Write("名单.csv", "姓名,工号\n王芳,1\n李娜,1\n");
    outcome = Rehearse(event);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.text.find("the ID 1 is line 2's already"), std::string::npos) << outcome.text;
    event.Dir().Write("roster.txt", "王芳\n");
    // 名单.csv is still there beside roster.txt, and the report must say there are two lists
    // whatever each one holds.
    outcome = Rehearse(event);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.text.find("two lists of who takes part"), std::string::npos) << outcome.text;
}

TEST(Rehearsal, ListsTheDisplaysAndSaysWhichTheDrawUses)
{
    CTestEvent event;
    event.WriteSettings("奖项=A:1;\n");
    event.AddPhoto("a.jpg", SolidJpeg(40, 30, RGB(200, 0, 0)));
    // Bounds are left, top, right, bottom on one shared desktop: the second display starts where
    // the first ends, at 1366, and runs to 3286, which makes it 1920 wide.
    const std::vector<DisplayInfo> displays
        = { { "eDP-1", { 0, 0, 1366, 768 } }, { "HDMI-1", { 1366, 0, 1366 + 1920, 1080 } } };
    const struct {
        // The display asked for counts from 1, with 0 for none asked. Only 3 goes beyond the two
        // present: it falls back to the first display and is warned about.
        int asked;
        const char* chosen; // the line marked
        const char* operatorView; // and the other
        bool warned;
    } cases[] = {
        { 0, "display 1: 1366 x 768 at 0,0 (eDP-1): the draw goes here",
            "display 2: 1920 x 1080 at 1366,0 (HDMI-1): the operator's view goes here", false },
        { 2, "display 2: 1920 x 1080 at 1366,0 (HDMI-1): the draw goes here",
            "display 1: 1366 x 768 at 0,0 (eDP-1): the operator's view goes here", false },
        { 3, "display 1: 1366 x 768 at 0,0 (eDP-1): the draw goes here",
            "display 2: 1920 x 1080 at 1366,0 (HDMI-1): the operator's view goes here", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // From here on the display is an index from 0: asking for 2 gives 1, while 0 and 3 both
        // give 0.
        const int chosen = DisplayFor(c.asked, displays.size());
        const CRect& bounds = displays[static_cast<size_t>(chosen)].bounds;
        // The rehearsal gets the chosen display's own size, and the number asked as well as the
        // index chosen: after the fallback, the index alone could not tell 3 from 0.
        const Outcome outcome
            = RehearseOn(event, { { bounds.Width(), bounds.Height() }, true, displays, chosen, c.asked });
        EXPECT_NE(outcome.text.find(c.chosen), std::string::npos) << outcome.text;
        EXPECT_NE(outcome.text.find(c.operatorView), std::string::npos) << outcome.text;
        // First and last occurrence at the same place means a single display is marked for the
        // draw; the check for c.chosen above ensures there is one.
        EXPECT_EQ(outcome.text.find("the draw goes here"), outcome.text.rfind("the draw goes here"));
        EXPECT_EQ(outcome.text.find("there is no display 3") != std::string::npos, c.warned);
    }
}
