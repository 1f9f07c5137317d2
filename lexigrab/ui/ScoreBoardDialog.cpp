/*
 * Builds the whole dialog in the constructor from a ScoreBoardFigures that it does not keep. One
 * grid, with captions on the left and a column for each side, is filled from top to bottom; the
 * last label of a row moves the shared row counter on. offerReview can add a button afterwards,
 * and field finds labels by the object names set during construction.
 */
#include "ScoreBoardDialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Blank text for a figure that does not apply, so that it cannot be taken for a real count of 0.
QString count(std::uint32_t n, bool shown)
{
    return shown ? QString::number(n) : QString();
}

} // namespace

ScoreBoardDialog::ScoreBoardDialog(const ScoreBoardFigures& f, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Score Board"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    int row = 0;

    // Captions in column 0 keep the default alignment; the figure columns are centred and at least
    // 110 pixels wide, so they hold their place when empty. Only labels given a name can be found
    // by field.
    auto addLabel = [&](const QString& text, int r, int c, const QString& name = QString(), bool bold = false) {
        auto* label = new QLabel(text, this);
        if (!name.isEmpty())
            label->setObjectName(name);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        if (c > 0)
            label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(c > 0 ? 110 : 0);
        grid->addWidget(label, r, c);
        return label;
    };
    // The line and the heading each take a row: called with row at 2, it fills rows 2 and 3 and
    // leaves row at 4.
    auto addRule = [&](const QString& heading) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, row++, 0, 1, 3);
        auto* label = addLabel(heading, row++, 0, QString(), true);
        return label;
    };

    addLabel(QStringLiteral("YOU"), row, 1, QString(), true);
    addLabel(QStringLiteral("THEM"), row++, 2, QString(), true);
    addLabel(f.youName, row, 1, QStringLiteral("youName"));
    addLabel(f.themName, row++, 2, QStringLiteral("themName"));

    addRule(QStringLiteral("This Game:"));
    addLabel(QStringLiteral("Winner"), row, 0);
    addLabel(f.winnerYou, row, 1, QStringLiteral("winnerYou"), true);
    addLabel(f.winnerThem, row++, 2, QStringLiteral("winnerThem"), true);
    addLabel(QStringLiteral("Number of Words"), row, 0);
    addLabel(f.hasGame ? QString::number(f.wordsYou) : QString(), row, 1, QStringLiteral("wordsYou"));
    addLabel(f.hasGame ? QString::number(f.wordsThem) : QString(), row++, 2, QStringLiteral("wordsThem"));
    addLabel(QStringLiteral("Longest Word"), row, 0);
    addLabel(f.longestYou, row, 1, QStringLiteral("longestYou"));
    addLabel(f.longestThem, row++, 2, QStringLiteral("longestThem"));

    // The two records are references into f, so a Block must not outlive the constructor call.
    struct Block {
        QString heading;
        QString prefix;
        const SideRecord& you;
        const SideRecord& them;
        bool youShown;
        bool themShown;
    };
    // Without a game only the player's overall column has figures; the other three stay blank.
    const Block blocks[] = {
        {f.hasGame ? f.againstLabel : QStringLiteral("Against This Opponent:"), QStringLiteral("against"),
         f.against.own, f.against.opponent, f.hasGame, f.hasGame},
        {QStringLiteral("Overall:"), QStringLiteral("overall"), f.overallYou, f.overallThem, true, f.hasGame},
    };
    for (const Block& b : blocks) {
        QLabel* heading = addRule(b.heading);
        heading->setObjectName(b.prefix + QStringLiteral("Label"));
        const struct {
            const char* caption;
            const char* suffix;
            std::uint32_t SideRecord::*field;
        } rows[] = {{"Games Won", "Won", &SideRecord::won},
                    {"Games Lost", "Lost", &SideRecord::lost},
                    {"Games Tied", "Tied", &SideRecord::tied}};
        for (const auto& r : rows) {
            addLabel(QString::fromLatin1(r.caption), row, 0);
            // Object names are joined from prefix, side and suffix: "overall", "You" and "Won"
            // give "overallYouWon".
            addLabel(count(b.you.*r.field, b.youShown), row, 1,
                     b.prefix + QStringLiteral("You") + QLatin1String(r.suffix));
            addLabel(count(b.them.*r.field, b.themShown), row++, 2,
                     b.prefix + QStringLiteral("Them") + QLatin1String(r.suffix));
        }
        addLabel(QStringLiteral("Longest Word"), row, 0);
        addLabel(b.youShown ? b.you.longest : QString(), row, 1, b.prefix + QStringLiteral("YouLongest"));
        addLabel(b.themShown ? b.them.longest : QString(), row++, 2, b.prefix + QStringLiteral("ThemLongest"));
    }

    auto* status = new QLabel(f.status, this);
    status->setObjectName(QStringLiteral("status"));
    status->setAlignment(Qt::AlignCenter);
    QFont font = status->font();
    font.setItalic(true);
    status->setFont(font);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    buttons_ = buttons;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(status);
    layout->addWidget(buttons);
    // Ties the dialog to the size its layout asks for, so it adapts when offerReview adds a
    // button, and the player cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ScoreBoardDialog::offerReview(std::function<void()> open)
{
    // A button with ActionRole does not make the box send accepted, so the dialog stays open when
    // it is clicked.
    QPushButton* review = buttons_->addButton(QStringLiteral("&Review Game..."), QDialogButtonBox::ActionRole);
    review->setObjectName(QStringLiteral("review"));
    // Push buttons in a dialog are auto-default; turning that off here leaves the Enter key to OK.
    review->setAutoDefault(false);
    // With the dialog as context the connection ends when it is destroyed, so `open` is not called
    // after that.
    connect(review, &QPushButton::clicked, this, std::move(open));
}

QString ScoreBoardDialog::field(const QString& name) const
{
    const auto* label = findChild<QLabel*>(name);
    return label ? label->text() : QString();
}
