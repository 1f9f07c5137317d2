// lexigrab: a real-time word game against the computer or over the network.
#include "CMainFrame.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LexigrabProgram::describeApplication();
    LexigrabProgram program;
    // Over the whole work area, whatever the window manager adds around it.
    program.frame().showMaximized();
    return app.exec();
}
