/*
 * Builds the options window and moves the settings through it: the constructor creates the
 * widgets, fill() shows the current values, and takeBack() reads them into result_ when accept()
 * has found a name. Radio buttons carry the stored setting as their button id, so their order is
 * part of the settings' meaning. result_ starts as a copy of the current settings, which keeps
 * whatever has no widget here, and a cancelled dialog leaves it as it was. Object names are set on
 * the input widgets so that they can be found from outside.
 */
#include "OptionsDialog.h"

#include "PlayerInteraction.h"
#include "SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A combo box that also takes free text of up to maxChars characters. Because it is editable,
// setCurrentText() can show a value that is not among the items; NoInsert keeps typed text from
// joining the list.
QComboBox* editableCombo(QWidget* parent, const QStringList& items, int maxChars, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->lineEdit()->setMaxLength(maxChars);
    return combo;
}

// Both ends are included and numbers are padded to two digits: (1, 35) gives "01", "02" and so on
// up to "35".
QStringList numberedItems(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

QStringList spacingItems()
{
    QStringList out;
    // Counts in tenths to stay clear of floating-point rounding: 10 gives "1.0", 15 gives "1.5"
    // and 30 gives "3.0".
    for (int i = 10; i <= 30; ++i)
        out << QStringLiteral("%1.%2").arg(i / 10).arg(i % 10);
    return out;
}

// Each button's id is the position of its caption, and that id is what gets stored. Reordering the
// captions would therefore change what saved settings mean. The object name is prefix plus id,
// such as "letters0".
QButtonGroup* radioRow(QWidget* parent, QBoxLayout* layout, const QStringList& captions, const char* prefix)
{
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], parent);
        radio->setObjectName(QLatin1String(prefix) + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    layout->addStretch();
    return group;
}

// An id without a button leaves the group with nothing checked; checkedId() is then -1 and
// takeBack() keeps the old value.
void check(QButtonGroup* group, int id)
{
    if (auto* b = group->button(id))
        b->setChecked(true);
}

} // namespace

