#pragma once
// The stored settings of lexigrab and the player's overall statistics, as
// kept under the root key "Software\Lexigrab" of the settings store.
//
// LoadSettings runs once at start-up and after every accepted Options dialog;
// SaveSettings runs when the Options dialog is accepted. A value that cannot be
// read keeps its default (or its previous value); store failures are reported
// with the configuration messages and play carries on.
#include "Statistics.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

class PlayerInteraction;
class SettingsStore;

inline const QString kRootKey = QStringLiteral("Software\\Lexigrab");
inline const QString kDefaultName = QStringLiteral("My Words");
inline const QString kDefaultSkill = QStringLiteral("Beginner");
// Address of the lobby server written at first run (the lobby program of this
// suite, on the player's own machine unless the server list says otherwise).
inline const QString kBuiltInLobbyAddress = QStringLiteral("127.0.0.1");

inline const QString kErrorCreating = QStringLiteral("Error Creating Configuration");
inline const QString kErrorOpening = QStringLiteral("Error Opening Configuration");
inline const QString kErrorReading = QStringLiteral("Error Reading Configuration");

// The configuration message `text` for a save that failed, followed, when the
// store can tell, by what was not saved (`notSaved`, a sentence), the file
// and the reason, so the player knows what was lost and where.
QString ConfigurationMessage(const QString& text, const SettingsStore& store, const QString& notSaved);

// Colour numbers of "Name Colour" and "Word Colour".
QColor TeamColour(int number);
// "Background Colour": 0 white, 1 light blue.
QColor BackgroundColour(int number);

// Level number of a computer skill name; `previous` when the name is unknown.
int CpuLevelNumber(const QString& name, int previous);
// The six computer levels, weakest claim delay last, as the Options dialog lists them.
const QStringList& CpuLevelNames();
// The four skills a player may declare.
const QStringList& PlayerSkillNames();

struct LexigrabSettings {
    QString name = kDefaultName;
    QStringList ownNames; // "OwnName0", "OwnName1", ... in order of first use
    bool showTotal = true;
    bool showIndividual = true;
    bool showClock = true;
    bool penaltyTime = true;
    int penaltyTimeSeconds = 5;
    bool penaltyWord = false;
    int turnSpeedMs = 10000;
    int turnMethod = 0;
    QString letterSpacing = QStringLiteral("1.3");
    QString letterSize = QStringLiteral("20");
    int lettersTidy = 0; // 0 Tidy, 1 Dirty, 2 Random
    int backgroundColour = 1;
    int nameColour = 1;
    int wordColour = 0;
    QString cpuLevel = QStringLiteral("Beginner");
    int cpuLevelNumber = 4;
    std::array<QString, 15> fKeys; // index 3..14 hold "F3".."F14"; 0..2 stay empty
    QStringList serverAddresses;   // "ServerIP0", "ServerIP1", ...
    QString skill = kDefaultSkill; // per-player "Skill"
    SideRecord overall;            // per-player overall statistics

    // The letter size and spacing as numbers, held to the ranges the Options
    // dialog offers (1 to 35 pixels, 1.0 to 3.0).
    int letterSizeValue() const;
    double letterSpacingValue() const;
};

// Reads every setting and the player's overall statistics. On a first run
// (no root key yet) writes the first-run values: the lobby address and the
// texts of F3 to F7.
void LoadSettings(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& settings);

// Writes the settings the Options dialog edits and the player's skill, then
// reloads the overall statistics of the (possibly new) name.
void SaveSettings(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& settings);

// Rewrites "OwnName0", "OwnName1", ... from settings.ownNames.
void SaveNameList(SettingsStore& store, PlayerInteraction& ui, const LexigrabSettings& settings);

// The stored skill of a player name, "Beginner" when none is stored.
QString ReadSkill(SettingsStore& store, const QString& name);

// Reloads settings.overall for settings.name ("Error Opening Configuration"
// when that fails).
void ReloadOverall(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& settings);

// The server addresses as stored, read in order until one is missing or empty.
QStringList ReadServerAddresses(SettingsStore& store);
// Replaces "ServerIP0" .. "ServerIP<n-1>". The lobby sends the list unasked
// and the player is not told when it cannot be saved; that is logged.
bool WriteServerAddresses(SettingsStore& store, const QStringList& addresses);
