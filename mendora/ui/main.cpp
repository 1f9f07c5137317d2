/*
 * Starts the game and enters the event loop, or exits with 1.
 */
#include <QApplication>

#include "QuorvaneApp.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CQuorvaneApp quorvane;
    if (!quorvane.InitInstance())
        return 1;
    return app.exec();
}
