// Before the widget tests' application starts.
#include <QLocale>

void StudioTestSetUp()
{
    // Scores are shown with the locale's digit grouping; the tests read English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
