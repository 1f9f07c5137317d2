// Before the window tests' application starts.
#include <QByteArray>
#include <QtGlobal>

void StudioTestSetUp()
{
    // The icons and sounds are staged beside the programs of this build.
    if (qEnvironmentVariableIsEmpty("STUDIO_STAGE"))
        qputenv("STUDIO_STAGE", STUDIO_STAGE_DIR);
}
