/*
 * Checks that settings survive a trip through a store and that bad or missing values fall back to
 * something usable. Most tests work on a real settings file in a temporary directory: they prepare
 * it through QSettings or the store, call LoadSettings or SaveSettings, then compare the fields.
 * Error reports are read from the messages the scripted player collected. A store whose calls all
 * fail covers the error path, and a table of names covers the level lookup on its own.
 */
#include "QtSettingsStore.h"
#include "ScriptedInteraction.h"
#include "Settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The directory belongs to the fixture object, which gtest creates anew for each test, so no
    // test sees a file left by another.
    QString file() const { return dir.filePath(QStringLiteral("Lexigrab.conf")); }
    QTemporaryDir dir;
    ScriptedInteraction ui;
};

// A store that can neither be read nor written.
class BrokenStore : public SettingsStore {
public:
    bool keyExists(const QString&) override { return false; }
    bool createKey(const QString&) override { return false; }
    std::optional<QString> readString(const QString&, const QString&, int) override { return {}; }
    std::optional<std::uint32_t> readNumber(const QString&, const QString&) override { return {}; }
    bool writeString(const QString&, const QString&, const QString&) override { return false; }
    bool writeNumber(const QString&, const QString&, std::uint32_t) override { return false; }
    bool flush() override { return false; }
};

TEST_F(SettingsTest, FirstRunStoresLobbyAndMessageKeysAndKeepsEveryOtherDefault)
{
    QtSettingsStore store(file());
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    EXPECT_TRUE(ui.messages.isEmpty());

    // A second, independent reader of the same file shows what the load itself wrote, not just
    // what ended up in the struct.
    QSettings raw(file(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("Software/Lexigrab"));
    QStringList keys = raw.childKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"F3", "F4", "F5", "F6", "F7", "ServerIP0"}));
    EXPECT_EQ(raw.value("F6").toString(), QStringLiteral("How'd ya like that one?"));

    const LexigrabSettings defaults;
    EXPECT_EQ(s.name, QStringLiteral("My Words"));
    EXPECT_EQ(s.turnSpeedMs, 10000);
    EXPECT_EQ(s.letterSpacing, defaults.letterSpacing);
    EXPECT_EQ(s.cpuLevelNumber, 4);
    EXPECT_EQ(s.skill, QStringLiteral("Beginner"));
    EXPECT_EQ(s.fKeys[3], QStringLiteral("Slow Down the Game Please!"));
    EXPECT_EQ(s.fKeys[7], QStringLiteral("Good game."));
    EXPECT_TRUE(s.fKeys[8].isEmpty());
    EXPECT_EQ(s.serverAddresses, QStringList{kBuiltInLobbyAddress});
    EXPECT_EQ(s.overall, SideRecord{});
}

TEST_F(SettingsTest, SavedSettingsSurviveARestart)
{
    {
        // The inner scope destroys this store before the file is opened again, so the values below
        // come from a new store and a new struct.
        QtSettingsStore store(file());
        LexigrabSettings s;
        LoadSettings(store, ui, s);
        s.name = QStringLiteral("Ada");
        s.skill = QStringLiteral("Expert");
        s.showTotal = false;
        s.turnSpeedMs = 5000;
        s.turnMethod = 2;
        s.letterSize = QStringLiteral("30");
        s.lettersTidy = 2;
        s.cpuLevel = QStringLiteral("Master");
        s.wordColour = 2;
        s.fKeys[12] = QStringLiteral("Bye!");
        SaveSettings(store, ui, s);
    }
    QtSettingsStore store(file());
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(s.name, QStringLiteral("Ada"));
    EXPECT_EQ(s.skill, QStringLiteral("Expert"));
    EXPECT_FALSE(s.showTotal);
    EXPECT_EQ(s.turnSpeedMs, 5000);
    EXPECT_EQ(s.turnMethod, 2);
    EXPECT_EQ(s.letterSizeValue(), 30);
    EXPECT_EQ(s.lettersTidy, 2);
    // The number is derived from the saved level name: "Master" gives 0, while a fresh struct
    // starts at 4.
    EXPECT_EQ(s.cpuLevelNumber, 0);
    EXPECT_EQ(s.wordColour, 2);
    EXPECT_EQ(s.fKeys[12], QStringLiteral("Bye!"));
    // A key text that was not edited must come through the save unchanged beside the edited one.
    EXPECT_EQ(s.fKeys[3], QStringLiteral("Slow Down the Game Please!"));
}

