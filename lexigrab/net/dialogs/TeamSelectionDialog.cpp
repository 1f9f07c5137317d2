/*
 * Builds a dialog from Qt widgets and turns what its user does into signals; carrying out the
 * choices is left to whoever listens. Player rows come in through setRows, which refills the list
 * and hands the same rows to updateStatus for the banner's counts. The banner text is put together
 * in setNotice from three kept strings, so a new notice and a new list can arrive in either order.
 * While setRows runs, updating_ keeps the team buttons it checks from reporting a choice. The
 * computer player controls are made for a host alone and stay null on a client.
 */
#include "TeamSelectionDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "DialogBanner.h"
#include "LexigrabCore.h"
#include "PlayerList.h"

namespace lexigrab::net {

namespace {

// The teams in the order of the radio buttons.
const char* const kTeamNames[3] = {kSpectator, kTeam1, kTeam2};

// Team colours as the game view draws names (blue, green), spectators grey.
QColor TeamTextColour(const QString& team)
{
    if (team == kTeam1)
        return QColor(0, 0, 255);
    if (team == kTeam2)
        return QColor(11, 132, 62);
    // Any text that is not one of the two team names ends up here too, an empty one included.
    return QColor(110, 110, 110);
}

// Judges by the row's id, not by its name, which a person could share. The empty id is turned away
// before the parse, so it does not count as a number.
bool IsComputerRow(const PlayerRow& row)
{
    return !row.id.empty() && IsComputerSeat(ParseNumber(row.id));
}

// The host's mark on a computer player's row: a small screen on its stand.
QIcon ComputerIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 80, 100), 1.2));
    QLinearGradient glass(0, 2, 0, 11);
    glass.setColorAt(0, QColor(190, 235, 250));
    glass.setColorAt(1, QColor(110, 180, 215));
    p.setBrush(glass);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1.5, 1.5);
    p.setBrush(QColor(60, 80, 100));
    p.drawRect(QRectF(6.5, 11.5, 3, 2));
    p.drawRoundedRect(QRectF(4, 13.5, 8, 1.5), 0.7, 0.7);
    return QIcon(pixmap);
}

// Must keep the 16 by 16 size of ComputerIcon, or the names beside the two icons would no longer
// line up.
QIcon BlankIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

} // namespace

const QStringList& TeamSelectionDialog::computerSkills()
{
    static const QStringList skills{"Master", "Expert", "Intermediate", "Novice", "Beginner"};
    return skills;
}

