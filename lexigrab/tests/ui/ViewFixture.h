#pragma once
// A game view on the offscreen platform with its own settings file, a small
// dictionary and a scripted player. Tests set the table letters themselves
// (under the game lock) and then type and click as a player would.
#include "CLexigrabView.h"
#include "QtSettingsStore.h"
#include "ScriptedInteraction.h"
#include "WelcomeDialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A view on the settings file; the welcome dialog answers `welcomeChoice`.
    void openView();
    // Opens the view and starts a single-player game from the welcome dialog.
    void startGame();
    void setTable(const std::string& letters);
    void setWords(int side, const std::vector<std::string>& words);
    void type(const QString& text);
    QString settingsFile() const { return dir.filePath(QStringLiteral("Lexigrab.conf")); }

    QTemporaryDir dir;
    QString content;
    std::unique_ptr<QtSettingsStore> store;
    ScriptedInteraction ui;
    std::unique_ptr<CLexigrabView> view;
    int welcomeChoice = WelcomeDialog::SinglePlayer;
    int welcomes = 0;
};