TEST_F(SettingsTest, UnusableStoredValuesKeepTheirDefaults)
{
    {
        QSettings raw(file(), QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("Software/Lexigrab"));
        raw.setValue("F3", "x");
        raw.setValue("Turn Speed", "fast");
        raw.setValue("Turn Method", 7);
        raw.setValue("Name Colour", -1);
        raw.setValue("PenaltyTimeSeconds", 99);
        raw.setValue("Cpu Level", "Grandmaster");
        raw.setValue("Letter Size", "400");
        raw.setValue("Letter Spacing", "wide");
    }
    QtSettingsStore store(file());
    LexigrabSettings s;
    s.cpuLevelNumber = 2; // the level in effect before the load
    LoadSettings(store, ui, s);
    // Numbers that are malformed or out of range are replaced by the default, not clamped: turn
    // method 7 becomes 0 rather than 2, and penalty time 99 becomes 5 rather than 35.
    EXPECT_EQ(s.turnSpeedMs, 10000);
    EXPECT_EQ(s.turnMethod, 0);
    EXPECT_EQ(s.nameColour, 1);
    EXPECT_EQ(s.penaltyTimeSeconds, 5);
    // An unknown level name is kept as text, but the number stays at the 2 set before the load.
    EXPECT_EQ(s.cpuLevel, QStringLiteral("Grandmaster"));
    EXPECT_EQ(s.cpuLevelNumber, 2);
    // Letter size is clamped instead, 400 giving 35, whereas spacing that is not a number falls
    // back to 1.3.
    EXPECT_EQ(s.letterSizeValue(), 35);
    EXPECT_DOUBLE_EQ(s.letterSpacingValue(), 1.3);
}

TEST_F(SettingsTest, ChangingTheNameSwitchesTheOverallStatistics)
{
    QtSettingsStore store(file());
    SideRecord bob{3, 1, 2, QStringLiteral("QUARTZ")};
    ASSERT_TRUE(WriteOverall(store, QStringLiteral("Bob"), bob));
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    // The load ran under the default name, so Bob's record, though already stored, must not show
    // up yet.
    EXPECT_EQ(s.overall, SideRecord{});
    s.name = QStringLiteral("Bob");
    SaveSettings(store, ui, s);
    // Saving under a new name also brings that name's stored record into the struct.
    EXPECT_EQ(s.overall, bob);
}

TEST_F(SettingsTest, NamesWithSeparatorsStayInTheirOwnKey)
{
    QtSettingsStore store(file());
    // The name holds both kinds of separator. Were they taken as path steps, the record would land
    // in keys nested below that of player "a", which the last check rules out.
    ASSERT_TRUE(WriteOverall(store, QStringLiteral("a/b\\c"), SideRecord{1, 0, 0, {}}));
    ASSERT_TRUE(WriteOverall(store, QStringLiteral("a"), SideRecord{5, 0, 0, {}}));
    SideRecord r;
    ASSERT_TRUE(ReadOverall(store, QStringLiteral("a/b\\c"), r));
    EXPECT_EQ(r.won, 1u);
    ASSERT_TRUE(ReadOverall(store, QStringLiteral("a"), r));
    EXPECT_EQ(r.won, 5u);
    EXPECT_FALSE(store.keyExists(QStringLiteral("Software\\Lexigrab\\a\\b")));
}

TEST_F(SettingsTest, AStoreThatCannotBeUsedReportsAndKeepsDefaults)
{
    BrokenStore store;
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Error Creating Configuration")});
    EXPECT_EQ(s.name, QStringLiteral("My Words"));
    // Cleared so that the next comparison sees only what SaveSettings reports.
    ui.messages.clear();
    SaveSettings(store, ui, s);
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("Error Creating Configuration"),
                                        QStringLiteral("Error Opening Configuration")}));
}

TEST(CpuLevel, UnknownNamesKeepThePreviousNumber)
{
    // 7 is passed as the previous number because no known level maps to it, so a result of 7 means
    // the name was not recognised. Matching is case-sensitive: "master" gives 7, "Master" 0.
    const struct {
        const char* name;
        int expected;
    } rows[] = {{"Master", 0},   {"Expert", 1},  {"Intermediate", 2}, {"Novice", 3},
                {"Beginner", 4}, {"None", 1000}, {"master", 7},       {"", 7}};
    for (const auto& r : rows)
        EXPECT_EQ(CpuLevelNumber(QLatin1String(r.name), 7), r.expected) << r.name;
}

} // namespace
