// The application: one window object run as a modal dialog; the process ends with it.
#include "app/CommandLine.h"
#include "app/Rehearsal.h"
#include "app/VantorDlg.h"
#include "app/Verify.h"
#include "assets/EventFolder.h"
#include "assets/KeptChoices.h"
#include "assets/Sounds.h"
#include "assets/ThumbnailStore.h"
#include "os/ExeDir.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"
#include "platform/SdlHost.h"
#include "platform/SdlSound.h"

#include <cstdio>
#include <optional>

#ifndef VANTOR_INSTALLED_SKINS
#define VANTOR_INSTALLED_SKINS "../share/vantor/skins/"
#endif
#ifndef VANTOR_INSTALLED_SOUNDS
#define VANTOR_INSTALLED_SOUNDS "../share/vantor/sounds/"
#endif

class CVantorApp {
public:
    // Returns the exit status when the command line alone decides the run.
    std::optional<int> ParseCommandLine(int argc, char** argv)
    {
        m_line = ::ParseCommandLine(argc, argv);
        const CString current = CurrentFolder();
        const CString exeDir = GetExeDir();
        if (m_line.action != CommandLine::Error
            && ResolveFolders(m_line, exeDir, current, exeDir + VANTOR_INSTALLED_SKINS)
            && !AskForEventFolder(
                m_line, ChooseFolder, UserConfigFolder(), exeDir, exeDir + VANTOR_INSTALLED_SKINS))
            return Exit(1);
        ResolveCache(m_line, CThumbnailStore::DefaultFolder());
        m_line.options.soundsDir = ChooseSoundsDir(exeDir, exeDir + VANTOR_INSTALLED_SOUNDS);
        switch (m_line.action) {
        case CommandLine::Help:
            WriteText(stdout, Tr(UsageText, { CacheFolderForPeople() }));
            return 0;
        case CommandLine::Version:
            WriteText(stdout, VersionText());
            return 0;
        case CommandLine::Error:
            return Exit(2);
        default:
            return std::nullopt;
        }
    }

    int InitInstance()
    {
        if (m_line.action == CommandLine::Verify)
            return RunVerify(m_line.options, m_line.verifyRecord, stdout);
        if (m_line.action == CommandLine::Check) {
            RehearsalScreen screen;
            screen.displays = ListDisplays();
            screen.asked = ScreenAsked();
            screen.chosen = DisplayFor(screen.asked, screen.displays.size());
            if (!screen.displays.empty()) {
                const CRect& bounds = screen.displays[static_cast<size_t>(screen.chosen)].bounds;
                screen.size = { bounds.Width(), bounds.Height() };
                screen.measured = true;
            }
            const CSoundCheck checkSound;
            return RunRehearsal(m_line.options, screen, stdout, std::cref(checkSound));
        }
        if (!FileNamesReadAsUtf8())
            Tell(OldWindowsText);
        CEventLock lock;
        if (!lock.Take(m_line.options.eventDir)) {
            TellInABox(Tr("the event in {0} is already open in another copy of the program",
                { m_line.options.eventDir }));
            return 1;
        }
        CSdlHost host;
        if (!host.IsReady()) {
            Tell(Tr("no display to show the draw on ({0})", { host.Failure() }));
            return 1;
        }
        if (m_line.options.screen > 0 && !WriteScreenChoice(m_line.options.eventDir, m_line.options.screen))
            Tell(Tr("the choice of display cannot be kept in {0}", { m_line.options.eventDir }));
        if (const int asked = ScreenAsked(); asked > 0 && !host.UseDisplay(asked - 1))
            Tell(Tr(
                "there is no display {0}: the draw goes on the primary display", { std::to_string(asked) }));
        CSdlSound sound; // after the host: the mixer closes before SDL does
        auto dlg = std::make_unique<CVantorDlg>(host, m_line.options);
        dlg->SetSoundHost(sound);
        host.DoModal(*dlg);
        // A run that ended before its photos (none found, a skin missing) drew nothing: a menu or
        // a script that started it learns so.
        return dlg->Ran() ? 0 : 1;
    }

private:
    // The display asked for on the command line, else the one kept for the event; 0 for neither.
    int ScreenAsked() const
    {
        return m_line.options.screen > 0 ? m_line.options.screen : ReadScreenChoice(m_line.options.eventDir);
    }

    int Exit(int status) const
    {
        Tell(m_line.error);
        return status;
    }

    CommandLine m_line;
};

// On Windows SDL's own entry calls this one with the arguments in UTF-8.
int main(int argc, char** argv)
{
    UseParentConsole();
    CVantorApp app;
    if (const std::optional<int> status = app.ParseCommandLine(argc, argv))
        return *status;
    return app.InitInstance();
}
