/*
 * Turns a relative content name into a path, trying the folder beside the program before
 * STUDIO_STAGE.
 */
#include "ContentPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString MendoraContentPath(const QString& relative)
{
    const QString beside = QCoreApplication::applicationDirPath() + "/../share/mendora/" + relative;
    if (QFileInfo::exists(beside))
        return QDir::cleanPath(beside);
    const QByteArray stage = qgetenv("STUDIO_STAGE");
    if (!stage.isEmpty()) {
        const QString staged = QString::fromLocal8Bit(stage) + "/share/mendora/" + relative;
        if (QFileInfo::exists(staged))
            return staged;
    }
    // Found in neither place: the caller still gets a path and must cope with a missing file.
    return QDir::cleanPath(beside);
}
