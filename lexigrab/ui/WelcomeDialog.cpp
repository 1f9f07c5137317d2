/*
 * Builds a column of six buttons under a painted banner and turns each click into a dialog result
 * or a callback. The constructor reserves the banner strip as the layout's top margin, and
 * paintEvent draws the gradient and tilted letter tiles into it, so both depend on kBannerHeight.
 * Single player and exit end the dialog at once, while multiplayer asks its callback first.
 */
#include "WelcomeDialog.h"

#include "ArtWork.h"
#include "SmallDialogs.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBannerHeight = 96;
const char kBanner[] = "LEXIGRAB";

} // namespace

WelcomeDialog::WelcomeDialog(Commands commands, QWidget* parent) : QDialog(parent), commands_(std::move(commands))
{
    setWindowTitle(kVersionText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, kBannerHeight + 10, 28, 20);
    layout->setSpacing(8);

    auto* welcome = new QLabel(QStringLiteral("WELCOME TO LEXIGRAB!!!"), this);
    welcome->setObjectName(QStringLiteral("welcomeText"));
    welcome->setAlignment(Qt::AlignCenter);
    QFont font = welcome->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.35);
    welcome->setFont(font);
    welcome->setStyleSheet(QStringLiteral("color: #0b843e;"));
    layout->addWidget(welcome);
    layout->addSpacing(10);

    auto add = [&](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setMinimumHeight(34);
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take the Enter key. With it off, Enter goes to the single player button made
        // default below.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    };
    QPushButton* single = add(QStringLiteral("&Single Player Game"), "singlePlayer");
    QPushButton* multi = add(QStringLiteral("&Multiplayer Game"), "multiplayer");
    layout->addSpacing(6);
    QPushButton* options = add(QStringLiteral("Game &Options"), "options");
    QPushButton* about = add(QStringLiteral("&About Lexigrab"), "about");
    QPushButton* help = add(QStringLiteral("View &Help"), "help");
    layout->addSpacing(6);
    QPushButton* exit = add(QStringLiteral("E&xit Lexigrab"), "exit");
    single->setDefault(true);
    single->setAutoDefault(true);

    // Escape rejects a QDialog with result 0, which equals Exit, so leaving that way reads the
    // same as the Exit button.
    connect(single, &QPushButton::clicked, this, [this] { done(SinglePlayer); });
    connect(multi, &QPushButton::clicked, this, [this] {
        // An empty callback counts as permission; one that returns false leaves the dialog open.
        if (!commands_.mayPlayMultiplayer || commands_.mayPlayMultiplayer())
            done(Multiplayer);
    });
    connect(options, &QPushButton::clicked, this, [this] {
        if (commands_.options)
            commands_.options();
    });
    connect(about, &QPushButton::clicked, this, [this] {
        if (commands_.about)
            commands_.about();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (commands_.help)
            commands_.help();
    });
    connect(exit, &QPushButton::clicked, this, [this] { done(Exit); });
    setFixedWidth(440);
}

void WelcomeDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kBannerHeight);
    sky.setColorAt(0, QColor(205, 255, 255));
    sky.setColorAt(1, QColor(160, 225, 240));
    p.fillRect(QRect(0, 0, width(), kBannerHeight), sky);
    p.setPen(QColor(120, 170, 190));
    p.drawLine(0, kBannerHeight - 1, width(), kBannerHeight - 1);

    // sizeof counts the terminating zero, hence the minus one. The 8 letters take 8 * 42 + 7 * 6 =
    // 378 pixels, so in a width of 440 the first tile starts at x = 31.
    const int n = int(sizeof(kBanner)) - 1;
    const int side = 42;
    const int gap = 6;
    const int total = n * side + (n - 1) * gap;
    int x = (width() - total) / 2;
    for (int i = 0; i < n; ++i) {
        // A little jumble, as letters lie on the table.
        const int lift = (i * 7 % 5) - 2;
        p.save();
        // With the origin at the tile's centre, the tile turns about its middle. Shift (-4 to 4
        // pixels) and angle (-3 to 3 degrees) depend on the index alone, so repaints look alike.
        p.translate(x + side / 2.0, kBannerHeight / 2.0 + lift * 2);
        p.rotate((i * 11 % 7) - 3);
        p.drawPixmap(QPointF(-side / 2.0, -side / 2.0), ArtWork::letterTile(QChar(kBanner[i]), side));
        p.restore();
        x += side + gap;
    }
}
