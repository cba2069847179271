#pragma once

#include "profiles/TKorvaneDocument.h"

#include <QLocale>
#include <QString>

// Locales with a decimal comma, a decimal point and a 12-hour clock.
inline QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

inline QLocale usEnglish()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Reads the elements into a fresh document component's configuration; the root element is added.
inline TKorvane readElements(const QString &elements, const QLocale &locale)
{
    TKorvaneDocument document(locale);
    document.setXMLText(QStringLiteral("<KorvaneConfiguration>%1</KorvaneConfiguration>").arg(elements));
    return document.Korvane();
}
