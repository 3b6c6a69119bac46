#pragma once

#include <QString>

namespace fl {

/// Password hashes of the Users table: argon2id in libsodium's own text form
/// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), which carries its salt and
/// cost, so that a hash made with other costs still verifies.
///
/// Passwords are hashed as their UTF-8 bytes. libsodium is initialised on
/// first use.
class PasswordHash {
public:
    /// A new hash of password, with a fresh random salt and libsodium's
    /// interactive costs. Throws Error when libsodium cannot work (no memory).
    static QString hash(const QString& password);

    /// Whether password is the one stored as hash. A stored text that is no
    /// hash verifies nothing.
    static bool verify(const QString& hash, const QString& password);

    /// Whether a stored Password value is a hash in the form above (rather
    /// than a password kept as plain text by an older database).
    static bool isHash(const QString& stored);

    /// A fixed hash, made with the same costs as hash(), of a random text
    /// nobody knows. A login for a user name without a verifiable hash checks
    /// the entered password against it, so that an unknown name costs the
    /// same work as a wrong password and the answer's time tells nothing.
    static QString dummyHash();
};

} // namespace fl
