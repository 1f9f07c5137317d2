/*
 * Puts the program together: the store and message boxes first, then the view, its frame and the
 * network play that links to both.
 */
#include "Program.h"

#include "CLexigrabView.h"
#include "CMainFrame.h"
#include "NetworkPlay.h"

#include <QApplication>
#include <QDir>

void LexigrabProgram::describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("lexigrab"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lexigrab"));
    QApplication::setOrganizationName(QStringLiteral("Lexigrab"));
    QApplication::setDesktopFileName(QStringLiteral("lexigrab"));
}

QString LexigrabProgram::contentDir()
{
    // Needs the QApplication to exist. An executable in /opt/game/bin gives
    // /opt/game/share/lexigrab.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/lexigrab")));
}

LexigrabProgram::LexigrabProgram(const QString& content)
    : view_(new CLexigrabView(store_, ui_, content)), frame_(std::make_unique<CMainFrame>(view_))
{
    ui_.setParent(frame_.get());
    network_ = std::make_unique<NetworkPlay>(*view_, store_, ui_, frame_.get());
    view_->setNetwork(network_.get());
}

LexigrabProgram::~LexigrabProgram()
{
    // Runs before the members go; network_ is then destroyed first, ahead of the frame, ui_ and
    // store_.
    view_->setNetwork(nullptr);
}
