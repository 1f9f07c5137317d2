#pragma once
// The "Options" dialog: every setting the player may change. It edits a copy
// of the settings; after it is accepted, result() holds the new values and
// the name list has been stored (a new name is added to it).
#include "Settings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class PlayerInteraction;
class SettingsStore;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    struct Context {
        bool gameRunning = false; // the name and skill cannot change during a game
        bool isClient = false;    // turning and penalties belong to the host
    };

    OptionsDialog(const LexigrabSettings& current, Context context, SettingsStore& store, PlayerInteraction& ui,
                  QWidget* parent = nullptr);

    const LexigrabSettings& chosen() const { return result_; }

    void accept() override;

private:
    void fill(const LexigrabSettings& s);
    void takeBack(LexigrabSettings& s) const;
    void nameChosen(int index);

    LexigrabSettings result_;
    SettingsStore& store_;
    PlayerInteraction& ui_;

    QComboBox* name_;
    QComboBox* skill_;
    QCheckBox* showTotal_;
    QCheckBox* showIndividual_;
    QCheckBox* showClock_;
    QLineEdit* fKeys_[13] = {}; // 1..12
    QButtonGroup* turnMethod_;
    QSpinBox* turnSeconds_;
    QButtonGroup* letters_;
    QComboBox* spacing_;
    QComboBox* size_;
    QCheckBox* penaltyTime_;
    QComboBox* penaltySeconds_;
    QCheckBox* penaltyWord_;
    QComboBox* cpuLevel_;
    QButtonGroup* background_;
    QButtonGroup* nameColour_;
    QButtonGroup* wordColour_;
};