OptionsDialog::OptionsDialog(const LexigrabSettings& current, Context context, SettingsStore& store,
                             PlayerInteraction& ui, QWidget* parent)
    : QDialog(parent), result_(current), store_(store), ui_(ui)
{
    setWindowTitle(QStringLiteral("Options"));

    // Player
    auto* player = new QGroupBox(QStringLiteral("Player"), this);
    auto* playerForm = new QFormLayout(player);
    name_ = editableCombo(player, current.ownNames, 30, "name");
    skill_ = editableCombo(player, PlayerSkillNames(), 30, "skill");
    playerForm->addRow(QStringLiteral("NAME:"), name_);
    playerForm->addRow(QStringLiteral("Skill Level:"), skill_);
    // activated fires on the player's choice, not on setCurrentText(), so filling the dialog does
    // not replace the skill in the settings with the stored one for that name.
    connect(name_, qOverload<int>(&QComboBox::activated), this, &OptionsDialog::nameChosen);

    // Display
    auto* display = new QGroupBox(QStringLiteral("Display"), this);
    auto* displayLayout = new QVBoxLayout(display);
    showTotal_ = new QCheckBox(QStringLiteral("Show Total Remaining Letters"), display);
    showTotal_->setObjectName(QStringLiteral("showTotal"));
    showIndividual_ = new QCheckBox(QStringLiteral("Show  Individual Letters"), display);
    showIndividual_->setObjectName(QStringLiteral("showIndividual"));
    showClock_ = new QCheckBox(QStringLiteral("Show Clock"), display);
    showClock_->setObjectName(QStringLiteral("showClock"));
    displayLayout->addWidget(showTotal_);
    displayLayout->addWidget(showIndividual_);
    displayLayout->addWidget(showClock_);

    auto* letters = new QGroupBox(QStringLiteral("Letters"), this);
    auto* lettersLayout = new QVBoxLayout(letters);
    auto* lettersRow = new QHBoxLayout;
    // The ids become lettersTidy: 0 for Tidy, 1 for Dirty, 2 for Random.
    letters_ = radioRow(letters, lettersRow,
                        {QStringLiteral("Tidy"), QStringLiteral("Dirty"), QStringLiteral("Random")}, "letters");
    lettersLayout->addLayout(lettersRow);
    auto* lettersForm = new QFormLayout;
    spacing_ = editableCombo(letters, spacingItems(), 4, "letterSpacing");
    size_ = editableCombo(letters, numberedItems(1, 35), 4, "letterSize");
    lettersForm->addRow(QStringLiteral("Letter Spacing:"), spacing_);
    lettersForm->addRow(QStringLiteral("Letter Size:"), size_);
    lettersLayout->addLayout(lettersForm);

    auto* colours = new QGroupBox(QStringLiteral("Colours"), this);
    auto* coloursGrid = new QGridLayout(colours);
    const QStringList teamColours = {QStringLiteral("Blue"), QStringLiteral("Green"), QStringLiteral("Black")};
    auto* bgRow = new QHBoxLayout;
    background_ = radioRow(colours, bgRow, {QStringLiteral("White"), QStringLiteral("Light Blue")}, "background");
    auto* nameRow = new QHBoxLayout;
    nameColour_ = radioRow(colours, nameRow, teamColours, "nameColour");
    auto* wordRow = new QHBoxLayout;
    wordColour_ = radioRow(colours, wordRow, teamColours, "wordColour");
    coloursGrid->addWidget(new QLabel(QStringLiteral("Background:"), colours), 0, 0);
    coloursGrid->addLayout(bgRow, 0, 1);
    coloursGrid->addWidget(new QLabel(QStringLiteral("Team Names:"), colours), 1, 0);
    coloursGrid->addLayout(nameRow, 1, 1);
    coloursGrid->addWidget(new QLabel(QStringLiteral("Words:"), colours), 2, 0);
    coloursGrid->addLayout(wordRow, 2, 1);

    // Letter turning
    auto* turning = new QGroupBox(QStringLiteral("Letter Turning"), this);
    auto* turningGrid = new QGridLayout(turning);
    // Grouped by hand, since radioRow() lays buttons in one row and these share a grid with the
    // seconds box. The ids 0 to 2 are the values of turnMethod.
    turnMethod_ = new QButtonGroup(this);
    const char* turnCaptions[] = {"At a Set Interval: Every", "Randomly: Between", "Host Manually Turns Letters"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QLatin1String(turnCaptions[i]), turning);
        radio->setObjectName(QStringLiteral("turnMethod%1").arg(i));
        turnMethod_->addButton(radio, i);
        turningGrid->addWidget(radio, i, 0);
    }
    // The player cannot pick this one, but fill() can still check it: settings that hold 1 show it
    // and keep 1 unless another method is chosen.
    turnMethod_->button(1)->setEnabled(false);
    turnSeconds_ = new QSpinBox(turning);
    turnSeconds_->setObjectName(QStringLiteral("turnSeconds"));
    turnSeconds_->setRange(1, 999);
    turnSeconds_->setSuffix(QStringLiteral(" seconds"));
    turningGrid->addWidget(turnSeconds_, 0, 1);

    // Penalties
    auto* penalties = new QGroupBox(QStringLiteral("Invalid Word Penalties"), this);
    auto* penaltyGrid = new QGridLayout(penalties);
    penaltyTime_ = new QCheckBox(QStringLiteral("Individual Cannot Play for"), penalties);
    penaltyTime_->setObjectName(QStringLiteral("penaltyTime"));
    // Free text is possible here, so takeBack() parses and limits what was entered.
    penaltySeconds_ = editableCombo(penalties, numberedItems(1, 35), 5, "penaltySeconds");
    penaltyWord_ = new QCheckBox(QStringLiteral("Team Cannot Enter Word Again"), penalties);
    penaltyWord_->setObjectName(QStringLiteral("penaltyWord"));
    penaltyGrid->addWidget(penaltyTime_, 0, 0);
    penaltyGrid->addWidget(penaltySeconds_, 0, 1);
    penaltyGrid->addWidget(new QLabel(QStringLiteral("seconds"), penalties), 0, 2);
    penaltyGrid->addWidget(penaltyWord_, 1, 0, 1, 3);

    // Computer opponent
    auto* computer = new QGroupBox(QStringLiteral("Computer Opponent"), this);
    auto* computerForm = new QFormLayout(computer);
    cpuLevel_ = new QComboBox(computer);
    cpuLevel_->setObjectName(QStringLiteral("cpuLevel"));
    cpuLevel_->addItems(CpuLevelNames());
    computerForm->addRow(QStringLiteral("Skill Level:"), cpuLevel_);

    // Message keys
    auto* keys = new QGroupBox(QStringLiteral("Message Keys"), this);
    auto* keysForm = new QFormLayout(keys);
    const char* fixed[] = {"Help", "Sends Message to Everyone", "Sends Message to Own Team"};
    // Indexed by key number, so slot 0 stays null. F1 to F3 show fixed captions and are disabled;
    // fill() and takeBack() start at 4, which keeps those captions out of the settings.
    for (int i = 1; i <= 12; ++i) {
        auto* edit = new QLineEdit(keys);
        edit->setObjectName(QStringLiteral("f%1").arg(i));
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
        if (i <= 3) {
            edit->setText(QLatin1String(fixed[i - 1]));
            edit->setEnabled(false);
        } else {
            // The same limit as the cut in fill(); change both together.
            edit->setMaxLength(40);
        }
        fKeys_[i] = edit;
        keysForm->addRow(QStringLiteral("F%1").arg(i), edit);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to the override, which may refuse and keep the dialog open; Cancel goes straight to
    // the base class.
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(player);
    left->addWidget(display);
    left->addWidget(letters);
    left->addWidget(colours);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(turning);
    middle->addWidget(penalties);
    middle->addWidget(computer);
    middle->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(keys);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // Needs every widget above to exist, as it writes to them all.
    fill(current);
    // Disabled widgets keep their contents, so takeBack() still reads name and skill back as they
    // were filled in.
    if (context.gameRunning) {
        name_->setEnabled(false);
        skill_->setEnabled(false);
    }
    // Disabling a group box disables everything inside it.
    if (context.isClient) {
        turning->setEnabled(false);
        penalties->setEnabled(false);
    }
}

