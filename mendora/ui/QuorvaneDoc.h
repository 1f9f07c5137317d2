#pragma once
// The document: the program keeps nothing in files, so it stores and loads
// nothing. New and Open only re-create it; the puzzle lives in the view.

#include <QObject>
#include <QString>

class CQuorvaneDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuorvaneDoc(QObject* parent = nullptr) : QObject(parent) {}

    // Called for New; always succeeds.
    bool OnNewDocument();
    // Called for Open with the file the player chose; reads nothing.
    bool OnOpenDocument(const QString& path);
    const QString& PathName() const { return m_path; }

private:
    QString m_path;
};
