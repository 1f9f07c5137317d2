#pragma once
// Where to find more games: the maker's home page twice, each with a button
// that opens it in the player's web browser, and the maker's mail address.

#include <QDialog>
#include <QUrl>
#include <functional>

class QLineEdit;

class CMoreGamesDialog : public QDialog {
    Q_OBJECT

public:
    static const char* const kHomePage;
    static const char* const kMailAddress;

    explicit CMoreGamesDialog(QWidget* parent = nullptr);

    // How a page is opened; the default hands it to the desktop's browser.
    // Failures show nothing.
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // The three text fields (home page, home page, mail address).
    QString m_strWebAddress1;
    QString m_strWebAddress2;
    QString m_strMailAddress;

private:
    void OpenField(const QLineEdit* field);

    QLineEdit* m_web1 = nullptr;
    QLineEdit* m_web2 = nullptr;
    QLineEdit* m_mail = nullptr;
    std::function<bool(const QUrl&)> m_openUrl;
};
