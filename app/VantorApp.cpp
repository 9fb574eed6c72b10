// The application: one window object run as a modal dialog; the process ends with it.
#include "app/VantorDlg.h"
#include "platform/SdlHost.h"

#include <cstdio>
#include <cstring>

class CVantorApp {
public:
    // "--resume" continues the newest record in results/, "--resume FILE" that one.
    bool ParseCommandLine(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--resume") == 0) {
                m_options.resume = true;
                if (i + 1 < argc && argv[i + 1][0] != '-')
                    m_options.resumeFile = argv[++i];
            } else {
                std::fprintf(
                    stderr, "vantor: unknown option %s\nusage: vantor [--resume [RECORD.csv]]\n", argv[i]);
                return false;
            }
        }
        return true;
    }

    int InitInstance()
    {
        CSdlHost host;
        if (!host.IsReady()) {
            std::fprintf(stderr, "vantor: no display: %s\n", SDL_GetError());
            return 1;
        }
        auto dlg = std::make_unique<CVantorDlg>(host, m_options);
        host.DoModal(*dlg);
        return 0;
    }

private:
    RunOptions m_options;
};

int main(int argc, char** argv)
{
    CVantorApp app;
    if (!app.ParseCommandLine(argc, argv))
        return 2;
    return app.InitInstance();
}
