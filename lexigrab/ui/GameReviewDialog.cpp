/*
 * Turns a finished game's record into two tabs of read-only lists: the claims that were made and
 * those that were still possible. The static text methods word single cells, and the constructor
 * calls them while it fills the lists row by row. The possible claims come from one search whose
 * result is indexed by side, then sorted into groups by kind. All texts are copied into the
 * widgets during construction, so the dialog keeps no reference to the review or the dictionary
 * afterwards.
 */
#include "GameReviewDialog.h"

#include "MainDictionary.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using lexigrab::ClaimKind;

namespace {

// Puts one space between neighbouring letters, so "CAT" becomes "C A T"; an empty string stays
// empty.
QString spaced(const std::string& letters)
{
    QStringList out;
    for (char c : letters)
        out << QString(QChar(char16_t(c)));
    return out.join(u' ');
}

// The lists are for reading only, so rows can be neither selected nor focused. Uniform row heights
// spare the tree from measuring each row, which holds because all rows are single lines of text.
QTreeWidget* makeList(const QStringList& headers, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    return list;
}

} // namespace

// Rounds down to whole seconds and counts a negative time as zero. 125999 ms gives 125 seconds and
// so "2:05"; minutes are not carried into hours, so one hour reads "60:00".
QString GameReviewDialog::timeText(std::int64_t ms)
{
    const std::int64_t seconds = std::max<std::int64_t>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The rearranged flag matters for an extension only. A steal that added no letters is still called
// a steal.
QString GameReviewDialog::kindText(ClaimKind kind, bool rearranged)
{
    switch (kind) {
    case ClaimKind::NewWord: return QStringLiteral("New word");
    case ClaimKind::Extend: return rearranged ? QStringLiteral("Rearrangement") : QStringLiteral("Extension");
    case ClaimKind::Steal: return QStringLiteral("Steal");
    case ClaimKind::None: break;
    }
    return QStringLiteral("?");
}

// The added letters decide the wording: base TEAM with S added gives "TEAM + S" for an extension
// and "TEAM of Bob + S" for a steal from Bob. With nothing added, the text says the base was
// rearranged. A new word has no base to show, so only its table letters appear.
QString GameReviewDialog::builtFromText(const lexigrab::ClaimRecord& move, const QString& otherSide)
{
    const QString base = QString::fromStdString(move.base);
    const QString added = spaced(move.added);
    switch (move.kind) {
    case ClaimKind::NewWord: return QStringLiteral("table letters ") + added;
    case ClaimKind::Extend:
        return move.added.empty() ? base + QStringLiteral(", rearranged") : base + QStringLiteral(" + ") + added;
    case ClaimKind::Steal:
        return base + QStringLiteral(" of ") + otherSide +
               (move.added.empty() ? QStringLiteral(", rearranged") : QStringLiteral(" + ") + added);
    case ClaimKind::None: break;
    }
    return QString();
}

// Words the reason from the claim's kind and table positions alone, without testing the claim
// again. Positions index the table string: with table RSTE, positions 0 and 3 give "R E". A
// position outside the table is skipped, and when no letter is used the claim is described as a
// rearrangement.
QString GameReviewDialog::ruleText(const lexigrab::AvailableClaim& claim, const QString& table)
{
    QString used;
    for (int p : claim.tablePositions)
        if (p >= 0 && p < table.size())
            used += table[p];
    const QString base = QString::fromStdString(claim.base);
    switch (claim.kind) {
    case ClaimKind::NewWord: return QStringLiteral("Every letter is on the table: ") + spaced(used.toStdString());
    case ClaimKind::Steal:
    case ClaimKind::Extend:
        if (used.isEmpty())
            return QStringLiteral("Rearranges ") + base + QStringLiteral(", not an RE/ER swap");
        return base + QStringLiteral(" + ") + spaced(used.toStdString()) +
               QStringLiteral(" from the table, not a refused ending");
    case ClaimKind::None: break;
    }
    return QString();
}

GameReviewDialog::GameReviewDialog(const GameReview& review, const lexigrab::MainDictionary& dictionary,
                                   QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Game Review"));
    const QString table = QString::fromStdString(review.position.table);

    auto* summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("summary"));
    // The label shows rich text, so player names are escaped; otherwise a name containing < or &
    // would be read as markup.
    summary->setText(QStringLiteral("<b>%1</b>: %2 words &nbsp;&nbsp; <b>%3</b>: %4 words &nbsp;&nbsp; "
                                    "Left on the table: %5")
                         .arg(review.sideNames[0].toHtmlEscaped())
                         .arg(review.wordCounts[0])
                         .arg(review.sideNames[1].toHtmlEscaped())
                         .arg(review.wordCounts[1])
                         .arg(table.isEmpty() ? QStringLiteral("nothing") : spaced(review.position.table)));
    summary->setWordWrap(true);

    auto* tabs = new QTabWidget(this);

    moves_ = makeList({QStringLiteral("Time"), QStringLiteral("Side"), QStringLiteral("Player"), QStringLiteral("Word"),
                       QStringLiteral("Kind"), QStringLiteral("Built From")},
                      tabs);
    moves_->setObjectName(QStringLiteral("moves"));
    QList<QTreeWidgetItem*> rows;
    for (const lexigrab::ClaimRecord& m : review.moves) {
        // Any side value other than 1 counts as side 0, which keeps both this index and the
        // opposite one, 1 - side, within the two names.
        const int side = m.side == 1 ? 1 : 0;
        rows << new QTreeWidgetItem(QStringList{timeText(m.atMs), review.sideNames[size_t(side)],
                                                QString::fromStdString(m.claimerName), QString::fromStdString(m.word),
                                                kindText(m.kind, m.added.empty()),
                                                builtFromText(m, review.sideNames[size_t(1 - side)])});
    }
    moves_->addTopLevelItems(rows);
    tabs->addTab(moves_, QStringLiteral("Moves (%1)").arg(review.moves.size()));

    // Both lists come from one pass over the word list.
    const auto found = lexigrab::FindAvailableClaims(review.position, dictionary, kClaimsPerKind);
    auto* left = new QWidget(tabs);
    auto* sides = new QVBoxLayout(left);
    for (int side = 0; side < 2; ++side) {
        auto* box = new QVBoxLayout;
        auto* heading = new QLabel(
            QStringLiteral("<b>%1 could still have claimed:</b>").arg(review.sideNames[size_t(side)].toHtmlEscaped()),
            left);
        QTreeWidget* list = makeList({QStringLiteral("Word"), QStringLiteral("Why It Was Valid")}, left);
        list->setObjectName(QStringLiteral("available%1").arg(side));
        // makeList switches the root decoration off; here it is needed again so that the groups
        // can be folded.
        list->setRootIsDecorated(true);
        const struct {
            ClaimKind kind;
            const char* title;
        } groups[] = {
            {ClaimKind::Steal, "Steals"}, {ClaimKind::Extend, "Extensions"}, {ClaimKind::NewWord, "New Words"}};
        for (const auto& g : groups) {
            QList<QTreeWidgetItem*> items;
            for (const lexigrab::AvailableClaim& c : found[size_t(side)]) {
                if (c.kind != g.kind)
                    continue;
                items << new QTreeWidgetItem(QStringList{QString::fromStdString(c.word), ruleText(c, table)});
                // Repeats the reason as a tool tip, so it can be read in full when the column is
                // too narrow.
                items.back()->setToolTip(1, items.back()->text(1));
            }
            // The heading carries the number of rows, as in "Steals (4)". When the count reaches
            // the limit of 15 it reads "Steals (15, the longest)", since further words may have
            // been left out.
            auto* group = new QTreeWidgetItem(QStringList{
                QStringLiteral("%1 (%2%3)")
                    .arg(QLatin1String(g.title))
                    .arg(items.size())
                    .arg(std::size_t(items.size()) >= kClaimsPerKind ? QStringLiteral(", the longest") : QString())});
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->addChildren(items);
            // The group must be in the tree before it is spanned and expanded, because both
            // settings have no effect on an item without a view.
            list->addTopLevelItem(group);
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
        }
        box->addWidget(heading);
        box->addWidget(list);
        sides->addLayout(box);
        available_[size_t(side)] = list;
    }
    tabs->addTab(left, QStringLiteral("What Was Left"));
    // With no moves to show, the dialog opens on the second tab.
    if (review.moves.empty())
        tabs->setCurrentIndex(1);

    // Columns sized once to what they hold (sizing them on every layout would
    // cost more than the rest of the window).
    for (QTreeWidget* list : {moves_, available_[0], available_[1]}) {
        // The last column takes whatever width remains, so the loop stops one column short of it.
        list->header()->setStretchLastSection(true);
        for (int c = 0; c + 1 < list->columnCount(); ++c)
            list->resizeColumnToContents(c);
        list->header()->setMinimumSectionSize(40);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so pressing it emits rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    resize(sizeHint());
}