// The order of the steps matters: list_ must exist before makeComputerBox, which changes how it
// selects, and the layouts must be in place before the minimum width is asked for.
TeamSelectionDialog::TeamSelectionDialog(bool host, QWidget* parent) : QDialog(parent), host_(host)
{
    setWindowTitle("Team Selection");
    banner_ = new DialogBanner("Team Selection", this);
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({"Player Name", "Skill Level", "Team", "Socket Number"});
    // The hidden column holds the row's id. setRows and removeSelectedComputer read it back as
    // text(3), so it must stay the fourth column.
    list_->setColumnHidden(3, true);
    // Names take what the skill and the team leave; every column stays in view.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setAlternatingRowColors(true);

    auto* teamBox = new QGroupBox("Choose Your Team", this);
    auto* teamLayout = new QHBoxLayout(teamBox);
    auto* group = new QButtonGroup(this);
    // The labels must keep the order of kTeamNames, because index i picks both the button and the
    // team that is reported.
    const char* labels[3] = {"&Spectator", "Team &1", "Team &2"};
    for (int i = 0; i < 3; ++i) {
        teams_[i] = new QRadioButton(labels[i], teamBox);
        group->addButton(teams_[i], i);
        teamLayout->addWidget(teams_[i]);
        connect(teams_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Changing from one team to another toggles two buttons, one off and one on; testing
            // `on` makes that a single teamChosen.
            if (on && !updating_) {
                emit teamChosen(QString::fromLatin1(kTeamNames[i]));
                chatLine_->setFocus(); // ready to tell the others
            }
        });
    }

    chat_ = new QTreeWidget(this);
    chat_->setHeaderLabels({"Chat Window"});
    chat_->setRootIsDecorated(false);
    chat_->setFocusPolicy(Qt::NoFocus);
    chat_->setSelectionMode(QAbstractItemView::NoSelection);
    chatLine_ = new QLineEdit(this);
    chatLine_->setMaxLength(200);
    chatLine_->setPlaceholderText("Type a message for the other players and press Enter");
    auto* send = new QPushButton("&Send", this);
    launch_ = new QPushButton("&Launch", this);
    refresh_ = new QPushButton("&Refresh", this);
    exit_ = new QPushButton("E&xit", this);
    launch_->setMinimumWidth(110);
    // Buttons in a QDialog are auto-default, so Enter in the chat line would also press one of
    // them. With this off, Enter there just sends the chat.
    for (QPushButton* b : {send, launch_, refresh_, exit_})
        b->setAutoDefault(false);
    // Both buttons exist in either role, so their accessors give a real button to host and client
    // alike; the role decides which one is shown.
    launch_->setVisible(host);
    refresh_->setVisible(!host);

    auto* chatRow = new QHBoxLayout;
    chatRow->addWidget(chatLine_, 1);
    chatRow->addWidget(send);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(launch_);
    buttons->addWidget(refresh_);
    buttons->addStretch();
    buttons->addWidget(exit_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 12);
    body->setSpacing(8);
    auto* players = new QLabel("Players:", this);
    QFont bold = players->font();
    bold.setBold(true);
    players->setFont(bold);
    body->addWidget(players);
    body->addWidget(list_, 2);
    body->addWidget(teamBox);
    if (host)
        body->addWidget(makeComputerBox());
    body->addWidget(chat_, 1);
    body->addLayout(chatRow);
    body->addLayout(buttons);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner_);
    root->addLayout(body, 1);
    // At its smallest the dialog still shows four rows of players, whole.
    const int row = fontMetrics().height() + 4;
    // With a font 16 pixels high a row counts as 20, so four rows take 80 pixels on top of the
    // header and the frame.
    list_->setMinimumHeight(list_->header()->sizeHint().height() + 4 * row + 2 * list_->frameWidth());
    // Takes the larger of what the layout needs and the width of 34 capital Ws, so the minimum
    // grows with the font.
    setMinimumWidth(std::max(minimumSizeHint().width(), fontMetrics().horizontalAdvance(QLatin1Char('W')) * 34));
    resize(660, host ? 640 : 560);
    // Gives the banner its text before the first setRows; with no rows the counts are 0 and a
    // client reads the sentence without a host name.
    updateStatus(PlayerList{});

    connect(send, &QPushButton::clicked, this, &TeamSelectionDialog::sendChat);
    connect(chatLine_, &QLineEdit::returnPressed, this, &TeamSelectionDialog::sendChat);
    connect(launch_, &QPushButton::clicked, this, &TeamSelectionDialog::launchRequested);
    connect(refresh_, &QPushButton::clicked, this, &TeamSelectionDialog::refreshRequested);
    connect(exit_, &QPushButton::clicked, this, &TeamSelectionDialog::exitRequested);
}

