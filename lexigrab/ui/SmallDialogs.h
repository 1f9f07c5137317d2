#pragma once
// The small dialogs around the game: chat text, "Connecting..." and About.
#include <QDialog>

#include <atomic>

class QLabel;
class QLineEdit;
class QUrl;
class PlayerInteraction;

inline const QString kVersionText = QStringLiteral("Lexigrab Version 3.22");

// One line of chat text with OK and Cancel.
class ChatDialog : public QDialog {
    Q_OBJECT
public:
    enum class Audience { AllPlayers, OwnTeam };
    explicit ChatDialog(Audience audience, QWidget* parent = nullptr);
    QString text() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

// Shown while a connection is being made. Its owner sets the line; Cancel
// marks the attempt cancelled, which the connecting worker reads.
class ConnectingDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConnectingDialog(QWidget* parent = nullptr);
    bool cancelled() const { return cancelled_.load(); }
    QString line() const;

public slots:
    // Safe to call from another thread through a queued invocation.
    void setLine(const QString& text);
    void reject() override;

private:
    QLabel* line_;
    std::atomic<bool> cancelled_{false};
};

// "About Lexigrab": icon, version, and links to the maker's page and mail.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(PlayerInteraction& ui, QWidget* parent = nullptr);

    static QUrl webPage();
    static QUrl mailAddress();
};
