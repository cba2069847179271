/*
 * Makes and checks the short texts used for passwords, GUIDs and codes.
 */
#include "base/TextUtils.h"

#include "base/Windows1252.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

QString PasswordDigest(QStringView password)
{
    // The hex form of the 16-byte digest is 32 lower-case characters.
    const QByteArray digest = QCryptographicHash::hash(Windows1252::encode(password), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

QString NewGuidText()
{
    // Upper-casing touches only the hex letters; the braces and hyphens stay.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool IsGuidText(QStringView text)
{
    // Besides its length, the braces are checked, because the parser also accepts other forms.
    return text.size() == 38 && text.front() == u'{' && text.back() == u'}' && !QUuid::fromString(text).isNull();
}

QString RandomCode(int length)
{
    static constexpr char16_t Digits[] = u"0123456789";
    static constexpr char16_t Lower[] = u"abcdefghijklmnopqrstuvwxyz";
    static constexpr char16_t Upper[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto *random = QRandomGenerator::system();
    QString code;
    // A negative length reserves nothing and the loop never runs, giving an empty code.
    code.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i) {
        // The kind is chosen first, so a given digit has a chance of 1 in 30 and a given letter 1
        // in 78.
        switch (random->bounded(3)) {
        case 0: code.append(QChar(Digits[random->bounded(10)])); break;
        case 1: code.append(QChar(Lower[random->bounded(26)])); break;
        default: code.append(QChar(Upper[random->bounded(26)])); break;
        }
    }
    return code;
}
