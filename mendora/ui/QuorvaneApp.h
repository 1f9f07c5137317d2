#pragma once
// Start-up: the document, the main frame with its view, and the About command.

#include <QObject>
#include <memory>

class CMainFrame;
class CQuorvaneDoc;

class CQuorvaneApp : public QObject {
    Q_OBJECT

public:
    CQuorvaneApp();
    ~CQuorvaneApp() override;

    // Creates and shows the main window with an empty document and brings back
    // the puzzle left unfinished at the last close; false when the window could
    // not be made.
    bool InitInstance();
    // The About box.
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    std::unique_ptr<CQuorvaneDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};
