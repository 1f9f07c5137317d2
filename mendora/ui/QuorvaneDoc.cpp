/*
 * Remembers only a path: New clears it, Open replaces it.
 */
#include "QuorvaneDoc.h"

bool CQuorvaneDoc::OnNewDocument()
{
    m_path.clear();
    return true;
}

bool CQuorvaneDoc::OnOpenDocument(const QString& path)
{
    m_path = path;
    return true;
}
