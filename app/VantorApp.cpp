// The application: one window object run as a modal dialog; the process ends with it.
#include "app/VantorDlg.h"
#include "platform/SdlHost.h"

#include <cstdio>

class CVantorApp {
public:
    int InitInstance()
    {
        CSdlHost host;
        if (!host.IsReady()) {
            std::fprintf(stderr, "vantor: no display: %s\n", SDL_GetError());
            return 1;
        }
        auto dlg = std::make_unique<CVantorDlg>(host);
        host.DoModal(*dlg);
        return 0;
    }
};

int main()
{
    CVantorApp app;
    return app.InitInstance();
}
