/*
 * Shows two web address fields, each paired with a button, and a mail address to read or copy. The
 * member strings fill the read-only fields once, in the constructor, so changing a string
 * afterwards does not reach its field. A button press goes through OpenField, which checks the
 * field's text and passes it to the replaceable opener; the dialog stays open after that.
 */
#include "MoreGamesDialog.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const char* const CMoreGamesDialog::kHomePage = "https://www.quorvane.example/";
const char* const CMoreGamesDialog::kMailAddress = "support@quorvane.example";

CMoreGamesDialog::CMoreGamesDialog(QWidget* parent)
    : QDialog(parent), m_strWebAddress1(kHomePage), m_strWebAddress2(kHomePage), m_strMailAddress(kMailAddress),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setWindowTitle(tr("Dialog"));
    auto* intro = new QLabel(
        tr("You may download more games like this from our website.  If you have Microsoft Internet Explorer or "
           "Netscape Navigator plus Internet access, these buttons will launch your browser and take you to our home "
           "page."),
        this);
    intro->setWordWrap(true);
    // The text can be selected and copied but not edited; the object name lets findChild reach the
    // field.
    const auto field = [this](const QString& text, const char* name) {
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(true);
        edit->setObjectName(name);
        edit->setMinimumWidth(260);
        return edit;
    };
    m_web1 = field(m_strWebAddress1, "field1002");
    m_web2 = field(m_strWebAddress2, "field1004");
    m_mail = field(m_strMailAddress, "field1003");
    auto* explorer = new QPushButton(tr("Internet Explorer"), this);
    explorer->setObjectName("button1000");
    auto* navigator = new QPushButton(tr("Netscape Navigator"), this);
    navigator->setObjectName("button1001");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("button2");
    // Enter pressed in one of the fields closes the dialog instead of starting a browser.
    cancel->setDefault(true);
    connect(explorer, &QPushButton::clicked, this, [this] { OpenField(m_web1); });
    connect(navigator, &QPushButton::clicked, this, [this] { OpenField(m_web2); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(m_web1, 1, 0);
    grid->addWidget(explorer, 1, 1);
    grid->addWidget(m_web2, 2, 0);
    grid->addWidget(navigator, 2, 1);
    grid->addWidget(new QLabel(tr("Please email questions or comments to:"), this), 3, 0, 1, 2);
    grid->addWidget(m_mail, 4, 0);
    grid->addWidget(cancel, 5, 1);
    grid->setRowMinimumHeight(3, 28);
    setLayout(grid);
}

// Only web addresses are handed on: the field's text never reaches a program's
// command line, and nothing but an http or https page is opened.
void CMoreGamesDialog::OpenField(const QLineEdit* field)
{
    const QUrl url(field->text().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty())
        return;
    // The opener must hold a callable: an empty std::function would throw here.
    m_openUrl(url);
}
