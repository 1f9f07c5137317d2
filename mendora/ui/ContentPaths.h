#pragma once
// Where the program's read-only content (icons, sounds) is: <exe dir>/../share/mendora,
// built or installed; test programs outside the stage find it through
// STUDIO_STAGE.

#include <QString>

QString MendoraContentPath(const QString& relative);
