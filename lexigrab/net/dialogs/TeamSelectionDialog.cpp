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

#include "PlayerList.h"

namespace lexigrab::net {

TeamSelectionDialog::TeamSelectionDialog(bool host, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Team Selection");
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({"Player Name", "Skill Level", "Team", "Socket Number"});
    list_->setColumnHidden(3, true);
    list_->setColumnWidth(0, 160);
    list_->setColumnWidth(1, 100);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setAlternatingRowColors(true);

    auto* teamBox = new QGroupBox("Choose Your Team", this);
    auto* teamLayout = new QHBoxLayout(teamBox);
    auto* group = new QButtonGroup(this);
    const char* names[3] = {kSpectator, kTeam1, kTeam2};
    for (int i = 0; i < 3; ++i) {
        teams_[i] = new QRadioButton(names[i], teamBox);
        group->addButton(teams_[i], i);
        teamLayout->addWidget(teams_[i]);
        connect(teams_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !updating_)
                emit teamChosen(teams_[i]->text());
        });
    }

    chat_ = new QTreeWidget(this);
    chat_->setHeaderLabels({"Chat Window"});
    chat_->setRootIsDecorated(false);
    chatLine_ = new QLineEdit(this);
    chatLine_->setMaxLength(200);
    auto* send = new QPushButton("Send", this);
    launch_ = new QPushButton("Launch", this);
    refresh_ = new QPushButton("Refresh", this);
    exit_ = new QPushButton("Exit", this);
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
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel("Players:", this));
    root->addWidget(list_, 2);
    root->addWidget(teamBox);
    root->addWidget(chat_, 1);
    root->addLayout(chatRow);
    root->addLayout(buttons);
    resize(520, 480);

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
        if (QString::fromStdString(r.id) == ownId) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < 3; ++c)
                item->setFont(c, bold);
            for (QRadioButton* b : teams_)
                if (b->text() == item->text(2))
                    b->setChecked(true);
        }
        list_->addTopLevelItem(item);
    }
    updating_ = false;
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