// Shows the settings in the widgets; the counterpart of takeBack(). A setting added to one belongs
// in the other too.
void OptionsDialog::fill(const LexigrabSettings& s)
{
    name_->setCurrentText(s.name);
    skill_->setCurrentText(s.skill);
    showTotal_->setChecked(s.showTotal);
    showIndividual_->setChecked(s.showIndividual);
    showClock_->setChecked(s.showClock);
    for (int i = 4; i <= 12; ++i)
        fKeys_[i]->setText(s.fKeys[size_t(i)].left(40));
    check(turnMethod_, s.turnMethod);
    // The box works in whole seconds from 1 to 999: 2500 ms shows as 2, and accepting then stores
    // 2000. Anything below 1000 ms shows as 1.
    turnSeconds_->setValue(std::clamp(s.turnSpeedMs / 1000, 1, 999));
    check(letters_, s.lettersTidy);
    spacing_->setCurrentText(s.letterSpacing);
    size_->setCurrentText(s.letterSize);
    penaltyTime_->setChecked(s.penaltyTime);
    // Padded like the list items, so 7 appears as "07".
    penaltySeconds_->setCurrentText(QStringLiteral("%1").arg(s.penaltyTimeSeconds, 2, 10, QLatin1Char('0')));
    penaltyWord_->setChecked(s.penaltyWord);
    const int level = cpuLevel_->findText(s.cpuLevel);
    // This box is not editable and can show only its own items, so an unknown level name falls
    // back to Beginner.
    cpuLevel_->setCurrentIndex(level >= 0 ? level : cpuLevel_->findText(QStringLiteral("Beginner")));
    check(background_, s.backgroundColour);
    check(nameColour_, s.nameColour);
    check(wordColour_, s.wordColour);
}

