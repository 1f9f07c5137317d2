// Before the window layer's tests start their application: the game's surface
// format and a name of their own for anything they save.
#include <QCoreApplication>

#include <dlfcn.h>

#include "CubrixApp.h"

void StudioTestSetUp()
{
    // Mesa unloads its driver when the last context goes; leaks it leaves
    // behind would then show as "<unknown module>" and could not be matched by
    // the sanitizer's suppressions. Keep the software driver loaded for the run.
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            break;
    }
    cubrix_ui::setDefaultSurfaceFormat();
    QCoreApplication::setApplicationName(QStringLiteral("cubrix-tests"));
}
