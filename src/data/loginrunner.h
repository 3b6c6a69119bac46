#pragma once

namespace fl {

class UserLogin;

/// Runs the login window for the connection module. The start-up installs
/// the real one (the login window over the splash window, src/app); tests
/// install their own.
class LoginRunner {
public:
    virtual ~LoginRunner() = default;

    /// Runs the login with login's checks until the user logs in or cancels,
    /// sets Session.LoggedIn and returns it.
    virtual bool showLogin(UserLogin& login) = 0;
};

} // namespace fl
