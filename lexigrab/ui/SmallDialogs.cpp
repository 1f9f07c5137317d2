/*
 * Builds the chat, connecting and About windows from widgets that Qt frees with their dialog,
 * since each is parented to it directly or through a layout. What comes out of them travels three
 * ways. The chat line stays in its edit field until text() fetches it, and a cancelled connection
 * is left as an atomic flag for cancelled() to report. The About links pass their addresses to the
 * PlayerInteraction given to the constructor and leave the dialog open.
 */
#include "SmallDialogs.h"

#include "ArtWork.h"
#include "PlayerInteraction.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

ChatDialog::ChatDialog(Audience audience, QWidget* parent) : QDialog(parent)
{
    // One flag picks both the title and the prompt, so the two cannot name different audiences.
    const bool all = audience == Audience::AllPlayers;
    setWindowTitle(all ? QStringLiteral("Send Message to All Players") : QStringLiteral("Send Message to Own Team"));
    auto* prompt = new QLabel(all ? QStringLiteral("Enter Message to Send to Other Player(s)")
                                  : QStringLiteral("Enter Message to Send to Own Team"),
                              this);
    edit_ = new QLineEdit(this);
    edit_->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

QString ChatDialog::text() const
{
    // The text comes back exactly as typed, possibly empty and untrimmed. It does not tell OK from
    // Cancel; that is in the dialog's result code.
    return edit_->text();
}

ConnectingDialog::ConnectingDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Connecting..."));
    line_ = new QLabel(QStringLiteral("Connecting To Server..."), this);
    line_->setMinimumWidth(300);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Goes to this class's own reject(), so the button leaves the cancelled flag set as well as
    // closing the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &ConnectingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line_);
    layout->addWidget(buttons);
}

QString ConnectingDialog::line() const
{
    return line_->text();
}

void ConnectingDialog::setLine(const QString& text)
{
    line_->setText(text);
}

void ConnectingDialog::reject()
{
    // The flag is set before the base class closes the dialog, so whoever reacts to the closing
    // already finds cancelled() true. Escape arrives here too, because QDialog calls the virtual
    // reject() for it. Nothing sets the flag back, so one dialog object serves one attempt.
    cancelled_.store(true);
    QDialog::reject();
}

QUrl AboutDialog::webPage()
{
    return QUrl(QStringLiteral("https://lexigrab.example.org/"));
}

QUrl AboutDialog::mailAddress()
{
    return QUrl(QStringLiteral("mailto:lexigrab@example.org?subject=Lexigrab"));
}

AboutDialog::AboutDialog(PlayerInteraction& ui, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Lexigrab"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ArtWork::programIcon(64));
    auto* version = new QLabel(kVersionText, this);
    QFont font = version->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    version->setFont(font);
    auto* blurb = new QLabel(QStringLiteral("A real-time word game for two sides."), this);

    auto* web = new QPushButton(QStringLiteral("Visit the Lexigrab web page"), this);
    web->setObjectName(QStringLiteral("webLink"));
    web->setFlat(true);
    web->setCursor(Qt::PointingHandCursor);
    auto* mail = new QPushButton(QStringLiteral("Send us an e-mail"), this);
    mail->setObjectName(QStringLiteral("mailLink"));
    mail->setFlat(true);
    mail->setCursor(Qt::PointingHandCursor);
    // Flat buttons dressed as links: blue, underlined text keeps the click signal and keyboard
    // focus of a real button.
    for (QPushButton* link : {web, mail}) {
        QPalette pal = link->palette();
        pal.setColor(QPalette::ButtonText, QColor(0, 0, 200));
        link->setPalette(pal);
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
    }
    // The lambdas hold `ui` by reference, so it must outlive this dialog. The address functions
    // are static and need no captured object.
    connect(web, &QPushButton::clicked, this, [&ui] { ui.openUrl(webPage()); });
    connect(mail, &QPushButton::clicked, this, [&ui] { ui.openUrl(mailAddress()); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Made without a parent; addLayout() below hands these inner layouts over to the outer one.
    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addWidget(blurb);
    text->addWidget(web, 0, Qt::AlignLeft);
    text->addWidget(mail, 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
