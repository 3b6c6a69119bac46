/*
 * Wraps libsodium's password hashing: one path turns a password into storable text, the other
 * checks a password against such text, and both initialise the library first.
 */
#include "data/passwordhash.h"
#include "data/datatexts.h"

#include "core/error.h"

#include <QByteArray>

#include <sodium.h>

namespace fl {

namespace {

// A failed start is remembered too: later calls throw again without a retry.
void ensureSodium() {
    // sodium_init() is safe to call more than once; the static makes it once.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error(datatexts::passwordLibraryFailed);
}

} // namespace

QString PasswordHash::hash(const QString& password) {
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The length is passed along, so a zero character inside the password does not cut it short.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(datatexts::passwordNoMemory);
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& hash, const QString& password) {
    if (!isHash(hash))
        return false;
    ensureSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

// Must be remade whenever the costs in hash() change, since verify() takes its work from the m and
// t written here.
QString PasswordHash::dummyHash() {
    return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$zORPxa5pepkQrpo8w6w10A$"
                          "AdakJNsq9r9/e4RdjNc0oddTipmuke0Z+/6E8a05i4o");
}

// Looks at the prefix alone; a damaged remainder passes here and fails in verify().
bool PasswordHash::isHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) ||
           stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

} // namespace fl
