#include "TeamSelectionDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DialogBanner.h"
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
    return QColor(110, 110, 110);
}

} // namespace

TeamSelectionDialog::TeamSelectionDialog(bool host, QWidget* parent) : QDialog(parent), host_(host)
{
    setWindowTitle("Team Selection");
    banner_ = new DialogBanner("Team Selection", this);
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({"Player Name", "Skill Level", "Team", "Socket Number"});
    list_->setColumnHidden(3, true);
    list_->setColumnWidth(0, 200);
    list_->setColumnWidth(1, 120);
    list_->header()->setStretchLastSection(true);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setAlternatingRowColors(true);

    auto* teamBox = new QGroupBox("Choose Your Team", this);
    auto* teamLayout = new QHBoxLayout(teamBox);
    auto* group = new QButtonGroup(this);
    const char* labels[3] = {"&Spectator", "Team &1", "Team &2"};
    for (int i = 0; i < 3; ++i) {
        teams_[i] = new QRadioButton(labels[i], teamBox);
        group->addButton(teams_[i], i);
        teamLayout->addWidget(teams_[i]);
        connect(teams_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !updating_) {
                emit teamChosen(QString::fromLatin1(kTeamNames[i]));
                chatLine_->setFocus();  // ready to tell the others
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
    for (QPushButton* b : {send, launch_, refresh_, exit_})
        b->setAutoDefault(false);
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
    body->addWidget(chat_, 1);
    body->addLayout(chatRow);
    body->addLayout(buttons);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner_);
    root->addLayout(body, 1);
    resize(660, 560);
    updateStatus(PlayerList{});

    connect(send, &QPushButton::clicked, this, &TeamSelectionDialog::sendChat);
    connect(chatLine_, &QLineEdit::returnPressed, this, &TeamSelectionDialog::sendChat);
    connect(launch_, &QPushButton::clicked, this, &TeamSelectionDialog::launchRequested);
    connect(refresh_, &QPushButton::clicked, this, &TeamSelectionDialog::refreshRequested);
    connect(exit_, &QPushButton::clicked, this, &TeamSelectionDialog::exitRequested);
}

void TeamSelectionDialog::setRows(const PlayerList& players, const QString& ownId)
{
    updating_ = true;
    list_->clear();
    for (const PlayerRow& r : players.rows()) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(r.name), QString::fromStdString(r.skill),
                                                     QString::fromStdString(r.third), QString::fromStdString(r.id)});
        const QColor colour = TeamTextColour(item->text(2));
        item->setForeground(2, colour);
        if (r.id == kHostId)
            item->setToolTip(0, "Hosting this game");
        if (QString::fromStdString(r.id) == ownId) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < 3; ++c)
                item->setFont(c, bold);
            for (int i = 0; i < 3; ++i)
                if (item->text(2) == QLatin1String(kTeamNames[i]))
                    teams_[i]->setChecked(true);
        }
        list_->addTopLevelItem(item);
    }
    updating_ = false;
    updateStatus(players);
}

void TeamSelectionDialog::updateStatus(const PlayerList& players)
{
    int team1 = 0, team2 = 0, watching = 0;
    QString hostName;
    for (const PlayerRow& r : players.rows()) {
        team1 += r.third == kTeam1;
        team2 += r.third == kTeam2;
        watching += r.third == kSpectator;
        if (r.id == kHostId)
            hostName = QString::fromStdString(r.name);
    }
    const QString who = host_ ? QStringLiteral("You are the host: Launch when everyone is ready")
                              : (hostName.isEmpty() ? QStringLiteral("The host launches the game when everyone is ready")
                                                    : hostName + " launches the game when everyone is ready");
    who_ = who;
    counts_ = QString("Team 1: %1   Team 2: %2   Watching: %3").arg(team1).arg(team2).arg(watching);
    setNotice(notice_);
}

void TeamSelectionDialog::setNotice(const QString& notice)
{
    // A notice comes first, where the narrowest dialog still shows it whole.
    const QString dot = QString::fromUtf8("  \u2022  ");
    notice_ = notice;
    banner_->setStatus(notice_.isEmpty() ? who_ + dot + counts_ : notice_ + dot + counts_ + dot + who_);
}

void TeamSelectionDialog::addChat(const QString& text)
{
    chat_->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{text}));
}

void TeamSelectionDialog::sendChat()
{
    const QString text = chatLine_->text().section('<', 0, 0);
    if (text.isEmpty())
        return;
    chatLine_->clear();
    emit chatEntered(text);
}

void TeamSelectionDialog::reject()
{
    emit exitRequested();
}

} // namespace lexigrab::net
