#pragma once
// Everything the window layer asks of the player or hands to the desktop:
// message boxes, yes/no questions, modal dialogs and opening web pages or
// the help page. The program uses QtPlayerInteraction; tests script their own
// so that no modal loop ever blocks them.
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

class PlayerInteraction {
public:
    virtual ~PlayerInteraction() = default;

    // A message box with an OK button; returns when the player closed it.
    virtual void message(const QString& text, const QString& title) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    virtual int runDialog(QDialog& dialog) = 0;
    // Opens a web page, a mail link or a local page in the desktop's handler.
    // False when no handler could be started (no browser installed).
    virtual bool openUrl(const QUrl& url) = 0;

    // While on, every message, question and dialog shown answers only a key
    // pressed after it appeared (see KeyGuard), `guardMs` being how long after
    // its appearance it drops keys. The end of a game turns it on, so that keys
    // typed for a last word do not answer what comes up in its place.
    void setFreshKeysOnly(bool on, int guardMs = 1000)
    {
        freshKeysOnly_ = on;
        guardMs_ = guardMs;
    }
    bool freshKeysOnly() const { return freshKeysOnly_; }

protected:
    bool freshKeysOnly_ = false;
    int guardMs_ = 1000;
};

class QtPlayerInteraction : public PlayerInteraction {
public:
    explicit QtPlayerInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    int runDialog(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;

private:
    QWidget* parent_;
};