// Rebuilds all the items on each call, so no item pointer may be kept across it; what has to
// survive is carried over by id. If ownId matches no row, the team buttons stay as they were.
void TeamSelectionDialog::setRows(const PlayerList& players, const QString& ownId)
{
    updating_ = true;
    // The host's choice of a computer player to remove outlives the refill.
    const QTreeWidgetItem* current = list_->currentItem();
    // The id is copied now because clear() deletes the items. Being current is not enough: a
    // person's row cannot be selected, yet it may still be the current one.
    const QString selectedId = current && current->isSelected() ? current->text(3) : QString();
    // Has to be known before the first row is built, since a person listed above the first
    // computer player needs the blank icon as well.
    const bool anyComputer =
        std::any_of(players.rows().begin(), players.rows().end(), [](const PlayerRow& r) { return IsComputerRow(r); });
    list_->clear();
    for (const PlayerRow& r : players.rows()) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(r.name), QString::fromStdString(r.skill),
                                                     QString::fromStdString(r.third), QString::fromStdString(r.id)});
        const QColor colour = TeamTextColour(item->text(2));
        item->setForeground(2, colour);
        if (r.id == kHostId)
            item->setToolTip(0, "Hosting this game");
        if (host_) {
            // Only the host knows a computer player from a person, and only
            // its computer players can be picked (to be removed).
            static const QIcon computer = ComputerIcon();
            // Function statics are built at the first refill, when the application is running; a
            // pixmap cannot be made before that, as a global would try to do.
            static const QIcon person = BlankIcon();
            if (IsComputerRow(r)) {
                item->setIcon(0, computer);
                item->setToolTip(0, "A computer player: select it and press Remove to take it away");
            } else {
                // Beside a computer player's mark, a blank one keeps every
                // name in line and every row as tall.
                if (anyComputer)
                    item->setIcon(0, person);
                item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            }
        }
        if (QString::fromStdString(r.id) == ownId) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < 3; ++c)
                item->setFont(c, bold);
            // Checking a button unchecks the others in its group. A team that matches none of the
            // three names leaves the choice unchanged.
            for (int i = 0; i < 3; ++i)
                if (item->text(2) == QLatin1String(kTeamNames[i]))
                    teams_[i]->setChecked(true);
        }
        list_->addTopLevelItem(item);
        // The item must be in the tree before it can be made current or selected. If the
        // remembered player has left the list, nothing is selected.
        if (!selectedId.isEmpty() && item->text(3) == selectedId) {
            list_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    updating_ = false;
    // Clearing the list resets the selection without a signal, so the button is brought up to date
    // by hand.
    updateRemoveButton();
    updateStatus(players);
}

// Called once, from the host's constructor. Besides making the box it turns on selection in list_,
// which the constructor left off.
QGroupBox* TeamSelectionDialog::makeComputerBox()
{
    computerBox_ = new QGroupBox("Computer Players", this);
    computerName_ = new QLineEdit(computerBox_);
    computerName_->setMaxLength(30);
    computerName_->setMinimumWidth(fontMetrics().horizontalAdvance("Computer (8)") + 16);
    computerName_->setPlaceholderText("Computer");
    computerName_->setToolTip("The name the other players see");
    computerSkill_ = new QComboBox(computerBox_);
    computerSkill_->addItems(computerSkills());
    // The default must be one of computerSkills(): a combo box that cannot be edited ignores an
    // unknown text, and would stay on its first entry, "Master".
    computerSkill_->setCurrentText(kDefaultComputerSkill);
    computerSkill_->setToolTip("How quickly it finds words: a Master claims a second after each letter");
    auto* nameLabel = new QLabel("&Name:", computerBox_);
    nameLabel->setBuddy(computerName_);
    auto* skillLabel = new QLabel("S&kill:", computerBox_);
    skillLabel->setBuddy(computerSkill_);
    const char* addLabels[2] = {"&Add to Team 1", "A&dd to Team 2"};
    for (int i = 0; i < 2; ++i) {
        addComputer_[i] = new QPushButton(addLabels[i], computerBox_);
        addComputer_[i]->setAutoDefault(false);
        // Adding 1 skips the spectators: button 0 asks for kTeam1 and button 1 for kTeam2.
        const QString team = QString::fromLatin1(kTeamNames[i + 1]);
        connect(addComputer_[i], &QPushButton::clicked, this, [this, team] {
            // The name goes out as typed. The placeholder is not part of text(), so an untouched
            // field sends an empty name, and the listener has to supply one.
            emit computerSeatRequested(computerName_->text(), computerSkill_->currentText(), team);
        });
    }
    removeComputer_ = new QPushButton("Re&move", computerBox_);
    removeComputer_->setAutoDefault(false);
    removeComputer_->setToolTip("Takes the computer player selected in the list away");
    connect(removeComputer_, &QPushButton::clicked, this, &TeamSelectionDialog::removeSelectedComputer);

    auto* grid = new QGridLayout(computerBox_);
    grid->setHorizontalSpacing(8);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(computerName_, 0, 1);
    grid->addWidget(skillLabel, 0, 2);
    grid->addWidget(computerSkill_, 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(addComputer_[0]);
    buttons->addWidget(addComputer_[1]);
    buttons->addStretch();
    buttons->addWidget(removeComputer_);
    grid->addLayout(buttons, 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    // The host picks a computer player in the list to remove it.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    // Key presses go to the list while it has the focus, so Delete and Backspace are caught
    // through a filter on it.
    list_->installEventFilter(this);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &TeamSelectionDialog::updateRemoveButton);
    updateRemoveButton();
    return computerBox_;
}

// Does nothing on a client, where both pointers are null. Allowing seats again also clears the
// tooltip that gave the reason.
void TeamSelectionDialog::setMaySeatComputers(bool may)
{
    for (QPushButton* add : addComputer_)
        if (add) {
            add->setEnabled(may);
            add->setToolTip(may ? QString() : QStringLiteral("No more computer players can be seated"));
        }
}

void TeamSelectionDialog::updateRemoveButton()
{
    // Having a selection is a sufficient test, because setRows makes the rows of persons
    // unselectable.
    if (removeComputer_)
        removeComputer_->setEnabled(!list_->selectedItems().isEmpty());
}

void TeamSelectionDialog::removeSelectedComputer()
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // Tested again here because the Delete key arrives through eventFilter, whatever the state of
    // the Remove button.
    if (!host_ || selected.isEmpty())
        return;
    emit computerRemovalRequested(selected.front()->text(3));
}

