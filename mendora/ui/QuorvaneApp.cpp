/*
 * Brings the program up in a fixed order: names, document, frame, signal connection, first layout,
 * show, and last the saved records, whose messages then have a window to belong to.
 */
#include "QuorvaneApp.h"

#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include "AboutDialog.h"
#include "MainFrame.h"
#include "QuorvaneDoc.h"
#include "QuorvaneView.h"

CQuorvaneApp::CQuorvaneApp() = default;

// Defined here, where the unique_ptr targets are complete types. The frame is declared last, so it
// is destroyed before the document it points to.
CQuorvaneApp::~CQuorvaneApp() = default;

bool CQuorvaneApp::InitInstance()
{
    // The names come before the frame, because its default CPlayerRecords derives the data folder
    // from them.
    QApplication::setApplicationName(QStringLiteral("Mendora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mendora"));
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setDesktopFileName(QStringLiteral("mendora"));

    m_doc = std::make_unique<CQuorvaneDoc>();
    m_frame = std::make_unique<CMainFrame>(m_doc.get());
    if (!m_frame->ToolBar() || !m_frame->statusBar())
        return false;
    QObject::connect(m_frame.get(), &CMainFrame::aboutRequested, this, &CQuorvaneApp::OnAppAbout);
    if (!m_doc->OnNewDocument())
        return false;
    m_frame->View()->OnInitialUpdate();
    m_frame->show();
    m_frame->FitCanvas();
    m_frame->LoadRecords();
    return true;
}

void CQuorvaneApp::OnAppAbout()
{
    CAboutDialog dialog(m_frame.get());
    dialog.exec();
}