// Reads the widgets into `s`. Where a widget gives no usable value, such as a group with nothing
// checked or seconds that are no number, the value already in `s` stays.
void OptionsDialog::takeBack(LexigrabSettings& s) const
{
    // Trimmed just as accept() does for its empty check, so a name that passes there is not empty
    // here.
    s.name = name_->currentText().trimmed();
    s.skill = skill_->currentText();
    s.showTotal = showTotal_->isChecked();
    s.showIndividual = showIndividual_->isChecked();
    s.showClock = showClock_->isChecked();
    for (int i = 4; i <= 12; ++i)
        s.fKeys[size_t(i)] = fKeys_[i]->text();
    if (turnMethod_->checkedId() >= 0)
        s.turnMethod = turnMethod_->checkedId();
    // Back to milliseconds, the unit of the setting: 5 seconds become 5000.
    s.turnSpeedMs = turnSeconds_->value() * 1000;
    if (letters_->checkedId() >= 0)
        s.lettersTidy = letters_->checkedId();
    s.letterSpacing = spacing_->currentText().trimmed();
    s.letterSize = size_->currentText().trimmed();
    s.penaltyTime = penaltyTime_->isChecked();
    bool ok = false;
    const int seconds = penaltySeconds_->currentText().trimmed().toInt(&ok);
    // "50" is stored as 35 and "0" as 1, while "abc" or an empty field leaves the old figure.
    if (ok)
        s.penaltyTimeSeconds = std::clamp(seconds, 1, 35);
    s.penaltyWord = penaltyWord_->isChecked();
    s.cpuLevel = cpuLevel_->currentText();
    // Comes after cpuLevel is set, since the number is worked out from the new name together with
    // the old number.
    s.cpuLevelNumber = CpuLevelNumber(s.cpuLevel, s.cpuLevelNumber);
    if (background_->checkedId() >= 0)
        s.backgroundColour = background_->checkedId();
    if (nameColour_->checkedId() >= 0)
        s.nameColour = nameColour_->checkedId();
    if (wordColour_->checkedId() >= 0)
        s.wordColour = wordColour_->checkedId();
}

// Brings up the skill stored for the picked name. The name is captured by value, so a later change
// in the box does not alter which skill is read, and `this` as the timer's context drops the call
// if the dialog is gone by then.
void OptionsDialog::nameChosen(int index)
{
    const QString chosen = name_->itemText(index);
    QTimer::singleShot(200, this, [this, chosen] { skill_->setCurrentText(ReadSkill(store_, chosen)); });
}

// Without a name, or with only spaces, it shows a message and returns before anything is taken
// over, leaving the dialog open. Otherwise result_ is complete before the base class closes the
// dialog, so the caller can read chosen() as soon as the modal run ends.
void OptionsDialog::accept()
{
    if (name_->currentText().trimmed().isEmpty()) {
        ui_.message(QStringLiteral("You must Enter a Name!"), QStringLiteral("Lexigrab"));
        return;
    }
    takeBack(result_);
    // The default name is kept out of the list. The comparison is exact, so "Ace" and "ace" count
    // as two names. The new name goes into result_ first, because SaveNameList() is given those
    // settings.
    if (result_.name != kDefaultName && !result_.ownNames.contains(result_.name)) {
        result_.ownNames << result_.name;
        SaveNameList(store_, ui_, result_);
    }
    QDialog::accept();
}