bool TeamSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            removeSelectedComputer();
            // The key counts as handled even when no row was selected, so the list does not see
            // it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TeamSelectionDialog::updateStatus(const PlayerList& players)
{
    int team1 = 0, team2 = 0, watching = 0;
    QString hostName;
    for (const PlayerRow& r : players.rows()) {
        // Each comparison adds 0 or 1. A row whose team is none of the three names is left out of
        // the counts.
        team1 += r.third == kTeam1;
        team2 += r.third == kTeam2;
        watching += r.third == kSpectator;
        if (r.id == kHostId)
            hostName = QString::fromStdString(r.name);
    }
    const QString who = host_
                            ? QStringLiteral("You are the host: Launch when everyone is ready")
                            : (hostName.isEmpty() ? QStringLiteral("The host launches the game when everyone is ready")
                                                  : hostName + " launches the game when everyone is ready");
    who_ = who;
    counts_ = QString("Team 1: %1   Team 2: %2   Watching: %3").arg(team1).arg(team2).arg(watching);
    // Passing the kept notice back rebuilds the banner with the new counts; the assignment of
    // notice_ to itself changes nothing.
    setNotice(notice_);
}

void TeamSelectionDialog::setNotice(const QString& notice)
{
    // A notice comes first, where the narrowest dialog still shows it whole.
    const QString dot = QString::fromUtf8("  \u2022  ");
    notice_ = notice;
    // Without a notice the order is who, counts; with one it is notice, counts, who, so the part
    // lost first in a narrow window is the one that matters least.
    banner_->setStatus(notice_.isEmpty() ? who_ + dot + counts_ : notice_ + dot + counts_ + dot + who_);
}

void TeamSelectionDialog::addChat(const QString& text)
{
    // Row 0 is the top, so the newest line is seen without scrolling. The tree takes ownership of
    // the item.
    chat_->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{text}));
}

void TeamSelectionDialog::sendChat()
{
    // Keeps what stands before the first "<", which would start a new message on the wire: "hi <3"
    // is sent as "hi ". A line that begins with "<" gives nothing to send and stays in the field.
    const QString text = chatLine_->text().section('<', 0, 0);
    if (text.isEmpty())
        return;
    chatLine_->clear();
    emit chatEntered(text);
}

void TeamSelectionDialog::reject()
{
    // QDialog::reject is not called, so the dialog stays open until the listener closes it.
    emit exitRequested();
}

} // namespace lexigrab::net
