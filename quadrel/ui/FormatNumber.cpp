/*
 * Prints an integer in the default locale, with group separators switched on even where its
 * options omit them.
 */
#include "FormatNumber.h"

#include <QLocale>

QString FormatNumber(std::int64_t value)
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(value));
}
